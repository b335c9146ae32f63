/*
 * Checks message boxes at two levels. MessageBoxOver runs against a scripted modal that records
 * the request and supplies the answer, which shows placement, caption, icon, buttons and sound
 * without opening a window. Real dialogs are built from the same kind of request with
 * makeMessageDialog, then shown and sent key events to see which answer they end with. The fixture
 * places the main window at a fixed position, from which the expected coordinates follow. The last
 * test centres one window over another and needs no fixture.
 */
#include "support/qt/message_box.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>

#include "platform/qt/modal.h"
#include "platform/qt/sjis_qt.h"
#include "platform/sjis_codec.h"
#include "support/qt/sound.h"

using namespace support;
using platform::sj;

namespace {

// The sound player is a plain function without an object of its own, so what it records is kept in
// these globals; SetUp empties the list before each test.
std::vector<int> g_sounds;
// How many boxes had been recorded when the latest sound played. If the sound precedes its box,
// this is one less than the count after the call.
std::size_t g_boxesBeforeSound = 0;
// Points into the running test's fixture, and is null between tests.
platform::ScriptedModalSeam* g_seam = nullptr;

void recordSound(int kind) {
  g_sounds.push_back(kind);
  g_boxesBeforeSound = g_seam ? g_seam->messages.size() : 0;
}

// Each test gets a new fixture, and with it a scripted modal without messages from the test
// before.
class MessageBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_sounds.clear();
    g_seam = &*modal_;
    // The player is global to the process, so the previous one is kept and put back in TearDown;
    // otherwise later tests would go on recording here.
    previous_ = setSoundPlayer(recordSound);
    main_.setGeometry(259, 225, 710, 556);
  }
  void TearDown() override {
    setSoundPlayer(previous_);
    g_seam = nullptr;
  }
  platform::ScopedScriptedModal modal_;
  SoundPlayer previous_ = nullptr;
  QWidget main_;
};

// Gives the buttons as name=text from left to right. The box must have been shown first, since the
// layout sets the x positions then.
QStringList buttonNames(QDialog& box) {
  QStringList names;
  auto buttons = box.findChildren<QPushButton*>();
  // findChildren follows the object tree, which need not be the order on screen.
  std::sort(buttons.begin(), buttons.end(), [](QPushButton* a, QPushButton* b) { return a->x() < b->x(); });
  for (auto* b : buttons) names << b->objectName() + "=" + b->text();
  return names;
}

// Sends a key to the box itself and returns the answer it led to, or -1 if the key ended nothing.
// The event bypasses the window system, so it arrives even after an earlier key has closed the
// box.
int press(QDialog& box, int key) {
  box.setResult(-1);
  QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(&box, &e);
  return box.result();
}

}  // namespace

TEST_F(MessageBoxTest, PlacedLeftOfTheCentreByTheTextsLength) {
  // The expected positions hold only if the platform adds no frame around the window.
  ASSERT_EQ(main_.frameGeometry(), QRect(259, 225, 710, 556));
  // The centre of the window is at 259 + 355 = 614. The first text has 46 bytes: 44 * 4.2 - 48 =
  // 136.8, rounded to 137, and 614 - 137 = 477. The second has 32: 30 * 5.2 - 34 = 122, and 614 -
  // 122 = 492.
  struct Case {
    std::string text;
    int left, top;
  } cases[] = {
      {sj("\r\nファイルが存在しないためにリロードできません"), 477, 448},
      {sj("\r\n指定したフォルダが存在しません"), 492, 448},
  };
  for (const auto& c : cases) {
    // One answer is queued for the one box that follows.
    modal_->messageAnswers.push_back(platform::AnswerOk);
    EXPECT_EQ(MessageBoxOver(&main_, c.text, mtError, mbOK, 0), platform::AnswerOk);
    const auto& r = modal_->messages.back();
    EXPECT_EQ(r.left, c.left);
    EXPECT_EQ(r.top, c.top);
    EXPECT_EQ(r.text, platform::toQString(c.text));
    EXPECT_EQ(r.parent, &main_);
    EXPECT_EQ(r.maxTextWidth, main_.screen()->geometry().width() / 2);
  }
}

TEST_F(MessageBoxTest, NegativeCoordinateKeepsTheScreenCentredOne) {
  // The 46-byte text: left = window left + 355 - 137, top = window top + 278 - 55.
  struct Case {
    int windowLeft, windowTop;
    // Empty means that no coordinate is requested and the box is centred on the screen in that
    // direction. The two are decided separately: -219 + 355 - 137 = -1 drops the left while the
    // top stays 448, and -224 + 278 - 55 = -1 drops the top while the left stays 477.
    std::optional<int> left, top;
  } cases[] = {
      {-600, 225, std::nullopt, 448},
      {-219, 225, std::nullopt, 448},
      {-218, 225, 0, 448},  // 0 is kept
      {259, -224, 477, std::nullopt},
      {259, -223, 477, 0},
      {-600, -600, std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    main_.setGeometry(c.windowLeft, c.windowTop, 710, 556);
    MessageBoxOver(&main_, sj("\r\nファイルが存在しないためにリロードできません"), mtWarning, mbOK);
    const auto& r = modal_->messages.back();
    EXPECT_EQ(r.left, c.left) << c.windowLeft << "," << c.windowTop;
    EXPECT_EQ(r.top, c.top) << c.windowLeft << "," << c.windowTop;
  }
}

TEST_F(MessageBoxTest, KindsAndButtonSets) {
  struct Case {
    int kind, buttons;
    const char* caption;
    platform::MessageIcon icon;
    // unscriptedAnswer belongs to escapeButton, not to defaultButton: with Yes and No the default
    // is Yes, but the answer is No.
    int defaultButton, escapeButton, unscriptedAnswer;
  } cases[] = {
      {mtWarning, mbOK, "警告", platform::MessageIcon::Warning, platform::ButtonOk,
       platform::ButtonOk, platform::AnswerOk},
      {mtError, mbOK, "ｴﾗｰ", platform::MessageIcon::Error, platform::ButtonOk, platform::ButtonOk,
       platform::AnswerOk},
      {mtInformation, mbYesNo, "情報", platform::MessageIcon::Information, platform::ButtonYes,
       platform::ButtonNo, platform::AnswerNo},
      {mtConfirmation, mbYesNoCancel, "確認", platform::MessageIcon::Question,
       platform::ButtonYes, platform::ButtonCancel, platform::AnswerCancel},
  };
  for (const auto& c : cases) {
    // Emptied for each case, so that the comparison below also catches a sound played twice.
    g_sounds.clear();
    // No answer queued: the box gets its Escape answer.
    EXPECT_EQ(MessageBoxOver(&main_, sj("\r\nテスト"), c.kind, c.buttons), c.unscriptedAnswer);
    const auto& r = modal_->messages.back();
    EXPECT_EQ(r.caption, QString::fromUtf8(c.caption));
    EXPECT_EQ(r.icon, c.icon);
    EXPECT_EQ(r.buttons, c.buttons);
    EXPECT_EQ(r.defaultButton, c.defaultButton);
    EXPECT_EQ(r.escapeButton, c.escapeButton);
    // The kind's sound comes first, before the box.
    EXPECT_EQ(g_sounds, std::vector<int>{c.kind});
    EXPECT_EQ(g_boxesBeforeSound, modal_->messages.size() - 1);
  }
}

TEST_F(MessageBoxTest, DialogButtonsInOrderWithTheirAnswers) {
  struct Case {
    int buttons;
    QStringList names;
    // -1 stands for a key without effect: a box with only OK has no button for Y or N.
    int enter, escape, keyY, keyN;
  } cases[] = {
      {mbOK, {"OK=OK"}, platform::AnswerOk, platform::AnswerOk, -1, -1},
      {mbYesNo, {QString::fromUtf8("Yes=はい(&Y)"), QString::fromUtf8("No=いいえ(&N)")},
       platform::AnswerYes, platform::AnswerNo, platform::AnswerYes, platform::AnswerNo},
      {mbYesNoCancel,
       {QString::fromUtf8("Yes=はい(&Y)"), QString::fromUtf8("No=いいえ(&N)"),
        QString::fromUtf8("Cancel=ｷｬﾝｾﾙ")},
       platform::AnswerYes, platform::AnswerCancel, platform::AnswerYes, platform::AnswerNo},
  };
  for (const auto& c : cases) {
    // Builds the real dialog without running it modally, so the scripted modal has no part here.
    auto box = platform::makeMessageDialog(messageBoxRequest(&main_, sj("\r\nテスト"), mtConfirmation, c.buttons));
    box->show();
    EXPECT_EQ(buttonNames(*box), c.names);
    EXPECT_EQ(press(*box, Qt::Key_Return), c.enter);
    EXPECT_EQ(press(*box, Qt::Key_Escape), c.escape);
    EXPECT_EQ(press(*box, Qt::Key_Y), c.keyY);
    EXPECT_EQ(press(*box, Qt::Key_N), c.keyN);
    // The close box answers Cancel whatever the buttons.
    box->show();
    // The keys above have closed the box, and QDialog turns a close into a rejection only while it
    // is visible, so it is shown again first.
    box->setResult(-1);
    box->close();
    EXPECT_EQ(box->result(), platform::AnswerCancel);
  }
}

TEST_F(MessageBoxTest, EnterPressesTheButtonThatHasTheFocus) {
  // Tabbing to a button makes it the one Enter presses, as in every message box.
  struct Case {
    int buttons;
    const char* focused;
    int answer;
  } cases[] = {
      {mbYesNo, "No", platform::AnswerNo},
      {mbYesNoCancel, "Cancel", platform::AnswerCancel},
      {mbYesNoCancel, "Yes", platform::AnswerYes},
  };
  for (const auto& c : cases) {
    auto box = platform::makeMessageDialog(messageBoxRequest(&main_, sj("\r\nテスト"), mtConfirmation, c.buttons));
    box->show();
    // Qt reports a focus widget only within the active window; without this the check of
    // focusWidget below would fail.
    QApplication::setActiveWindow(box.get());
    auto* button = box->findChild<QPushButton*>(QString::fromLatin1(c.focused));
    ASSERT_TRUE(button);
    button->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), button);
    box->setResult(-1);
    QKeyEvent e(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // The key goes to the focused button, as it would from a keyboard, and not to the box as in
    // press().
    QApplication::sendEvent(button, &e);
    EXPECT_EQ(box->result(), c.answer) << c.focused;
  }
}

TEST_F(MessageBoxTest, DialogStandsWhereAskedAndWrapsAtTheWidthGiven) {
  platform::MessageRequest r = messageBoxRequest(&main_, sj("\r\nファイルが存在しないためにリロードできません"),
                                                 mtError, mbOK);
  auto box = platform::makeMessageDialog(r);
  EXPECT_EQ(box->pos(), QPoint(477, 448));

  // A long text without blanks (a path) is broken to the width; the first line stays empty.
  r.left.reset();
  // 400 characters without a blank offer no place to wrap, so the dialog has to break inside the
  // word.
  r.text = QStringLiteral("\r\n") + QString(400, QLatin1Char('x'));
  r.maxTextWidth = 200;
  box = platform::makeMessageDialog(r);
  auto* text = box->findChild<QLabel*>(QStringLiteral("MessageText"));
  ASSERT_TRUE(text);
  EXPECT_LE(text->sizeHint().width(), 200 + 4);
  QStringList lines = text->text().split(QLatin1Char('\n'));
  // At least three lines of x after the empty first one, so the text was really broken more than
  // once.
  EXPECT_GT(lines.size(), 3);
  EXPECT_EQ(lines.front(), QString());
  // Joined again, the pieces give the same 400 characters: breaking adds and loses none.
  EXPECT_EQ(lines.mid(1).join(QString()), QString(400, QLatin1Char('x')));
  // Its left is the screen-centred one.
  QRect screen = main_.screen()->geometry();
  EXPECT_EQ(box->x(), screen.x() + (screen.width() - box->width()) / 2);
  // Only the left was reset, so the top requested before still holds.
  EXPECT_EQ(box->y(), 448);
}

TEST(CentreOver, ControlCentredOnTheReference) {
  QWidget main;
  main.setGeometry(259, 225, 710, 556);
  QDialog sized;
  sized.resize(301, 201);
  CentreOver(&main, &sized);
  EXPECT_EQ(sized.pos(), QPoint(259 + 355 - 150, 225 + 278 - 100));

  // A form never shown is centred at the size its layout will give it.
  QDialog laidOut;
  auto* layout = new QVBoxLayout(&laidOut);
  auto* child = new QWidget;
  // The fixed size of the child, plus the layout's margins, determines the size hint that the
  // dialog must take on.
  child->setFixedSize(250, 120);
  layout->addWidget(child);
  CentreOver(&main, &laidOut);
  EXPECT_EQ(laidOut.size(), laidOut.sizeHint());
  QPoint offset = laidOut.geometry().center() - main.geometry().center();
  // Sum of both axes: halves are rounded for the position and again by QRect::center, so the
  // centres may lie a pixel apart each way.
  EXPECT_LE(offset.manhattanLength(), 2) << offset.x() << "," << offset.y();
}
