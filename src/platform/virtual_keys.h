#pragma once
// Windows virtual-key codes, the numbers that key files store, and their mapping to the
// Qt key codes of our key events in both directions: one table for the control's
// key-down events and for the key file code. Qt-free: the Qt key values are written out
// here (checked against Qt at compile time in the Qt glue).
//
// The layout keys (186-192, 219-222, 226) follow the Japanese 106/109 keyboard.
#include <string_view>

namespace platform {

// Shift state of a key or mouse event, bit by bit.
using ShiftState = unsigned;
constexpr ShiftState kShift = 1;
constexpr ShiftState kAlt = 2;
constexpr ShiftState kCtrl = 4;
constexpr ShiftState kLeftButton = 8;
constexpr ShiftState kRightButton = 16;
constexpr ShiftState kMiddleButton = 32;
constexpr ShiftState kDoubleClick = 64;

namespace vk {
constexpr int Back = 8, Tab = 9, Clear = 12, Return = 13, Shift = 16, Control = 17, Menu = 18,
              Pause = 19, Capital = 20, Kanji = 25, Escape = 27, Convert = 28,
              NonConvert = 29, Space = 32, Prior = 33, Next = 34, End = 35, Home = 36,
              Left = 37, Up = 38, Right = 39, Down = 40, Snapshot = 44, Insert = 45,
              Delete = 46, Apps = 93, Numpad0 = 96, Multiply = 106, Add = 107,
              Subtract = 109, Decimal = 110, Divide = 111, F1 = 112, F24 = 135,
              NumLock = 144, Scroll = 145, Oem1 = 186, OemPlus = 187, OemComma = 188,
              OemMinus = 189, OemPeriod = 190, Oem2 = 191, Oem3 = 192, Oem4 = 219,
              Oem5 = 220, Oem6 = 221, Oem7 = 222, Oem102 = 226;
}  // namespace vk

// The virtual key of a Qt key code (Qt::Key value); keypad tells whether the event came
// from the numeric keypad. Shifted symbols map to their key (on the 106 layout "!" is
// the 1 key, "*" the ":" key). 0 when the key has no code.
int virtualKeyFromQtKey(int qtKey, bool keypad);

// The Qt key code that stands for a virtual key (the unshifted character for layout
// keys); keypad is set for the numeric keypad codes. 0 when there is none.
int qtKeyFromVirtualKey(int virtualKey, bool* keypad = nullptr);

// The one-character name the Japanese 106/109 layout gives a layout key (186-192,
// 219-222, 226), for example ":" for 186 and "\" for both 220 and 226; empty otherwise.
std::string_view layoutKeyName(int virtualKey);

}  // namespace platform
