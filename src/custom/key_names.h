#pragma once
// The texts of shortcuts as the key assignment dialog shows them ("Shift+Ctrl+F5"), and
// the keys it offers for each set of modifiers.
#include <string>
#include <string_view>
#include <vector>

#include "custom/key_file.h"

namespace custom {

// "Shift+", "Ctrl+" and "Alt+" for the modifiers the value holds, always in this order,
// then the name of its key; empty when the key has no name, whatever the modifiers.
std::string KeyNameOf(ShortcutValue value);

// The value of a text: leading "Shift+", "Ctrl+" and "Alt+" in any order and any case
// add their bits; the rest names the key, the smallest code with that name (without
// regard to case) winning, so the keypad digits come back as the main-row ones. 0 when
// nothing is left or no key has the name.
ShortcutValue KeyValueOf(std::string_view text);

// The shortcut texts offered with these modifiers (the bits of platform/shortcut_keys.h):
// F1 to F12 alone; with a modifier the letters, the keypad digits, F1 to F12 and the
// layout keys, then BkSp to Del.
std::vector<std::string> assignableKeys(unsigned modifiers);

}  // namespace custom
