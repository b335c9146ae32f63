/*
 * Checks the mapping between Qt keys and virtual key codes, and the names of the layout keys.
 * Going from Qt is many to one, since the characters on one key share its code; the way back picks
 * a single Qt key and reports separately whether it lies on the keypad.
 */
#include "platform/virtual_keys.h"

#include <gtest/gtest.h>

#include "platform/virtual_keys_table.h"

namespace qk = platform::qtkey;
namespace vk = platform::vk;

// Characters count as the key that types them on the 106 keyboard, so '(' gives '8' and '*' gives
// 186. On the keypad the same '*' is Multiply, and '5' is 101 instead of 53. An unknown key gives
// 0.
TEST(VirtualKeys, FromQtKeys) {
  struct Case {
    int qt;
    bool keypad;
    int expect;
  } cases[] = {
      {'A', false, 'A'},         {'a', false, 'A'},          {'5', false, '5'},
      {'5', true, 101},          {'*', true, vk::Multiply},  {qk::Enter, true, vk::Return},
      {qk::Return, false, 13},   {qk::Backspace, false, 8},  {qk::Escape, false, 27},
      {qk::F1 + 11, false, 123}, {qk::PageUp, false, 33},    {qk::Delete, false, 46},
      {qk::Backtab, false, 9},   {':', false, 186},          {'*', false, 186},
      {';', false, 187},         {'+', false, 187},          {'=', false, 189},
      {'@', false, 192},         {'`', false, 192},          {'[', false, 219},
      {'\\', false, 220},        {'|', false, 220},          {qk::Yen, false, 220},
      {']', false, 221},         {'^', false, 222},          {'~', false, 222},
      {'_', false, 226},         {'!', false, '1'},          {'(', false, '8'},
      {qk::Henkan, false, vk::Convert},                      {0x01ffffff, false, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(platform::virtualKeyFromQtKey(c.qt, c.keypad), c.expect) << std::hex << c.qt;
}

TEST(VirtualKeys, EveryCodeMapsBackToItself) {
  for (const platform::VirtualKeyEntry& e : platform::kVirtualKeyTable) {
    bool keypad = false;
    // The keypad flag has to be handed on: a digit is the same Qt key in both places, and without
    // the flag a keypad code would come back as the one of the top row.
    int qt = platform::qtKeyFromVirtualKey(e.virtualKey, &keypad);
    ASSERT_NE(qt, 0) << e.virtualKey;
    EXPECT_EQ(platform::virtualKeyFromQtKey(qt, keypad), e.virtualKey) << e.virtualKey;
  }
  EXPECT_EQ(platform::qtKeyFromVirtualKey(186), ':');
  EXPECT_EQ(platform::qtKeyFromVirtualKey(255), 0);
}

TEST(VirtualKeys, LayoutKeyNames) {
  const char* expect[][2] = {{"186", ":"}, {"187", ";"}, {"188", ","}, {"189", "-"},
                             {"190", "."}, {"191", "/"}, {"192", "@"}, {"219", "["},
                             {"220", "\\"}, {"221", "]"}, {"222", "^"}, {"226", "\\"},
                             {"65", ""},  {"193", ""}};
  // Codes other than layout keys, such as 65, have an empty name. Codes 220 and 226 share the
  // backslash, so a name does not identify its key.
  for (auto& e : expect) EXPECT_EQ(platform::layoutKeyName(std::stoi(e[0])), e[1]) << e[0];
}
