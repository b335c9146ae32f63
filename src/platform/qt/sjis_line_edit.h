#pragma once
// Line edits whose text the program takes as Shift_JIS.
class QLineEdit;
class QPlainTextEdit;

namespace platform {

// A character typed, pasted or composed into the edit that has no Shift_JIS form
// becomes the substitute mark at once, with a beep, so that what the user sees is what
// the program will keep.
void keepShiftJis(QLineEdit* edit);
void keepShiftJis(QPlainTextEdit* edit);

// The mark that stands for such a character: the geta mark, as in the editor.
inline constexpr const char* kSubstituteMark = "\x81\xac";

}  // namespace platform
