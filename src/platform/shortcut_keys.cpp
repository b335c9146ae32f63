/*
 * Maps a shortcut value to a Qt key combination and back; each direction translates the key first
 * and returns 0 if that fails, before it looks at Shift, Ctrl and Alt.
 */
#include "platform/shortcut_keys.h"

#include "platform/virtual_keys.h"

namespace platform {

int qtKeyCombinationFromShortcut(unsigned value) {
  bool keypad = false;
  int key = qtKeyFromVirtualKey(static_cast<int>(value & 0xFF), &keypad);
  if (key == 0) return 0;
  int combination = key;
  if (value & kShortcutShift) combination |= qtmod::Shift;
  if (value & kShortcutCtrl) combination |= qtmod::Control;
  if (value & kShortcutAlt) combination |= qtmod::Alt;
  if (keypad) combination |= qtmod::Keypad;
  return combination;
}

unsigned shortcutFromQtKeyCombination(int combination) {
  if (combination & qtmod::Meta) return 0;
  // Keypad is passed as a flag, since the shortcut value has no bit for it.
  int vk = virtualKeyFromQtKey(combination & ~qtmod::All, (combination & qtmod::Keypad) != 0);
  if (vk == 0) return 0;
  unsigned value = static_cast<unsigned>(vk);
  if (combination & qtmod::Shift) value |= kShortcutShift;
  if (combination & qtmod::Control) value |= kShortcutCtrl;
  if (combination & qtmod::Alt) value |= kShortcutAlt;
  return value;
}

}  // namespace platform
