/*
 * Converts shortcut values to display texts and back, with keyName() as the single source of key
 * names for both directions. KeyValueOf() has no table of its own: it tries the codes in turn
 * until keyName() gives the wanted text. A name changed there therefore changes what is shown,
 * what is understood and what assignableKeys() offers.
 */
#include "custom/key_names.h"

#include "platform/shortcut_keys.h"
#include "platform/sjis_codec.h"
#include "platform/virtual_keys.h"

namespace custom {
namespace {

constexpr unsigned kModifiers =
    platform::kShortcutShift | platform::kShortcutCtrl | platform::kShortcutAlt;

std::string keyName(int code) {
  namespace vk = platform::vk;
  // In the order of the virtual-key codes from Space to Down, since the code's distance from Space
  // is the index.
  static constexpr const char* kMoves[] = {"Space", "PgUp", "PgDn", "End", "Home",
                                           "Left",  "Up",   "Right", "Down"};
  switch (code) {
    case vk::Back: return "BkSp";
    case vk::Tab: return "Tab";
    case vk::Return: return "Enter";
    case vk::Escape: return "Esc";
    case vk::Insert: return "Ins";
    case vk::Delete: return "Del";
    default: break;
  }
  if (code >= vk::Space && code <= vk::Down) return kMoves[code - vk::Space];
  // The virtual-key codes of digits and capital letters equal their ASCII codes.
  if ((code >= '0' && code <= '9') || (code >= 'A' && code <= 'Z'))
    return std::string(1, static_cast<char>(code));
  if (code >= vk::Numpad0 && code <= vk::Numpad0 + 9)
    return std::string(1, static_cast<char>('0' + code - vk::Numpad0));
  if (code >= vk::F1 && code <= vk::F24) return "F" + std::to_string(code - vk::F1 + 1);
  std::string_view layout = platform::layoutKeyName(code);
  // A layout name counts only when it is a single byte; otherwise the key has no name and cannot
  // form a shortcut text.
  return layout.size() == 1 ? std::string(layout) : std::string();
}

bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         platform::sameTextIgnoringCase(text.substr(0, prefix.size()), prefix);
}

}  // namespace

std::string KeyNameOf(ShortcutValue value) {
  std::string name = keyName(value & 0xFF);
  if (name.empty()) return name;
  std::string text;
  if (value & platform::kShortcutShift) text += "Shift+";
  if (value & platform::kShortcutCtrl) text += "Ctrl+";
  if (value & platform::kShortcutAlt) text += "Alt+";
  return text + name;
}

ShortcutValue KeyValueOf(std::string_view text) {
  static constexpr struct {
    std::string_view word;
    unsigned bit;
  } kWords[] = {{"Shift+", platform::kShortcutShift},
                {"Ctrl+", platform::kShortcutCtrl},
                {"Alt+", platform::kShortcutAlt}};
  unsigned modifiers = 0;
  // Passes repeat until one removes nothing, which allows any order: "Alt+Shift+A" loses "Alt+" in
  // the first pass and "Shift+" in the second, and the third ends the loop. A repeated word sets
  // the same bit again.
  for (bool found = true; found;) {
    found = false;
    for (const auto& w : kWords)
      if (startsWithIgnoringCase(text, w.word)) {
        text.remove_prefix(w.word.size());
        modifiers |= w.bit;
        found = true;
      }
  }
  // Needed before the search: keyName() is empty for nameless keys, and an empty text would match
  // the first of them.
  if (text.empty()) return 0;
  // Going upwards makes "5" give 53, the main-row key, before the keypad's 101 is reached.
  for (int code = 8; code <= 255; ++code)
    if (platform::sameTextIgnoringCase(keyName(code), text))
      return static_cast<ShortcutValue>(modifiers | static_cast<unsigned>(code));
  return 0;
}

std::vector<std::string> assignableKeys(unsigned modifiers) {
  namespace vk = platform::vk;
  // Bits other than the three modifiers would otherwise mix with the key code below.
  modifiers &= kModifiers;
  std::vector<int> codes;
  auto range = [&](int from, int to) {
    for (int c = from; c <= to; ++c) codes.push_back(c);
  };
  if (modifiers == 0) {
    // F1 + 11 is F12; F13 to F24 have names but are not offered.
    range(vk::F1, vk::F1 + 11);
  } else {
    range('A', 'Z');
    range(vk::Numpad0, vk::Numpad0 + 9);
    range(vk::F1, vk::F1 + 11);
    // The layout keys lie in two separate runs of codes, with Oem102 apart from both.
    range(vk::Oem1, vk::Oem3);
    range(vk::Oem4, vk::Oem7);
    codes.push_back(vk::Oem102);
    for (int c : {vk::Back, vk::Tab, vk::Return, vk::Escape}) codes.push_back(c);
    range(vk::Space, vk::Down);
    codes.push_back(vk::Insert);
    codes.push_back(vk::Delete);
  }
  std::vector<std::string> texts;
  texts.reserve(codes.size());
  for (int c : codes) texts.push_back(KeyNameOf(static_cast<ShortcutValue>(modifiers | c)));
  return texts;
}

}  // namespace custom
