#pragma once
// Shortcut values as key files store them (the Windows virtual-key code in the low byte,
// 0x2000 Shift, 0x4000 Ctrl, 0x8000 Alt) and the Qt key combinations of menu shortcuts
// (a Qt::Key value or'ed with Qt::KeyboardModifier bits), both ways. Qt-free: the Qt
// modifier values are written out here and checked against Qt in the Qt glue.
namespace platform {

namespace qtmod {
constexpr int Shift = 0x02000000, Control = 0x04000000, Alt = 0x08000000, Meta = 0x10000000,
              Keypad = 0x20000000;
constexpr int All = Shift | Control | Alt | Meta | Keypad;
}  // namespace qtmod

constexpr unsigned kShortcutShift = 0x2000, kShortcutCtrl = 0x4000, kShortcutAlt = 0x8000;

// 0 when the value is 0 or its key has no Qt key.
int qtKeyCombinationFromShortcut(unsigned value);
// 0 when the key has no virtual-key code (or Meta is held, which shortcuts cannot hold).
unsigned shortcutFromQtKeyCombination(int combination);

}  // namespace platform
