#include "platform/qt/sjis_line_edit.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>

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

void keepShiftJis(QPlainTextEdit* edit) {
  QObject::connect(edit->document(), &QTextDocument::contentsChange, edit, [edit](int from, int, int added) {
    if (added <= 0) return;
    QTextCursor put(edit->document());
    put.setPosition(from);
    put.setPosition(from + added, QTextCursor::KeepAnchor);
    // Line breaks come out of the cursor as paragraph separators.
    QString text = put.selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    bool lossless = true;
    QString kept = toQString(fromQString(text, &lossless, kSubstituteMark));
    if (lossless) return;
    put.insertText(kept);  // what it puts in is Shift_JIS, so this change passes
    QApplication::beep();
  });
}

}  // namespace platform
