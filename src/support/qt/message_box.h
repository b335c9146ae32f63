#pragma once
// The positioned message box through which the program shows its own messages, and
// the centring of dialogs over the main window.
#include <string>

#include "platform/qt/modal.h"

class QWidget;

namespace support {

// Message kinds: caption, icon and sound.
enum MessageKind : int { mtWarning = 0, mtError = 1, mtInformation = 2, mtConfirmation = 3 };

// The three button sets the program uses (platform::MessageButton flags). The answers
// are platform::AnswerYes 6, AnswerNo 7, AnswerOk 1, AnswerCancel 2.
constexpr int mbOK = platform::ButtonOk;
constexpr int mbYesNo = platform::ButtonYes | platform::ButtonNo;
constexpr int mbYesNoCancel = platform::ButtonYes | platform::ButtonNo | platform::ButtonCancel;

// Plays the kind's sound and shows `text` (Shift_JIS, normally beginning with CR LF)
// modally over `window`, its left edge left of the window's centre by an amount that
// grows with the text's length and its top 55 pixels above the centre. Returns the
// answer. helpContext is kept for the callers' sake; the box has no help button.
int MessageBoxOver(QWidget* window, const std::string& text, int kind, int buttons,
                   int helpContext = 0);

// The request MessageBoxOver hands to the modal seam, without showing it.
platform::MessageRequest messageBoxRequest(QWidget* window, const std::string& text, int kind,
                                           int buttons);

// Moves `control` so that its centre lies on the centre of `reference`; top-level
// windows are measured with their frames, in screen coordinates.
void CentreOver(QWidget* reference, QWidget* control);

}  // namespace support
