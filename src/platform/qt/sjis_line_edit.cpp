#include "platform/qt/sjis_line_edit.h"

#include <QApplication>
#include <QLineEdit>

#include "platform/qt/sjis_qt.h"

namespace platform {

void keepShiftJis(QLineEdit* edit) {
  QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& text) {
    bool lossless = true;
    QString kept = toQString(fromQString(text, &lossless, kSubstituteMark));
    if (lossless) return;
    // The characters replaced lie before the caret, where they were just put.
    int caret = edit->cursorPosition() - static_cast<int>(text.size() - kept.size());
    edit->setText(kept);
    edit->setCursorPosition(caret);
    QApplication::beep();
  });
}

}  // namespace platform
