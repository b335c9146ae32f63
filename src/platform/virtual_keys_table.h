/*
 * Builds, at compile time, one list that pairs Windows virtual keys with Qt keys, and offers it as
 * a range to the two lookups in virtual_keys.cpp. Both scan from the front and stop at the first
 * match, so the order of the add calls is part of the result: it decides which Qt key a virtual
 * key turns back into. The keypad flag keeps apart entries that share a Qt key, such as the two
 * minus keys.
 */
#pragma once
// The table behind virtual_keys.h. The first entry of a virtual key is the Qt key it maps
// back to; further entries of the same code are the other Qt keys that mean that key
// (shifted symbols of the Japanese 106/109 layout, the keypad Enter ...).
#include <array>
#include <utility>

#include "platform/virtual_keys.h"

namespace platform {

// Qt::Key values of the keys we map (checked against Qt in qt/virtual_keys_check.cpp).
namespace qtkey {
constexpr int Escape = 0x01000000, Tab = 0x01000001, Backtab = 0x01000002,
              Backspace = 0x01000003, Return = 0x01000004, Enter = 0x01000005,
              Insert = 0x01000006, Delete = 0x01000007, Pause = 0x01000008,
              Print = 0x01000009, Clear = 0x0100000b, Home = 0x01000010, End = 0x01000011,
              Left = 0x01000012, Up = 0x01000013, Right = 0x01000014, Down = 0x01000015,
              PageUp = 0x01000016, PageDown = 0x01000017, Shift = 0x01000020,
              Control = 0x01000021, Alt = 0x01000023, CapsLock = 0x01000024,
              NumLock = 0x01000025, ScrollLock = 0x01000026, F1 = 0x01000030,
              Menu = 0x01000055, Kanji = 0x01001121, Muhenkan = 0x01001122,
              Henkan = 0x01001123, HiraganaKatakana = 0x01001127,
              ZenkakuHankaku = 0x0100112a, EisuToggle = 0x01001130, Yen = 0xa5;
}  // namespace qtkey

struct VirtualKeyEntry {
  int virtualKey;
  int qtKey;
  bool keypad;
};

// Fills 142 of the 160 slots and returns that count beside the array. The result initialises a
// constexpr variable, so a write past the last slot stops the build; enlarge the array before
// adding more than 18 entries.
constexpr auto makeVirtualKeyTable() {
  std::array<VirtualKeyEntry, 160> t{};
  std::size_t n = 0;
  auto add = [&](int v, int q, bool keypad = false) { t[n++] = {v, q, keypad}; };
  add(vk::Back, qtkey::Backspace);
  add(vk::Tab, qtkey::Tab);
  add(vk::Tab, qtkey::Backtab);
  add(vk::Clear, qtkey::Clear);
  // Return stands before Enter so that 13 turns back into Return, while both keys give 13.
  add(vk::Return, qtkey::Return);
  add(vk::Return, qtkey::Enter);
  add(vk::Shift, qtkey::Shift);
  add(vk::Control, qtkey::Control);
  add(vk::Menu, qtkey::Alt);
  add(vk::Pause, qtkey::Pause);
  add(vk::Capital, qtkey::CapsLock);
  add(vk::Capital, qtkey::EisuToggle);
  add(vk::Kanji, qtkey::ZenkakuHankaku);
  add(vk::Kanji, qtkey::Kanji);
  add(vk::Escape, qtkey::Escape);
  add(vk::Convert, qtkey::Henkan);
  add(vk::NonConvert, qtkey::Muhenkan);
  add(242, qtkey::HiraganaKatakana);
  add(vk::Space, ' ');
  add(vk::Prior, qtkey::PageUp);
  add(vk::Next, qtkey::PageDown);
  add(vk::End, qtkey::End);
  add(vk::Home, qtkey::Home);
  add(vk::Left, qtkey::Left);
  add(vk::Up, qtkey::Up);
  add(vk::Right, qtkey::Right);
  add(vk::Down, qtkey::Down);
  add(vk::Snapshot, qtkey::Print);
  add(vk::Insert, qtkey::Insert);
  add(vk::Delete, qtkey::Delete);
  for (int d = 0; d <= 9; ++d) add('0' + d, '0' + d);
  for (int c = 'A'; c <= 'Z'; ++c) add(c, c);
  add(vk::Apps, qtkey::Menu);
  // These share their Qt codes with the main row and differ by the flag alone: '5' gives 96 + 5 =
  // 101 with it and 53 without.
  for (int d = 0; d <= 9; ++d) add(vk::Numpad0 + d, '0' + d, true);
  add(vk::Multiply, '*', true);
  add(vk::Add, '+', true);
  add(vk::Subtract, '-', true);
  add(vk::Decimal, '.', true);
  add(vk::Divide, '/', true);
  add(vk::Return, qtkey::Enter, true);
  // Relies on both code ranges having no gaps: f = 23 gives 112 + 23 = 135, which is vk::F24.
  for (int f = 0; f < 24; ++f) add(vk::F1 + f, qtkey::F1 + f);
  add(vk::NumLock, qtkey::NumLock);
  add(vk::Scroll, qtkey::ScrollLock);
  // The layout keys of the 106/109 keyboard, unshifted character first.
  add(vk::Oem1, ':');
  // Without the keypad flag '*' gives 186; with it the keypad entry is found first and gives 106.
  add(vk::Oem1, '*');
  add(vk::OemPlus, ';');
  add(vk::OemPlus, '+');
  add(vk::OemComma, ',');
  add(vk::OemComma, '<');
  add(vk::OemMinus, '-');
  add(vk::OemMinus, '=');
  add(vk::OemPeriod, '.');
  add(vk::OemPeriod, '>');
  add(vk::Oem2, '/');
  add(vk::Oem2, '?');
  add(vk::Oem3, '@');
  add(vk::Oem3, '`');
  add(vk::Oem4, '[');
  add(vk::Oem4, '{');
  add(vk::Oem5, '\\');
  add(vk::Oem5, '|');
  add(vk::Oem5, qtkey::Yen);
  add(vk::Oem6, ']');
  add(vk::Oem6, '}');
  add(vk::Oem7, '^');
  add(vk::Oem7, '~');
  add(vk::Oem102, '_');
  // Shifted digits of the 106/109 layout.
  add('1', '!');
  add('2', '"');
  add('3', '#');
  add('4', '$');
  add('5', '%');
  add('6', '&');
  add('7', '\'');
  add('8', '(');
  add('9', ')');
  return std::pair{t, n};
}

inline constexpr auto kVirtualKeyTableFull = makeVirtualKeyTable();

struct VirtualKeyTableView {
  const VirtualKeyEntry* begin() const { return kVirtualKeyTableFull.first.data(); }
  // Stops after the filled entries, so that a loop does not run over the zeroed slots behind them.
  const VirtualKeyEntry* end() const { return begin() + kVirtualKeyTableFull.second; }
};
inline constexpr VirtualKeyTableView kVirtualKeyTable{};

}  // namespace platform
