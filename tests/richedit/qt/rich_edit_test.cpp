#include "richedit/qt/rich_edit.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextCharFormat>

#include <functional>

#include "platform/qt/sjis_qt.h"
#include "platform/sjis_codec.h"
#include "richedit/line_pieces.h"

using richedit::RichEdit;
using platform::sj;
namespace vk = platform::vk;

namespace {

int beeps = 0;
void countBeep() { ++beeps; }

struct Edit : ::testing::Test {
  RichEdit edit;
  richedit::RichEdit::BeepHook oldBeep = nullptr;
  void SetUp() override {
    beeps = 0;
    oldBeep = RichEdit::setBeepHook(&countBeep);
    edit.setFont(QFont("IPAGothic", 11));
    edit.resize(400, 200);
    edit.show();
    edit.activateWindow();
    edit.setFocus();
    QApplication::processEvents();
  }
  void TearDown() override { RichEdit::setBeepHook(oldBeep); }

  void key(int qtKey, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, qtKey, mods, text);
    QApplication::sendEvent(&edit, &press);
  }
  void type(const QString& s) {
    for (QChar c : s) {
      int k = c.toUpper().unicode();
      key(k, Qt::NoModifier, QString(c));
    }
  }
  void mouse(QEvent::Type type, QPoint p, Qt::KeyboardModifiers mods = Qt::NoModifier,
             Qt::MouseButton button = Qt::LeftButton) {
    Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent e(type, QPointF(p), edit.viewport()->mapToGlobal(QPointF(p)), button, buttons, mods);
    QApplication::sendEvent(edit.viewport(), &e);
  }
  // The middle of the character at pos, in viewport coordinates.
  QPoint at(std::size_t pos) {
    QPoint a = edit.pointOfPosition(pos);
    QPoint b = edit.pointOfPosition(edit.model().nextChar(pos));
    int h = edit.caretRect().height();
    return QPoint(b.y() == a.y() ? (a.x() + b.x()) / 2 : a.x() + 2, a.y() + h / 2);
  }
  void ime(const QString& preedit, const QString& commit = {},
           QList<QInputMethodEvent::Attribute> attrs = {}) {
    QInputMethodEvent e(preedit, attrs);
    if (!commit.isNull()) e.setCommitString(commit);
    QApplication::sendEvent(&edit, &e);
  }
  std::string text() const { return std::string(edit.text()); }
};

}  // namespace

TEST_F(Edit, EditingKeys) {
  struct Case {
    std::string text;
    std::size_t caret;
    int qtKey;
    QString keyText;
    std::string expect;
    std::size_t caretAfter;
  } cases[] = {
      {"ab", 2, 'C', "c", "abc", 3},
      {"ab\r\ncd", 4, Qt::Key_Backspace, "\b", "abcd", 2},        // a line break at once
      {"ab\r\ncd", 2, Qt::Key_Delete, {}, "abcd", 2},
      {"a" + sj("亜亜"), 5, Qt::Key_Backspace, "\b", "a" + sj("亜"), 3},  // both bytes
      {"ab", 0, Qt::Key_Backspace, "\b", "ab", 0},
      {"ab", 2, Qt::Key_Delete, {}, "ab", 2},
      {"ab", 1, Qt::Key_Return, "\r", "a\r\nb", 3},
      {"ab", 1, Qt::Key_Escape, QString(QChar(27)), "ab", 1},  // control characters insert nothing
      {"ab", 1, Qt::Key_Insert, {}, "ab", 1},
      {"ab", 1, 0, QString::fromUtf8("ｱ"), "a\xB1" "b", 2},     // half-width kana, one byte
      {"ab", 1, 0, QString::fromUtf8("あ"), "a" + sj("あ") + "b", 3},
  };
  for (const Case& c : cases) {
    edit.setText(c.text);
    edit.setSelStart(c.caret);
    key(c.qtKey, Qt::NoModifier, c.keyText);
    EXPECT_EQ(text(), c.expect) << c.text << " key " << std::hex << c.qtKey;
    EXPECT_EQ(edit.caretPosition(), c.caretAfter) << c.text;
  }
}

TEST_F(Edit, CaretMovement) {
  // ab | 漢字かな cd | xyz
  std::string t = "ab\r\n" + sj("漢字かな") + " cd\r\nxyz";
  const std::size_t end1 = 15, line2 = 17;
  struct Case {
    std::size_t from;
    int qtKey;
    Qt::KeyboardModifiers mods;
    std::size_t anchor, caret;
  } cases[] = {
      {1, Qt::Key_Right, {}, 2, 2},
      {2, Qt::Key_Right, {}, 4, 4},  // over CR LF
      {4, Qt::Key_Right, {}, 6, 6},  // over a double-byte character
      {6, Qt::Key_Left, {}, 4, 4},
      {4, Qt::Key_Left, {}, 2, 2},
      {4, Qt::Key_Right, Qt::ShiftModifier, 4, 6},
      {4, Qt::Key_Right, Qt::ControlModifier, 8, 8},          // to かな
      {8, Qt::Key_Right, Qt::ControlModifier, 13, 13},        // over the space to cd
      {13, Qt::Key_Left, Qt::ControlModifier, 8, 8},
      {4, Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier, 4, 8},
      {10, Qt::Key_Home, {}, 4, 4},
      {6, Qt::Key_End, {}, end1, end1},
      {6, Qt::Key_End, Qt::ShiftModifier, 6, end1},
      {10, Qt::Key_Home, Qt::ControlModifier, 0, 0},
      {1, Qt::Key_End, Qt::ControlModifier, t.size(), t.size()},
      {0, Qt::Key_Down, {}, 4, 4},
      {line2, Qt::Key_Up, {}, 4, 4},
      {line2 + 1, Qt::Key_Up, Qt::ShiftModifier, line2 + 1, 4},  // x of y is inside 漢
      {line2, Qt::Key_Down, {}, t.size(), t.size()},
      {1, Qt::Key_Up, {}, 0, 0},
  };
  edit.setText(t);
  for (const Case& c : cases) {
    edit.setSelStart(c.from);
    key(c.qtKey, c.mods);
    EXPECT_EQ(edit.anchorPosition(), c.anchor) << "from " << c.from << " key " << std::hex << c.qtKey;
    EXPECT_EQ(edit.caretPosition(), c.caret) << "from " << c.from << " key " << std::hex << c.qtKey;
  }
  // A selection collapses to its end with a plain arrow.
  edit.select(4, 4);
  key(Qt::Key_Left);
  EXPECT_EQ(edit.caretPosition(), 4u);
  EXPECT_EQ(edit.selLength(), 0u);
}

TEST_F(Edit, VerticalMovesKeepTheColumn) {
  edit.setText("abcdef\r\nx\r\nabcdef");
  edit.setSelStart(4);
  key(Qt::Key_Down);
  EXPECT_EQ(edit.caretPosition(), 9u);  // end of the short line
  key(Qt::Key_Down);
  EXPECT_EQ(edit.caretPosition(), 15u);  // column 4 again
}

TEST_F(Edit, PageKeysMoveByAScreen) {
  std::string t;
  for (int i = 0; i < 200; ++i) t += "line\r\n";
  edit.setText(t);
  int rows = edit.viewport()->height() / edit.caretRect().height();
  key(Qt::Key_PageDown);
  std::size_t line = edit.lineFromChar(edit.caretPosition());
  EXPECT_GE(static_cast<int>(line), rows - 2);
  EXPECT_LE(static_cast<int>(line), rows + 1);
  EXPECT_GT(edit.firstVisibleLine(), 0u);
  key(Qt::Key_PageUp);
  EXPECT_EQ(edit.lineFromChar(edit.caretPosition()), 0u);
  EXPECT_EQ(edit.firstVisibleLine(), 0u);
}

TEST_F(Edit, KeyDownAndKeyPressEvents) {
  std::vector<std::pair<int, unsigned>> downs;
  std::vector<int> presses;
  int clearKey = -1, clearChar = -1;
  QObject::connect(&edit, &RichEdit::keyDown, [&](int& k, platform::ShiftState s) {
    downs.push_back({k, s});
    if (k == clearKey) k = 0;
  });
  QObject::connect(&edit, &RichEdit::keyPress, [&](char& c) {
    presses.push_back(static_cast<unsigned char>(c));
    if (c == clearChar) c = 0;
  });
  edit.setText("ab");
  edit.setSelStart(1);
  key(Qt::Key_Q, Qt::ShiftModifier | Qt::ControlModifier, QString(QChar(17)));
  key(Qt::Key_Return, Qt::NoModifier, "\r");
  key(Qt::Key_Colon, Qt::NoModifier, ":");
  ASSERT_EQ(downs.size(), 3u);
  EXPECT_EQ(downs[0], (std::pair<int, unsigned>{'Q', platform::kShift | platform::kCtrl}));
  EXPECT_EQ(downs[1].first, vk::Return);
  EXPECT_EQ(downs[2].first, vk::Oem1);
  EXPECT_EQ(presses, (std::vector<int>{17, 13, ':'}));  // Ctrl+Q is a control character
  EXPECT_EQ(text(), "a\r\n:b");

  clearKey = vk::Delete;  // the handler takes the key: no deletion
  edit.setSelStart(0);
  key(Qt::Key_Delete);
  EXPECT_EQ(text(), "a\r\n:b");
  clearChar = 'x';
  key(Qt::Key_X, Qt::NoModifier, "x");
  EXPECT_EQ(text(), "a\r\n:b");
  clearKey = vk::Back;  // a cleared Backspace sends no character either
  presses.clear();
  edit.setSelStart(1);
  key(Qt::Key_Backspace, Qt::NoModifier, "\b");
  EXPECT_EQ(text(), "a\r\n:b");
  EXPECT_TRUE(presses.empty());
}

namespace {
// A subclass sees the control's keyboard commands through the virtual hooks.
class Recording : public RichEdit {
 public:
  std::vector<std::string> calls;
  void CutToClipboard() override { calls.push_back("cut"); }
  void CopyToClipboard() override { calls.push_back("copy"); }
  void PasteFromClipboard() override { calls.push_back("paste"); }
  void Undo() override { calls.push_back("undo"); }
  void Redo() override { calls.push_back("redo"); }

 protected:
  void doKeyDown(int& key, platform::ShiftState shift) override {
    if (key == vk::Insert) key = 0;
    RichEdit::doKeyDown(key, shift);
  }
};
}  // namespace

TEST(RichEditHooks, ControlKeysGoThroughTheVirtuals) {
  Recording r;
  r.setText("abc");
  r.selectAll();
  struct K {
    int key;
    Qt::KeyboardModifiers mods;
  } keys[] = {{Qt::Key_X, Qt::ControlModifier},     {Qt::Key_C, Qt::ControlModifier},
              {Qt::Key_V, Qt::ControlModifier},     {Qt::Key_Z, Qt::ControlModifier},
              {Qt::Key_Y, Qt::ControlModifier},     {Qt::Key_Delete, Qt::ShiftModifier},
              {Qt::Key_Insert, Qt::ShiftModifier},  {Qt::Key_Insert, Qt::ControlModifier},
              {Qt::Key_Backspace, Qt::AltModifier}};
  for (const K& k : keys) {
    QKeyEvent e(QEvent::KeyPress, k.key, k.mods);
    QApplication::sendEvent(&r, &e);
  }
  // The two Insert combinations were taken by the subclass's key-down hook.
  EXPECT_EQ(r.calls, (std::vector<std::string>{"cut", "copy", "paste", "undo", "redo", "cut", "undo"}));
  EXPECT_EQ(r.text(), "abc");
}

TEST_F(Edit, Mouse) {
  std::string t = "abc " + sj("漢字かな") + " def\r\nxyz";
  edit.setText(t);
  std::vector<std::size_t> caretAtMouseDown;
  QObject::connect(&edit, &RichEdit::mouseDown, [&](Qt::MouseButton b, platform::ShiftState s, int, int) {
    EXPECT_EQ(b, Qt::LeftButton);
    EXPECT_TRUE(s & platform::kLeftButton);
    caretAtMouseDown.push_back(edit.caretPosition());
  });
  // A click on the left half of a character puts the caret before it.
  QPoint p = edit.pointOfPosition(6);
  mouse(QEvent::MouseButtonPress, p + QPoint(2, 4));
  mouse(QEvent::MouseButtonRelease, p + QPoint(2, 4));
  EXPECT_EQ(edit.caretPosition(), 6u);
  EXPECT_EQ(caretAtMouseDown, std::vector<std::size_t>{6});
  // Shift+click extends.
  mouse(QEvent::MouseButtonPress, at(16) - QPoint(3, 0), Qt::ShiftModifier);
  mouse(QEvent::MouseButtonRelease, at(16), Qt::ShiftModifier);
  EXPECT_EQ(edit.selStart(), 6u);
  EXPECT_EQ(edit.selLength(), 10u);
  // A drag selects.
  mouse(QEvent::MouseButtonPress, edit.pointOfPosition(1) + QPoint(1, 4));
  QMouseEvent move(QEvent::MouseMove, QPointF(edit.pointOfPosition(3) + QPoint(1, 4)),
                   edit.viewport()->mapToGlobal(QPointF(edit.pointOfPosition(3) + QPoint(1, 4))),
                   Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(edit.viewport(), &move);
  mouse(QEvent::MouseButtonRelease, edit.pointOfPosition(3));
  EXPECT_EQ(edit.anchorPosition(), 1u);
  EXPECT_EQ(edit.caretPosition(), 3u);
  // A double-click selects the run of one kind of character.
  mouse(QEvent::MouseButtonDblClick, at(10));
  mouse(QEvent::MouseButtonRelease, at(10));
  EXPECT_EQ(edit.selStart(), 8u);
  EXPECT_EQ(edit.selLength(), 4u);
  EXPECT_EQ(edit.selText(), sj("かな"));
  // Below the last line: the end of the text.
  mouse(QEvent::MouseButtonPress, QPoint(300, 190));
  EXPECT_EQ(edit.caretPosition(), t.size());
}

TEST_F(Edit, CompositionStaysOutOfTheTextUntilCommitted) {
  edit.setText("ab" + sj("漢") + "cd");
  edit.select(2, 2);
  std::vector<std::string> log;
  QObject::connect(&edit, &RichEdit::compositionStarted, [&] {
    log.push_back("start sel=" + std::to_string(edit.selLength()));
  });
  QObject::connect(&edit, &RichEdit::compositionEnded, [&] {
    log.push_back("end caret=" + std::to_string(edit.caretPosition()));
  });
  ime(QString::fromUtf8("かん"));
  EXPECT_TRUE(edit.composing());
  EXPECT_EQ(text(), "abcd");  // the selection went, the preedit is not in the text
  QList<QInputMethodEvent::Attribute> attrs;
  QTextCharFormat f;
  f.setBackground(Qt::blue);
  attrs.append({QInputMethodEvent::TextFormat, 0, 2, f});
  ime(QString::fromUtf8("感"), {}, attrs);
  EXPECT_EQ(text(), "abcd");
  ime({}, QString::fromUtf8("感"));
  EXPECT_FALSE(edit.composing());
  EXPECT_EQ(text(), "ab" + sj("感") + "cd");
  EXPECT_EQ(edit.caretPosition(), 4u);
  EXPECT_EQ(log, (std::vector<std::string>{"start sel=2", "end caret=4"}));

  // A commit without preedit is a whole composition; a cancel ends one with no text.
  log.clear();
  ime({}, QString::fromUtf8("字"));
  ime(QString::fromUtf8("x"));
  ime({});
  EXPECT_EQ(text(), "ab" + sj("感字") + "cd");
  EXPECT_EQ(log, (std::vector<std::string>{"start sel=0", "end caret=6", "start sel=0", "end caret=6"}));
  EXPECT_EQ(beeps, 0);
  // A character without a Shift_JIS form becomes the substitute, with a beep.
  ime({}, QString::fromUtf8("😀"));
  EXPECT_EQ(text(), "ab" + sj("感字") + std::string(RichEdit::kSubstitute) + "cd");
  EXPECT_EQ(beeps, 1);
}

TEST_F(Edit, CompositionIsDrawnInItsColours) {
  edit.setText("ab");
  edit.setSelStart(2);
  richedit::CompositionColors colors = edit.compositionColors();
  colors[1] = {0xFFFFFF, 0x0000FF, 0};  // white on red
  edit.setCompositionColors(colors);
  QList<QInputMethodEvent::Attribute> attrs;
  QTextCharFormat f;
  f.setBackground(Qt::blue);  // the input method marks the clause being converted
  attrs.append({QInputMethodEvent::TextFormat, 0, 3, f});
  ime(QString::fromUtf8("漢字変"), {}, attrs);
  QImage img = edit.viewport()->grab().toImage();
  int red = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (img.pixelColor(x, y) == QColor(255, 0, 0)) ++red;
  EXPECT_GT(red, 100);
  ime({});
  img = edit.viewport()->grab().toImage();
  red = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (img.pixelColor(x, y) == QColor(255, 0, 0)) ++red;
  EXPECT_EQ(red, 0);
}

TEST_F(Edit, CompositionInsideColouredText) {
  // The colours of the text after the caret move along with the composition before them.
  edit.loadRtf("{\\rtf1{\\colortbl;\\red255\\green0\\blue0;}ab\\cf1 cdef}");
  auto redPixels = [&] {
    QImage img = edit.viewport()->grab().toImage();
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x) {
        QColor c = img.pixelColor(x, y);
        n += c.red() > 200 && c.green() < 60 && c.blue() < 60;
      }
    return n;
  };
  int plain = redPixels();
  ASSERT_GT(plain, 20);
  edit.setSelStart(2);
  ime(QString::fromUtf8("xy"));
  int composing = redPixels();
  EXPECT_NEAR(composing, plain, plain / 10);
  ime({});
}

TEST_F(Edit, InputMethodQueries) {
  edit.setText("xy\r\nab" + sj("あ") + "cd");
  edit.setSelection(6, 8);
  EXPECT_TRUE(edit.inputMethodQuery(Qt::ImEnabled).toBool());
  EXPECT_EQ(edit.inputMethodQuery(Qt::ImSurroundingText).toString(), QString::fromUtf8("abあcd"));
  EXPECT_EQ(edit.inputMethodQuery(Qt::ImAnchorPosition).toInt(), 2);
  EXPECT_EQ(edit.inputMethodQuery(Qt::ImCursorPosition).toInt(), 3);
  EXPECT_EQ(edit.inputMethodQuery(Qt::ImCurrentSelection).toString(), QString::fromUtf8("あ"));
  QRect r = edit.inputMethodQuery(Qt::ImCursorRectangle).toRect();
  EXPECT_GT(r.top(), edit.caretRect().height() / 2);  // on the second line
}

TEST_F(Edit, Clipboard) {
  QClipboard* cb = QGuiApplication::clipboard();
  edit.setText("a" + sj("漢字") + "\r\nb");
  edit.select(1, 7);
  edit.CopyToClipboard();
  EXPECT_EQ(cb->text(), QString::fromUtf8("漢字\nb"));
  edit.CutToClipboard();
  EXPECT_EQ(text(), "a");
  edit.PasteFromClipboard();
  EXPECT_EQ(text(), "a" + sj("漢字") + "\r\nb");
  cb->setText(QString::fromUtf8("x\ny\rz😀"));
  edit.setSelStart(0);
  edit.PasteFromClipboard();
  EXPECT_EQ(text(), "x\r\ny\r\nz" + std::string(RichEdit::kSubstitute) + "a" + sj("漢字") + "\r\nb");
  EXPECT_EQ(beeps, 1);
  cb->clear();
  std::string before = text();
  edit.PasteFromClipboard();
  EXPECT_EQ(text(), before);
  std::string got;
  EXPECT_FALSE(RichEdit::clipboardText(&got));
}

TEST_F(Edit, InsertionTakesTheColourOfTheInsertionPoint) {
  edit.loadRtf("{\\rtf1{\\colortbl;\\red255\\green0\\blue0;}a\\cf1 b\\cf0 c}");
  ASSERT_EQ(text(), "abc");
  auto colorAt = [&](std::size_t i) { return edit.model().style(edit.model().styleAt(i)).color; };
  edit.setSelStart(2);  // after the red b
  edit.replaceSelection("x");
  EXPECT_EQ(colorAt(2), 0x0000FFu);
  edit.setSelColor(0xFF0000);  // blue at the insertion point
  EXPECT_EQ(edit.selColor(), 0xFF0000u);
  edit.replaceSelection("yz");
  EXPECT_EQ(text(), "abxyzc");
  EXPECT_EQ(colorAt(3), 0xFF0000u);
  EXPECT_EQ(colorAt(4), 0xFF0000u);
  edit.setSelStart(1);  // moving the caret forgets the set colour
  EXPECT_EQ(edit.selColor(), richedit::kAutoColor);
  edit.select(0, 2);  // a selection gets the colour, each byte keeping its font
  edit.setSelColor(0x008000);
  EXPECT_EQ(colorAt(0), 0x008000u);
  EXPECT_EQ(colorAt(1), 0x008000u);
  EXPECT_EQ(colorAt(2), 0x0000FFu);

  edit.setPlainText(true);
  EXPECT_EQ(colorAt(2), richedit::kAutoColor);
  edit.setSelColor(0x0000FF);
  edit.replaceSelection("q");
  EXPECT_EQ(colorAt(0), richedit::kAutoColor);
  edit.loadRtf("{\\rtf1{\\colortbl;\\red255\\green0\\blue0;}\\cf1 r}");
  EXPECT_EQ(colorAt(0), richedit::kAutoColor);
}

TEST_F(Edit, ColoursAreDrawn) {
  edit.loadRtf("{\\rtf1{\\fonttbl{\\f0\\fcharset128 IPAGothic;}}{\\colortbl;\\red255\\green0\\blue0;}"
               "\\f0\\fs40 abc\\cf1 \\'8a\\'bf\\'8e\\'9a\\cf0 def}");
  QImage img = edit.viewport()->grab().toImage();
  int red = 0, minX = img.width(), maxX = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      QColor c = img.pixelColor(x, y);
      if (c.red() > 200 && c.green() < 60 && c.blue() < 60) {
        ++red;
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
      }
    }
  EXPECT_GT(red, 50);
  // The red glyphs lie between the caret positions before and after them.
  EXPECT_GE(minX, edit.pointOfPosition(3).x() - 1);
  EXPECT_LE(maxX, edit.pointOfPosition(7).x() + 1);
}

TEST_F(Edit, FlagsAndEvents) {
  int changes = 0, selections = 0, full = 0;
  QObject::connect(&edit, &RichEdit::textChanged, [&] { ++changes; });
  QObject::connect(&edit, &RichEdit::selectionChanged, [&] { ++selections; });
  QObject::connect(&edit, &RichEdit::maxLengthReached, [&] { ++full; });
  edit.setText("abc");
  EXPECT_FALSE(edit.modified());
  EXPECT_EQ(changes, 1);
  edit.select(1, 1);
  EXPECT_EQ(selections, 1);
  edit.replaceSelection("xy");
  EXPECT_TRUE(edit.modified());
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(selections, 2);
  edit.setModified(false);
  edit.loadRtf("{\\rtf1 a}");
  EXPECT_FALSE(edit.modified());  // loading leaves the flag alone
  edit.setModified(true);
  edit.setText("q");
  EXPECT_TRUE(edit.modified());

  edit.setMaxLength(3);
  edit.setSelStart(1);
  EXPECT_EQ(edit.replaceSelection(sj("漢字")), 2u);
  EXPECT_EQ(text(), "q" + sj("漢"));
  EXPECT_EQ(full, 1);
  type("z");
  EXPECT_EQ(text(), "q" + sj("漢"));
  EXPECT_EQ(full, 2);
  edit.setText("12345");
  EXPECT_EQ(text(), "123");
  EXPECT_EQ(full, 3);
}

TEST_F(Edit, SelectionSnapsToCharacters) {
  edit.setText("a\r\n" + sj("漢") + "b");
  edit.setSelStart(2);  // between CR and LF
  EXPECT_EQ(edit.caretPosition(), 1u);
  edit.select(4, 1);  // inside 漢: the whole character
  EXPECT_EQ(edit.selStart(), 3u);
  EXPECT_EQ(edit.selLength(), 2u);
  edit.setSelection(6, 2);
  EXPECT_EQ(edit.anchorPosition(), 6u);
  EXPECT_EQ(edit.caretPosition(), 1u);
  edit.select(0, 100);
  EXPECT_EQ(edit.selLength(), 6u);
}

TEST_F(Edit, LinesAndFind) {
  edit.setText("ab\r\n\r\ncd ab\r\n");
  EXPECT_EQ(edit.lineCount(), 4u);
  EXPECT_EQ(edit.lineIndex(2), 6u);
  EXPECT_EQ(edit.lineIndex(4), RichEdit::npos);
  EXPECT_EQ(edit.lineLength(2), 5u);
  EXPECT_EQ(edit.lineFromChar(7), 2u);
  EXPECT_EQ(edit.find("AB", 1), 9u);
  EXPECT_EQ(edit.find("AB", 1, RichEdit::npos, {true, false}), RichEdit::npos);
}

TEST_F(Edit, WordWrap) {
  std::string t;
  for (int i = 0; i < 40; ++i) t += sj("日本語のテキスト") + " abc ";
  t += "\r\nshort";
  edit.setText(t);
  edit.finishLayout();
  QScrollBar* h = edit.horizontalScrollBar();
  QScrollBar* v = edit.verticalScrollBar();
  EXPECT_GT(h->maximum(), 1000);
  int unwrapped = v->maximum();
  edit.setWordWrap(true);
  edit.finishLayout();
  EXPECT_EQ(h->maximum(), 0);
  EXPECT_GT(v->maximum(), unwrapped + 5 * edit.caretRect().height());
  EXPECT_EQ(edit.lineCount(), 2u);  // lines stay logical
  // The end of the text lies below the first row, at the left.
  QPoint end = edit.pointOfPosition(t.size() - 5);
  EXPECT_LT(end.x(), 10);
  // Ctrl+End scrolls the last line into view.
  key(Qt::Key_End, Qt::ControlModifier);
  EXPECT_GE(edit.caretRect().top(), 0);
  EXPECT_LE(edit.caretRect().bottom(), edit.viewport()->height());
  EXPECT_GT(v->value(), 0);
}

TEST_F(Edit, WrappingHappensInIdleTime) {
  std::string t;
  for (int i = 0; i < 3000; ++i) t += std::string(150, 'x') + "\r\n";
  edit.setWordWrap(true);
  edit.setText(t);
  EXPECT_TRUE(edit.layoutPending());
  for (int i = 0; i < 2000 && edit.layoutPending(); ++i) QApplication::processEvents();
  EXPECT_FALSE(edit.layoutPending());
  // Typing keeps the view where it is.
  edit.scrollToLine(1500);
  std::size_t top = edit.firstVisibleLine();
  edit.setSelStart(edit.lineIndex(1501));
  type("y");
  EXPECT_EQ(edit.firstVisibleLine(), top);
}

TEST_F(Edit, RedrawSuspension) {
  struct Counter : QObject {
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::Paint) ++paints;
      return false;
    }
  } counter;
  edit.setText("abc");
  QApplication::processEvents();
  edit.viewport()->installEventFilter(&counter);
  edit.beginUpdate();
  edit.beginUpdate();
  edit.setSelStart(3);
  edit.replaceSelection("def");
  edit.endUpdate();
  QApplication::processEvents();
  EXPECT_EQ(counter.paints, 0);
  EXPECT_TRUE(edit.updatesSuspended());
  edit.endUpdate();
  QApplication::processEvents();
  EXPECT_GT(counter.paints, 0);
  EXPECT_EQ(text(), "abcdef");
}

TEST_F(Edit, SelectionStaysVisibleWithoutFocus) {
  edit.setText("abcdef");
  edit.selectAll();
  QWidget other;
  other.show();
  other.activateWindow();
  other.setFocus();
  QApplication::processEvents();
  auto highlighted = [&] {
    QImage img = edit.viewport()->grab().toImage();
    QColor hl = edit.palette().color(QPalette::Inactive, QPalette::Highlight);
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x) n += img.pixelColor(x, y) == hl;
    return n;
  };
  ASSERT_FALSE(edit.hasFocus());
  edit.setHideSelection(true);
  EXPECT_EQ(highlighted(), 0);
  edit.setHideSelection(false);
  EXPECT_GT(highlighted(), 100);
}

TEST_F(Edit, Accessibility) {
  edit.setText("ab\r\n" + sj("漢字") + "c");
  edit.setSelection(4, 8);
  QAccessibleInterface* a = QAccessible::queryAccessibleInterface(&edit);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->role(), QAccessible::EditableText);
  QAccessibleTextInterface* t = a->textInterface();
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->characterCount(), 7);
  EXPECT_EQ(t->text(0, t->characterCount()), QString::fromUtf8("ab\r\n漢字c"));
  EXPECT_EQ(t->cursorPosition(), 6);
  int s = -1, e = -1;
  ASSERT_EQ(t->selectionCount(), 1);
  t->selection(0, &s, &e);
  EXPECT_EQ(s, 4);
  EXPECT_EQ(e, 6);
  t->setCursorPosition(5);
  EXPECT_EQ(edit.caretPosition(), 6u);
  t->setSelection(0, 0, 2);
  EXPECT_EQ(edit.selText(), "ab");
  EXPECT_EQ(a->text(QAccessible::Value), QString::fromUtf8("ab\r\n漢字c"));
}

// A screen reader reads each run of one look with its font and colour, as drawn.
TEST_F(Edit, AccessibleAttributesAreTheRunsAsDrawn) {
  edit.loadRtf("{\\rtf1{\\fonttbl{\\f0\\fcharset128 IPAGothic;}}{\\colortbl;\\red255\\green0\\blue0;}"
               "\\f0\\fs40 ab\\cf1\\b \\'8a\\'bf\\cf0\\b0 c\\par d}");
  ASSERT_EQ(text(), "ab" + sj("漢") + "c\r\nd");
  QAccessibleTextInterface* t = QAccessible::queryAccessibleInterface(&edit)->textInterface();
  ASSERT_NE(t, nullptr);
  const QColor text = edit.palette().color(QPalette::Text);
  const QString automatic = QStringLiteral("rgb(%1,%2,%3)").arg(text.red()).arg(text.green()).arg(text.blue());
  struct Case {
    int offset, start, end;
    QString color, weight;
  } cases[] = {
      {0, 0, 2, automatic, "400"},
      {1, 0, 2, automatic, "400"},
      {2, 2, 3, "rgb(255,0,0)", "700"},  // the kanji: red and bold
      {3, 3, 6, automatic, "400"},       // to the end of its line, the break included
      {6, 6, 7, automatic, "400"},       // the next line is a run of its own
  };
  for (const Case& c : cases) {
    int start = -1, end = -1;
    QMap<QString, QString> got;
    for (const QString& pair : t->attributes(c.offset, &start, &end).split(u';', Qt::SkipEmptyParts))
      got[pair.section(u':', 0, 0)] = pair.section(u':', 1);
    EXPECT_EQ(start, c.start) << c.offset;
    EXPECT_EQ(end, c.end) << c.offset;
    EXPECT_EQ(got["color"], c.color) << c.offset;
    EXPECT_EQ(got["font-weight"], c.weight) << c.offset;
    EXPECT_EQ(got["font-family"], "IPAGothic") << c.offset;
    EXPECT_EQ(got["font-size"], "20pt") << c.offset;
    EXPECT_EQ(got["font-style"], "normal") << c.offset;
  }
  int start = -1, end = -1;
  EXPECT_EQ(t->attributes(7, &start, &end), QString());  // past the last character
  EXPECT_EQ(start, 7);
  EXPECT_EQ(end, 7);
}

TEST_F(Edit, ProgrammaticSelectionScrollsIntoView) {
  std::string t;
  for (int i = 0; i < 300; ++i) t += "line " + std::to_string(i) + "\r\n";
  edit.setText(t);
  edit.setSelStart(edit.lineIndex(250));
  EXPECT_GT(edit.firstVisibleLine(), 200u);
  EXPECT_LE(edit.firstVisibleLine(), 250u);
  QRect r = edit.caretRect();
  EXPECT_GE(r.top(), 0);
  EXPECT_LE(r.bottom(), edit.viewport()->height());
  edit.scrollToLine(10);
  EXPECT_EQ(edit.firstVisibleLine(), 10u);
  EXPECT_EQ(edit.positionAt(QPoint(3, 3)), edit.lineIndex(10));

  // With redrawing suspended, a jump far ahead and back leaves the caret's line in view
  // with the text after it below.
  edit.beginUpdate();
  edit.setSelStart(edit.lineIndex(100) + 400);
  edit.setSelStart(edit.lineIndex(100));
  edit.endUpdate();
  EXPECT_EQ(edit.firstVisibleLine(), 100u);

  // When the text shrinks under the view, the view follows the scroll bar.
  key(Qt::Key_End, Qt::ControlModifier);
  edit.select(edit.lineIndex(20), t.size());
  edit.clearSelection();
  QScrollBar* v = edit.verticalScrollBar();
  EXPECT_EQ(v->value(), v->maximum());
  EXPECT_GT(edit.pointOfPosition(edit.textLength()).y(), edit.viewport()->height() / 2);
  EXPECT_GE(edit.caretRect().top(), 0);
  EXPECT_LE(edit.caretRect().bottom(), edit.viewport()->height());
}

// ---- Very long lines (minified HTML is one line) are laid out in pieces.

namespace {

// One long line of markup, Japanese text and spaces, then a short line.
std::string longLine(std::size_t bytes) {
  std::string t;
  for (int i = 0; t.size() < bytes; ++i)
    t += "<a href=\"p" + std::to_string(i) + ".html\">" + sj("日本語のテキスト") + "</a> ";
  return t;
}

std::vector<std::size_t> cutsOf(std::string_view line, bool wrap) {
  std::vector<std::size_t> cuts = richedit::pieceEnds(
      line, 0, line.size(), wrap ? richedit::kWrappedPieceLimit : richedit::kPieceLimit);
  cuts.pop_back();
  return cuts;
}

}  // namespace

struct LongLine : Edit {
  // Positions around the first cuts, in the middle and at both ends of line 0.
  std::vector<std::size_t> samples() {
    const richedit::RichTextModel& m = edit.model();
    std::string line(m.lineText(0));
    std::vector<std::size_t> cuts = cutsOf(line, edit.wordWrap());
    std::vector<std::size_t> s{0};
    for (std::size_t i = 0; i < std::min<std::size_t>(cuts.size(), 3); ++i)
      for (std::size_t p : {m.prevChar(cuts[i]), cuts[i], m.nextChar(cuts[i])}) s.push_back(p);
    s.push_back(m.snap(line.size() / 2));
    s.push_back(line.size());
    std::sort(s.begin(), s.end());
    s.erase(std::unique(s.begin(), s.end()), s.end());
    return s;
  }
  // Along the line positions go right, and with word wrap down a row now and then; a
  // click on the caret finds its position again.
  void expectConsistent(const char* what) {
    SCOPED_TRACE(what);
    std::vector<std::size_t> s = samples();
    // Measuring a piece above the view keeps the view where it is: measure first.
    for (std::size_t p : s) edit.pointOfPosition(p);
    QPoint prev = edit.pointOfPosition(s[0]);
    for (std::size_t i = 1; i < s.size(); ++i) {
      QPoint q = edit.pointOfPosition(s[i]);
      if (edit.wordWrap()) {
        EXPECT_TRUE(q.y() > prev.y() || (q.y() == prev.y() && q.x() > prev.x()))
            << s[i - 1] << " at " << prev.x() << "," << prev.y() << "; " << s[i] << " at " << q.x() << "," << q.y();
      } else {
        EXPECT_EQ(q.y(), prev.y()) << s[i];
        EXPECT_GT(q.x(), prev.x()) << s[i];
      }
      prev = q;
    }
    for (std::size_t p : s) {
      edit.setSelStart(p);
      QRect r = edit.caretRect();
      EXPECT_TRUE(edit.viewport()->rect().contains(r.center())) << p;
      EXPECT_EQ(edit.positionAt(QPoint(r.left(), r.center().y())), p);
    }
  }
  // Pixels of the highlight colour in the viewport, within rect.
  int highlighted(QRect rect) {
    QImage img = edit.viewport()->grab().toImage();
    QColor hl = edit.palette().color(edit.hasFocus() ? QPalette::Active : QPalette::Inactive,
                                     QPalette::Highlight);
    int n = 0;
    rect &= img.rect();
    for (int y = rect.top(); y <= rect.bottom(); ++y)
      for (int x = rect.left(); x <= rect.right(); ++x) n += img.pixelColor(x, y) == hl;
    return n;
  }
};

TEST_F(LongLine, PositionsHoldAcrossPiecesAndEdits) {
  for (bool wrap : {false, true}) {
    SCOPED_TRACE(wrap ? "wrap" : "no wrap");
    edit.setWordWrap(wrap);
    std::string line = longLine(20000);
    edit.setText(line + "\r\nnext");
    expectConsistent("loaded");

    // Typing in the middle moves the pieces after it along.
    std::size_t mid = edit.model().snap(line.size() / 3);
    edit.setSelStart(mid);
    type("abc");
    line.insert(mid, "abc");
    EXPECT_TRUE(text() == line + "\r\nnext");
    expectConsistent("typed");

    // A deletion over several pieces.
    edit.select(line.size() / 4, 5000);
    line.erase(edit.selStart(), edit.selLength());
    edit.clearSelection();
    EXPECT_TRUE(text() == line + "\r\nnext");
    expectConsistent("deleted");

    // A byte that forms no character on its own before kanji whose second bytes could
    // start one: the kanji after it divide into characters anew, across the cuts.
    std::string kanji;
    for (int i = 0; i < 3000; ++i) kanji += "\x88\x9F";
    edit.setText(std::string(100, 'x') + kanji + "\r\nnext");
    edit.setSelStart(100);
    edit.replaceSelection("\x88");
    EXPECT_TRUE(text() == std::string(100, 'x') + "\x88" + kanji + "\r\nnext");
    expectConsistent("lone byte");

    // A line break splits the line; both halves stay long.
    edit.setText(line);
    edit.setSelStart(edit.model().snap(line.size() / 2));
    key(Qt::Key_Return, Qt::NoModifier, "\r");
    EXPECT_EQ(edit.lineCount(), 2u);
    expectConsistent("split");

    // Cut back to an ordinary line.
    edit.select(100, line.size());
    edit.clearSelection();
    EXPECT_EQ(edit.lineLength(0), 100u);
    expectConsistent("shortened");
  }
}

TEST_F(LongLine, TextIsDrawnWhereItsPositionsAre) {
  // A red X far along a line of words, after several pieces.
  std::string before, after;
  for (int i = 0; before.size() < 9000; ++i) before += "word" + std::to_string(i) + " ";
  for (int i = 0; after.size() < 9000; ++i) after += "more" + std::to_string(i) + " ";
  const std::size_t at = before.size() + 1;
  for (bool wrap : {false, true}) {
    SCOPED_TRACE(wrap ? "wrap" : "no wrap");
    edit.setWordWrap(wrap);
    edit.setHideSelection(false);
    edit.loadRtf("{\\rtf1{\\colortbl;\\red255\\green0\\blue0;}" + before + "a\\cf1 X\\cf0 " + after + "}");
    ASSERT_EQ(edit.textLength(), before.size() + 2 + after.size());
    edit.setSelStart(at);
    QImage img = edit.viewport()->grab().toImage();
    QRect red;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x) {
        QColor c = img.pixelColor(x, y);
        if (c.red() > 200 && c.green() < 60 && c.blue() < 60) red |= QRect(x, y, 1, 1);
      }
    ASSERT_FALSE(red.isEmpty());
    QRect caret = edit.caretRect();
    EXPECT_GE(red.left(), caret.left() - 1);
    EXPECT_LE(red.right(), edit.pointOfPosition(at + 1).x() + 1);
    EXPECT_GE(red.top(), caret.top());
    EXPECT_LE(red.bottom(), caret.bottom());

    // A selection across a cut is highlighted on both sides of it.
    std::size_t cut = cutsOf(edit.model().lineText(0), edit.wordWrap())[6];
    edit.setSelStart(cut - 10);
    edit.select(cut - 10, 20);
    QPoint from = edit.pointOfPosition(cut - 10), mid = edit.pointOfPosition(cut),
           to = edit.pointOfPosition(cut + 10);
    int h = caret.height();
    ASSERT_TRUE(edit.viewport()->rect().contains(from) && edit.viewport()->rect().contains(to));
    int right = wrap ? edit.viewport()->width() : mid.x() - 1;
    EXPECT_GT(highlighted(QRect(from.x(), from.y(), right - from.x(), h)), 50);
    int left = wrap ? 0 : mid.x() + 1;
    EXPECT_GT(highlighted(QRect(left, mid.y(), to.x() - left, h)), 50);
  }
}

// Typing repaints only what changed: the result is what a full repaint shows.
TEST_F(LongLine, TypingRepaintsWhatChanged) {
  for (bool wrap : {false, true}) {
    SCOPED_TRACE(wrap ? "wrap" : "no wrap");
    edit.setWordWrap(wrap);
    std::string line = longLine(20000);
    edit.setText(line + "\r\nnext");
    std::size_t cut = cutsOf(line, wrap)[3];
    edit.setSelStart(cut - 40);
    // The caret's row from the bottom edge to the middle, so that typing does not scroll.
    QScrollBar* v = edit.verticalScrollBar();
    v->setValue(v->value() + edit.viewport()->height() / 2);
    edit.viewport()->grab();
    for (int i = 0; i < 70; ++i) key('X', Qt::NoModifier, "X");  // a row more, with wrap
    edit.viewport()->grab();
    edit.select(edit.caretPosition() - 1, 1);
    edit.replaceSelection("Y");  // the same rows, one letter other
    QImage typed = edit.viewport()->grab().toImage();
    // Another palette key makes the control paint every row afresh.
    QPalette p = edit.palette();
    p.setColor(QPalette::Window, p.color(QPalette::Window).darker(101));
    edit.setPalette(p);
    QImage fresh = edit.viewport()->grab().toImage();
    EXPECT_TRUE(typed == fresh);
  }
}

// The control keeps the layouts of a few pieces only: rows drawn after an edit, a
// recolouring, a composition or a scroll come from layouts made again, of lines typed
// into while not laid out among them, and show what a full repaint shows; positions
// found through such layouts hold.
TEST_F(LongLine, RowsFromLayoutsMadeAgainMatchAFullRepaint) {
  std::string text;
  for (int i = 0; i < 60; ++i) {
    if (i == 4) text += longLine(9000) + "\r\n";  // a line of pieces among the others
    text += "<p class=\"c" + std::to_string(i) + "\">" + sj("日本語の行") + std::to_string(i) + "</p>\r\n";
  }
  edit.clearFocus();
  auto fullRepaint = [&] {
    QPalette p = edit.palette();
    p.setColor(QPalette::Window, p.color(QPalette::Window).darker(101));
    edit.setPalette(p);
    return edit.viewport()->grab().toImage();
  };
  auto lineAt = [&](std::size_t k) { return edit.lineIndex(edit.firstVisibleLine() + k); };
  // Without the focus a selection is hidden: only the colour changes the row.
  auto recolour = [&](std::size_t from, std::size_t n, richedit::ColorRef c) {
    edit.select(from, n);
    edit.setSelColor(c);
  };
  const std::pair<const char*, std::function<void()>> steps[] = {
      {"typed into the top line", [&] { edit.setSelStart(lineAt(0) + 3); type("ab"); }},
      {"a line below recoloured", [&] { recolour(lineAt(6) + 1, 6, 0x0000FF); }},
      {"the line of pieces recoloured", [&] { recolour(lineAt(4) + 10, 30, 0x00FF00); }},
      {"a selection across the view", [&] {
         edit.setHideSelection(false);
         edit.select(lineAt(1) + 2, lineAt(8) - lineAt(1));
       }},
      {"a composition on the top line", [&] {
         edit.setSelStart(lineAt(0) + 5);
         ime(QString::fromUtf8("にほんご"));
       }},
      {"a composition on the first line", [&] {
         ime({});
         edit.setSelStart(edit.lineIndex(0) + 5);
         ime(QString::fromUtf8("にほんご"));
       }},
      {"scrolled by a line, the composition open", [&] { edit.scrollToLine(1); }},
      {"the composition committed", [&] { ime({}, QString::fromUtf8("日本語")); }},
      {"typed into the line of pieces", [&] { edit.setSelStart(lineAt(3) + 20); type("xyz"); }},
      {"scrolled back", [&] { edit.scrollToLine(0); }},
  };
  for (bool wrap : {false, true}) {
    edit.setWordWrap(wrap);
    edit.setHideSelection(true);
    edit.setText(text);
    edit.viewport()->grab();
    for (const auto& [what, step] : steps) {
      SCOPED_TRACE(std::string(wrap ? "wrap: " : "no wrap: ") + what);
      step();
      QImage drawn = edit.viewport()->grab().toImage();
      EXPECT_TRUE(drawn == fullRepaint());
      if (edit.composing()) continue;
      for (std::size_t k = 0; k < 9; ++k) {
        std::size_t pos = edit.model().snap(lineAt(k) + 7);
        EXPECT_EQ(edit.positionAt(at(pos)), pos) << "line " << k;
      }
    }
  }
}

TEST_F(LongLine, HomeAndEndWithWordWrapStopAtTheCuts) {
  edit.setWordWrap(true);
  std::string line = longLine(12000);
  edit.setText(line);
  std::size_t cut = cutsOf(line, edit.wordWrap())[2];
  // Where a piece begins, so does a row.
  edit.setSelStart(cut);
  key(Qt::Key_Home);
  EXPECT_EQ(edit.caretPosition(), cut);
  // End on the row before the cut stops at the cut, drawn at the end of that row.
  edit.setSelStart(edit.model().prevChar(cut));
  int row = edit.caretRect().top();
  key(Qt::Key_End);
  EXPECT_EQ(edit.caretPosition(), cut);
  EXPECT_EQ(edit.caretRect().top(), row);
  EXPECT_LT(edit.caretRect().top(), edit.pointOfPosition(cut).y());
  key(Qt::Key_Home);
  EXPECT_LT(edit.caretPosition(), cut);
  EXPECT_EQ(edit.caretRect().top(), row);
  // On the last row End goes to the end of the line.
  edit.setSelStart(line.size() - 3);
  key(Qt::Key_End);
  EXPECT_EQ(edit.caretPosition(), line.size());
}

TEST_F(LongLine, CompositionAndInputMethodQueries) {
  std::string line = longLine(30000);
  edit.setText(line);
  std::size_t at = edit.model().snap(20000);
  edit.setSelStart(at);
  int caretX = edit.caretRect().left();
  ime(QString::fromUtf8("あい"));
  EXPECT_GT(edit.caretRect().left(), caretX + 10);  // after the composition shown in place
  EXPECT_TRUE(text() == line);
  ime({}, QString::fromUtf8("あい"));
  line.insert(at, sj("あい"));
  EXPECT_TRUE(text() == line);
  EXPECT_EQ(edit.caretPosition(), at + 4);

  // The input method sees the text around the caret, not the whole line.
  QString around = edit.inputMethodQuery(Qt::ImSurroundingText).toString();
  int cursor = edit.inputMethodQuery(Qt::ImCursorPosition).toInt();
  EXPECT_LT(around.size(), 5000);
  EXPECT_EQ(around.mid(cursor - 2, 2), QString::fromUtf8("あい"));
  EXPECT_EQ(around.mid(cursor, 4), platform::toQString(line.substr(at + 4, 8)));
  EXPECT_EQ(edit.inputMethodQuery(Qt::ImAnchorPosition).toInt(), cursor);
}

// File drops belong to the window's drop target and the popup menu to the window: the
// control takes neither.
TEST_F(Edit, DropsAndContextMenusAreLeftToTheParent) {
  QWidget parent;
  parent.setContextMenuPolicy(Qt::CustomContextMenu);
  RichEdit child(&parent);
  child.setGeometry(10, 20, 200, 100);
  parent.resize(300, 200);
  parent.show();
  QApplication::processEvents();
  QPoint requested(-1, -1);
  QObject::connect(&parent, &QWidget::customContextMenuRequested, [&](QPoint p) { requested = p; });

  EXPECT_FALSE(child.acceptDrops());
  EXPECT_FALSE(child.viewport()->acceptDrops());
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile("/tmp/a.html")});
  ASSERT_TRUE(data.hasFormat("text/uri-list"));
  QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  enter.ignore();
  QApplication::sendEvent(child.viewport(), &enter);
  EXPECT_FALSE(enter.isAccepted());

  QPoint p(30, 40);
  QContextMenuEvent menu(QContextMenuEvent::Mouse, p, child.viewport()->mapToGlobal(p));
  QApplication::sendEvent(child.viewport(), &menu);
  EXPECT_EQ(requested, child.viewport()->mapTo(&parent, p));
}
