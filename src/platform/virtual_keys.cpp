#include "platform/virtual_keys.h"

#include "platform/virtual_keys_table.h"

namespace platform {

int virtualKeyFromQtKey(int qtKey, bool keypad) {
  // Keypad entries first, so that the keypad digits keep their own codes; then by the
  // plain key (the keypad flag only matters where the table has keypad entries).
  if (keypad)
    for (const VirtualKeyEntry& e : kVirtualKeyTable)
      if (e.keypad && e.qtKey == qtKey) return e.virtualKey;
  for (const VirtualKeyEntry& e : kVirtualKeyTable)
    if (!e.keypad && e.qtKey == qtKey) return e.virtualKey;
  if (qtKey >= 'a' && qtKey <= 'z') return qtKey - 'a' + 'A';
  return 0;
}

int qtKeyFromVirtualKey(int virtualKey, bool* keypad) {
  for (const VirtualKeyEntry& e : kVirtualKeyTable)
    if (e.virtualKey == virtualKey) {
      if (keypad) *keypad = e.keypad;
      return e.qtKey;
    }
  if (keypad) *keypad = false;
  return 0;
}

std::string_view layoutKeyName(int virtualKey) {
  switch (virtualKey) {
    case vk::Oem1: return ":";
    case vk::OemPlus: return ";";
    case vk::OemComma: return ",";
    case vk::OemMinus: return "-";
    case vk::OemPeriod: return ".";
    case vk::Oem2: return "/";
    case vk::Oem3: return "@";
    case vk::Oem4: return "[";
    case vk::Oem5: return "\\";
    case vk::Oem6: return "]";
    case vk::Oem7: return "^";
    case vk::Oem102: return "\\";
    default: return {};
  }
}

}  // namespace platform
