/*
 * Checks the conversion between shortcut numbers and Qt key combinations in both directions. A
 * shortcut number is a virtual key code plus 8192 for Shift, 16384 for Ctrl and 32768 for Alt.
 * Zero means no shortcut on either side.
 */
#include "platform/shortcut_keys.h"

#include <gtest/gtest.h>

#include "platform/virtual_keys_table.h"

namespace qk = platform::qtkey;
namespace qm = platform::qtmod;

TEST(ShortcutKeys, BothWays) {
  struct Case {
    unsigned value;
    int combination;
  } cases[] = {
      {116, qk::F1 + 4},                                  // F5
      {16384 + 'S', qm::Control | 'S'},                   // Ctrl+S
      {32768 + 112, qm::Alt | qk::F1},                    // Alt+F1
      {0x2000 + 0x4000 + 0x8000 + 'A', qm::Shift | qm::Control | qm::Alt | 'A'},
      {16384 + 96, qm::Control | qm::Keypad | '0'},       // the keypad digit stays a keypad key
      {16384 + '0', qm::Control | '0'},
      {8192 + 46, qm::Shift | qk::Delete},
      {16384 + 186, qm::Control | ':'},                   // layout key of the 106 keyboard
  };
  // Both directions use the same row, so a row must be a one-to-one pair. That is why 96 and '0'
  // need the Keypad flag to stay apart.
  for (const Case& c : cases) {
    EXPECT_EQ(platform::qtKeyCombinationFromShortcut(c.value), c.combination) << c.value;
    EXPECT_EQ(platform::shortcutFromQtKeyCombination(c.combination), c.value) << c.value;
  }
}

TEST(ShortcutKeys, NoShortcut) {
  EXPECT_EQ(platform::qtKeyCombinationFromShortcut(0), 0);
  EXPECT_EQ(platform::qtKeyCombinationFromShortcut(16384), 0);       // Ctrl without a key
  EXPECT_EQ(platform::qtKeyCombinationFromShortcut(16384 + 255), 0); // a code without a key
  // Meta has no bit in the shortcut number, so the whole combination is refused; dropping Meta
  // would turn it into a plain S.
  EXPECT_EQ(platform::shortcutFromQtKeyCombination(qm::Meta | 'S'), 0u);
  EXPECT_EQ(platform::shortcutFromQtKeyCombination(qm::Control | 0x01ffffff), 0u);
}
