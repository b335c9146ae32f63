/*
 * Types, composes and pastes text into editors under keepShiftJis and expects each character
 * without a Shift_JIS form to become one 〓, with the cursor right behind the new text.
 */
#include "platform/qt/sjis_line_edit.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "platform/qt/sjis_qt.h"
#include "platform/sjis_codec.h"

TEST(SjisLineEdit, ACharacterWithoutAShiftJisFormBecomesTheGetaMark) {
  QLineEdit edit;
  platform::keepShiftJis(&edit);
  auto type = [&](const QString& text) {
    // The key code is 0, so the text of the event alone decides what is typed.
    QKeyEvent e(QEvent::KeyPress, 0, Qt::NoModifier, text);
    QApplication::sendEvent(&edit, &e);
  };
  type(QStringLiteral("a"));
  type(QString::fromUtf8("漢"));
  EXPECT_EQ(platform::fromQString(edit.text()), platform::sj("a漢"));
  edit.setCursorPosition(1);
  type(QString::fromUtf8("😀"));  // two UTF-16 units, one character
  EXPECT_EQ(platform::fromQString(edit.text()), platform::sj("a〓漢"));
  EXPECT_EQ(edit.cursorPosition(), 2) << "after the mark";

  // Input methods commit text without key events, so this way in is tested too. From position 2, 〓
  // and x move the cursor to 4.
  QInputMethodEvent composed;
  composed.setCommitString(QString::fromUtf8("한x"));
  QApplication::sendEvent(&edit, &composed);
  EXPECT_EQ(platform::fromQString(edit.text()), platform::sj("a〓〓x漢"));
  EXPECT_EQ(edit.cursorPosition(), 4);
}

TEST(SjisLineEdit, AnEditorOfSeveralLinesKeepsItsLinesAndMarksWhatHasNoForm) {
  QPlainTextEdit edit;
  platform::keepShiftJis(&edit);
  edit.insertPlainText(QString::fromUtf8("a\n漢"));
  edit.moveCursor(QTextCursor::Start);
  edit.insertPlainText(QString::fromUtf8("😀b\n한"));  // as a paste puts it in
  EXPECT_EQ(platform::fromQString(edit.toPlainText()), platform::sj("〓b\n〓a\n漢"));
  // Five UTF-16 units were put in, but the emoji's two became one mark: 〓, b, line break and 〓
  // make 4.
  EXPECT_EQ(edit.textCursor().position(), 4) << "after what was put in";
}
