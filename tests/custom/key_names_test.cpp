/*
 * Tests the conversion between shortcut numbers and texts such as "Ctrl+S", in both directions,
 * and the list of keys offered for a set of modifiers. A number holds the key code in its low byte
 * and the modifiers as bits above it. KeyNameOf and KeyValueOf are inverses except where two codes
 * share a name, and each has a value for "nothing": the empty text and 0.
 */
#include "custom/key_names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using custom::assignableKeys;
using custom::KeyNameOf;
using custom::KeyValueOf;
using custom::ShortcutValue;

namespace {
// Combined with a key code by OR: Ctrl+S is 0x4000 | 0x53, that is 0x4053.
constexpr unsigned kShift = 0x2000, kCtrl = 0x4000, kAlt = 0x8000;
}

TEST(KeyNames, NamesOfValues) {
  const struct {
    unsigned value;
    const char* text;
  } cases[] = {
      {8, "BkSp"},   {9, "Tab"},    {13, "Enter"}, {27, "Esc"},   {32, "Space"}, {33, "PgUp"},
      {34, "PgDn"},  {35, "End"},   {36, "Home"},  {37, "Left"},  {38, "Up"},    {39, "Right"},
      {40, "Down"},  {45, "Ins"},   {46, "Del"},   {48, "0"},     {57, "9"},     {65, "A"},
      {90, "Z"},     {96, "0"},     {105, "9"},    {112, "F1"},   {123, "F12"},  {135, "F24"},
      {186, ":"},    {192, "@"},    {219, "["},    {220, "\\"},   {226, "\\"},
      // No name: the whole text is empty, whatever the modifiers.
      {0, ""}, {12, ""}, {41, ""}, {106, ""}, {136, ""}, {255, ""}, {kCtrl, ""},
      {kShift | kCtrl | kAlt | 255, ""},
      // The modifiers always in the order Shift, Ctrl, Alt.
      {kCtrl | 'S', "Ctrl+S"}, {kAlt | kShift | 112, "Shift+Alt+F1"},
      {kShift | kCtrl | kAlt | 46, "Shift+Ctrl+Alt+Del"}, {kCtrl | 96, "Ctrl+0"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(KeyNameOf(static_cast<ShortcutValue>(c.value)), c.text) << c.value;
}

TEST(KeyNames, ValuesOfTexts) {
  const struct {
    const char* text;
    unsigned value;
  } cases[] = {
      {"Ctrl+S", kCtrl | 'S'},
      {"ctrl+s", kCtrl | 'S'},
      {"ALT+shift+f1", kAlt | kShift | 112},  // modifiers in any order and case
      {"Ctrl+Ctrl+A", kCtrl | 'A'},
      {"Ctrl+0", kCtrl | 48},     // the main-row digit, not the keypad's
      {"Ctrl+\\", kCtrl | 220},   // the smallest code of the name
      {"F24", 135},
      {"pgdn", 34},
      {"Shift+:", kShift | 186},
      {"", 0},
      {"Ctrl+", 0},
      {"Shift+Alt+", 0},
      {"Ctrl+Nothing", 0},
      {"Ctrl+A+", 0},
      {"Ctrl-A", 0},
  };
  // A text that is not understood as a whole gives 0, so modifiers without a known key never yield
  // a partial value.
  for (const auto& c : cases) EXPECT_EQ(KeyValueOf(c.text), c.value) << c.text;
}

TEST(KeyNames, EveryNamedValueComesBackButTheKeysThatShareAName) {
  for (unsigned modifiers : {0u, kShift, kCtrl | kAlt, kShift | kCtrl | kAlt})
    for (unsigned code = 8; code <= 255; ++code) {
      auto value = static_cast<ShortcutValue>(modifiers | code);
      std::string text = KeyNameOf(value);
      if (text.empty()) continue;
      // The keypad digits 96 to 105 share their names with 48 to 57, and 226 shares the backslash
      // with 220. The text leads back to the smaller code: 98 is named "2" and returns as 50.
      unsigned back = code >= 96 && code <= 105 ? code - 48 : code == 226 ? 220 : code;
      EXPECT_EQ(KeyValueOf(text), modifiers | back) << text;
    }
}

TEST(KeyNames, TheKeysOfferedForEachSetOfModifiers) {
  std::vector<std::string> alone;
  for (int f = 1; f <= 12; ++f) alone.push_back("F" + std::to_string(f));
  // Without modifiers only F1 to F12 are offered, so letters and digits are not among the choices.
  EXPECT_EQ(assignableKeys(0), alone);

  std::vector<std::string> shifted;
  for (char c = 'A'; c <= 'Z'; ++c) shifted.push_back(std::string("Shift+") + c);
  for (char c = '0'; c <= '9'; ++c) shifted.push_back(std::string("Shift+") + c);
  for (int f = 1; f <= 12; ++f) shifted.push_back("Shift+F" + std::to_string(f));
  // The backslash is listed twice because two key codes carry that name.
  for (const char* k : {":", ";", ",", "-", ".", "/", "@", "[", "\\", "]", "^", "\\"})
    shifted.push_back(std::string("Shift+") + k);
  for (const char* k : {"BkSp", "Tab", "Enter", "Esc", "Space", "PgUp", "PgDn", "End", "Home",
                        "Left", "Up", "Right", "Down", "Ins", "Del"})
    shifted.push_back(std::string("Shift+") + k);
  EXPECT_EQ(assignableKeys(kShift), shifted);
  // 26 letters, 10 digits, 12 function keys, 12 signs and 15 editing and movement keys make 75.
  EXPECT_EQ(shifted.size(), 75u) << "with \"(なし)\", 76 rows";

  std::vector<std::string> all = assignableKeys(kShift | kCtrl | kAlt);
  ASSERT_EQ(all.size(), 75u);
  EXPECT_EQ(all.front(), "Shift+Ctrl+Alt+A");
  EXPECT_EQ(all.back(), "Shift+Ctrl+Alt+Del");
  // The low byte of the argument is ignored, so 0x80FF gives the same first key as Alt alone.
  EXPECT_EQ(assignableKeys(kAlt | 0x00FF)[0], "Alt+A") << "other bits are no modifiers";
}
