/*
 * Drives a real editor widget with synthesized key, mouse, input-method and clipboard events, then
 * checks the resulting bytes, the undo records and the undo state. Most tests load a text with
 * start(), send events, and compare text() and records() with the expected values before undoing
 * and redoing. Text in the editor is Shift_JIS, so positions and lengths count bytes, while events
 * and the clipboard carry QStrings. The beep counter and the clipboard outlive a single fixture,
 * so tests set or reset them before relying on them.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTextCharFormat>

#include <map>
#include <ostream>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "editor/qt/html_redit.h"
#include "platform/sjis_codec.h"

using editor::THtmlREdit;
using editor::TLastKey;
using editor::TUndoRecord;
using editor::TUndoState;
using editor::ukDeleted;
using editor::ukInserted;
using editor::ukReplaced;
using richedit::RichEdit;
using platform::sj;

namespace editor {
// Lets googletest print a record readably when a comparison fails. It is found by
// argument-dependent lookup, so it must stay in the namespace of TUndoRecord. A half-width kana
// inserted at 1 prints as ins(1,1,\xb1).
void PrintTo(const TUndoRecord& r, std::ostream* os) {
  // Indexed by Kind, so the order must follow the numeric values of the kinds.
  static const char* kinds[] = {"ins", "del", "rep"};
  *os << (r.Kind < 3 ? kinds[r.Kind] : "?") << "(" << r.Position << "," << r.Length << ",";
  // Unsigned, because where char is signed a byte such as 0xB1 would turn negative and print as
  // ffffffb1.
  for (unsigned char c : r.Text) {
    if (c >= 0x20 && c < 0x7F) *os << c;
    else *os << "\\x" << std::hex << int(c) << std::dec;
  }
  *os << ")";
}
}  // namespace editor

namespace {

// A global because countBeep receives no argument that could lead it to the fixture.
int beeps = 0;
void countBeep() { ++beeps; }

// Length is taken from the byte size, so an expected record cannot disagree with its own text:
// sj("漢字") gives 4, not 2.
TUndoRecord rec(std::uint8_t kind, std::int32_t pos, const std::string& text) {
  return {kind, pos, static_cast<std::int32_t>(text.size()), text};
}

// googletest builds a new fixture for each test, so undo records and settings do not leak between
// tests. Cases looped over inside one test do share the editor and must reset what they depend on.
struct Editor : ::testing::Test {
  THtmlREdit e;
  RichEdit::BeepHook oldBeep = nullptr;

  void SetUp() override {
    beeps = 0;
    // The hook is static and would outlast this fixture, so the old one is kept for TearDown to
    // put back.
    oldBeep = RichEdit::setBeepHook(&countBeep);
    e.setFont(QFont("IPAGothic", 11));
    e.resize(500, 300);
    e.show();
    e.activateWindow();
    e.setFocus();
    // Delivers the pending show, resize and focus events now, so that the widget has settled
    // before a test sends input or asks where a character stands.
    QApplication::processEvents();
  }
  void TearDown() override { RichEdit::setBeepHook(oldBeep); }

  // Sends only the press, with no release. sendEvent delivers synchronously, so the effect can be
  // checked as soon as this returns, and the event may live on the stack.
  void key(int qtKey, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, qtKey, mods, text);
    QApplication::sendEvent(&e, &press);
  }
  // Sends one press for each UTF-16 unit, so a character outside the basic plane would arrive as
  // two halves; such text goes through ime() or the clipboard instead. The key code is the
  // upper-case form because Qt numbers its letter keys that way.
  void type(const QString& s) {
    for (QChar c : s) key(c.toUpper().unicode(), Qt::NoModifier, QString(c));
  }
  // A null commit means that the event carries no commit string. An empty preedit without a
  // commit, as in ime({}), therefore cancels an open composition.
  void ime(const QString& preedit, const QString& commit = {},
           const QList<QInputMethodEvent::Attribute>& attrs = {}) {
    QInputMethodEvent ev(preedit, attrs);
    if (!commit.isNull()) ev.setCommitString(commit);
    QApplication::sendEvent(&e, &ev);
  }
  void click(std::size_t pos) {
    // The small offset moves the point off the character's edge and into it, so rounding does not
    // pick the neighbour.
    QPoint p = e.pointOfPosition(pos) + QPoint(1, 3);
    for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
      // The last button argument is the state after the event, so on release it must no longer
      // contain the left button.
      QMouseEvent ev(t, QPointF(p), e.viewport()->mapToGlobal(QPointF(p)), Qt::LeftButton,
                     t == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
      QApplication::sendEvent(e.viewport(), &ev);
    }
  }
  // A fresh editor state: text, selection, no records.
  void start(const std::string& text, std::size_t anchor, std::size_t caret) {
    e.setText(text);
    // Comes after setText, so that nothing from loading the text or from an earlier case stays in
    // the buffer.
    e.ClearUndo();
    // Set last because the positions refer to the new text. The anchor may lie behind the caret,
    // which makes a backward selection.
    e.setSelection(anchor, caret);
  }
  // Decodes the buffer from its start up to undoEnd(), not just up to the undo cursor, so records
  // that are undone but can still be redone are included.
  std::vector<TUndoRecord> records() const {
    std::vector<TUndoRecord> out;
    const editor::UndoBuffer& b = e.undoBuffer();
    for (std::size_t at = 0; at < b.undoEnd();) {
      out.push_back(b.recordAt(at));
      // Each record takes a fixed frame plus its text, so one holding 2 bytes moves the walk on by
      // kFrameBytes + 2.
      at += editor::UndoBuffer::kFrameBytes + static_cast<std::size_t>(out.back().Length);
    }
    return out;
  }
  std::string text() const { return std::string(e.text()); }
  // The state names say what is missing: NothingToRedo still leaves something to undo. Testing the
  // state first keeps the loop from running into the beep of an Undo with nothing left.
  void undoAll() {
    while (e.UndoState() == TUndoState::Both || e.UndoState() == TUndoState::NothingToRedo) e.Undo();
  }
  // The mirror of undoAll: NothingToUndo means that everything is undone and can be redone.
  void redoAll() {
    while (e.UndoState() == TUndoState::NothingToUndo || e.UndoState() == TUndoState::Both) e.Redo();
  }
};

}  // namespace

// Each key's records, and that undoing them restores the text in the given number of
// steps and redoing them makes the keyed text again.
TEST_F(Editor, KeysAreRecorded) {
  const std::string nA = sj("ンあ");  // 83 93 82 A0: the first trail byte could be a lead
  struct Case {
    const char* what;
    std::string text;
    std::size_t anchor, caret;
    int qtKey;
    Qt::KeyboardModifiers mods;
    QString keyText;
    std::string after;
    std::vector<TUndoRecord> records;
    // Counts Undo calls, not records. Typing over a selection writes a ukReplaced and a ukInserted
    // record, yet one call takes back both.
    int undoSteps;
    TLastKey lastKey;
  } cases[] = {
      {"type", "xy", 1, 1, 'A', {}, "a", "xay", {rec(ukInserted, 1, "a")}, 1, TLastKey::Other},
      {"type over a selection", "abcd", 1, 3, 'X', {}, "x", "axd",
       {rec(ukReplaced, 1, "bc"), rec(ukInserted, 1, "x")}, 1, TLastKey::Other},
      {"Enter", "ab", 1, 1, Qt::Key_Return, {}, "\r", "a\r\nb", {rec(ukInserted, 1, "\r\n")}, 1, TLastKey::Other},
      {"half-width kana", "ab", 1, 1, 0, {}, QString::fromUtf8("ｱ"), "a\xB1" "b",
       {rec(ukInserted, 1, "\xB1")}, 1, TLastKey::Other},
      {"Backspace after CR LF", "ab\r\ncd", 4, 4, Qt::Key_Backspace, {}, "\b", "abcd",
       {rec(ukDeleted, 2, "\r\n")}, 1, TLastKey::BackspaceRecorded},
      {"Delete before CR LF", "ab\r\ncd", 2, 2, Qt::Key_Delete, {}, {}, "abcd",
       {rec(ukDeleted, 2, "\r\n")}, 1, TLastKey::DeleteRecorded},
      {"Backspace after a double-byte character", nA, 4, 4, Qt::Key_Backspace, {}, "\b",
       sj("ン"), {rec(ukDeleted, 2, sj("あ"))}, 1, TLastKey::BackspaceRecorded},
      {"Backspace after a single byte", sj("ン") + "a", 3, 3, Qt::Key_Backspace, {}, "\b",
       sj("ン"), {rec(ukDeleted, 2, "a")}, 1, TLastKey::BackspaceRecorded},
      {"Delete of a double-byte character", "a" + nA, 1, 1, Qt::Key_Delete, {}, {},
       "a" + sj("あ"), {rec(ukDeleted, 1, sj("ン"))}, 1, TLastKey::DeleteRecorded},
      {"Backspace at the start", "ab", 0, 0, Qt::Key_Backspace, {}, "\b", "ab", {}, 0, TLastKey::OtherDelete},
      {"Delete at the end", "ab", 2, 2, Qt::Key_Delete, {}, {}, "ab", {}, 0, TLastKey::OtherDelete},
      {"Backspace over a selection", "abcd", 3, 1, Qt::Key_Backspace, {}, "\b", "ad",
       {rec(ukDeleted, 1, "bc")}, 1, TLastKey::OtherDelete},
      {"Delete over a selection", "abcd", 1, 3, Qt::Key_Delete, {}, {}, "ad",
       {rec(ukDeleted, 1, "bc")}, 1, TLastKey::OtherDelete},
      {"Ctrl+H deletes like Backspace", "ab", 2, 2, 'H', Qt::ControlModifier, "\b", "a",
       {rec(ukDeleted, 1, "b")}, 1, TLastKey::Other},
      {"Shift+Delete cuts once", "abcd", 1, 3, Qt::Key_Delete, Qt::ShiftModifier, {}, "ad",
       {rec(ukDeleted, 1, "bc")}, 1, TLastKey::OtherDelete},
      {"Ctrl+X", "abcd", 1, 3, 'X', Qt::ControlModifier, {}, "ad", {rec(ukDeleted, 1, "bc")}, 1, TLastKey::Other},
      {"Escape", "ab", 1, 1, Qt::Key_Escape, {}, QString(QChar(27)), "ab", {}, 0, TLastKey::Other},
      {"Insert", "ab", 1, 1, Qt::Key_Insert, {}, {}, "ab", {}, 0, TLastKey::OtherDelete},
      {"double-byte without composition", "ab", 1, 1, 0, {}, QString::fromUtf8("漢"),
       "a" + sj("漢") + "b", {rec(ukInserted, 1, sj("漢"))}, 1, TLastKey::OtherDelete},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    start(c.text, c.anchor, c.caret);
    // A Delete at the end first: it records nothing and leaves FLastKey 2.
    e.setSelStart(c.text.size());
    key(Qt::Key_Delete);
    // With OtherDelete as the known start, an expected Other, BackspaceRecorded or DeleteRecorded
    // can only come from the key under test.
    ASSERT_EQ(e.lastKey(), TLastKey::OtherDelete);
    // The preparatory Delete moved the caret to the end, so the selection of the case has to be
    // made again.
    e.setSelection(c.anchor, c.caret);
    key(c.qtKey, c.mods, c.keyText);
    EXPECT_EQ(text(), c.after);
    EXPECT_EQ(records(), c.records);
    EXPECT_EQ(e.lastKey(), c.lastKey);
    for (int i = 0; i < c.undoSteps; ++i) e.Undo();
    EXPECT_EQ(text(), c.text);
    // Relies on the order of the enumerators: None fits the cases without records, NothingToUndo
    // those whose records are all undone.
    EXPECT_LE(e.UndoState(), TUndoState::NothingToUndo);
    redoAll();
    EXPECT_EQ(text(), c.after);
  }
  // Deleting at either end of the text is a silent no-op, and the undo and redo calls above stop
  // before they run out of records.
  EXPECT_EQ(beeps, 0);
}

TEST_F(Editor, TypeUndoRedoKeepsTheCaret) {
  start("xy", 1, 1);
  type("a");
  key('Z', Qt::ControlModifier);
  EXPECT_EQ(text(), "xy");
  EXPECT_EQ(e.caretPosition(), 1u);
  key('Y', Qt::ControlModifier);
  EXPECT_EQ(text(), "xay");
  EXPECT_EQ(e.selStart(), 1u);  // before the character again
  EXPECT_EQ(e.selLength(), 0u);
  key(Qt::Key_Backspace, Qt::AltModifier, "\b");  // the other undo key
  EXPECT_EQ(text(), "xy");
  // Undo moves the cursor and leaves the bytes in place for a later redo, so the undone record is
  // still counted.
  EXPECT_EQ(records().size(), 1u);
}

TEST_F(Editor, NothingToUndoOrRedoBeeps) {
  struct Case {
    TUndoState state;
    bool undo;
  } cases[] = {{TUndoState::None, true}, {TUndoState::None, false},
               {TUndoState::NothingToUndo, true}, {TUndoState::NothingToRedo, false}};
  for (const Case& c : cases) {
    start("ab", 2, 2);
    // Typing one character reaches NothingToRedo, and undoing it reaches NothingToUndo; without
    // typing the state stays None.
    if (c.state != TUndoState::None) type("c");
    if (c.state == TUndoState::NothingToUndo) e.Undo();
    ASSERT_EQ(e.UndoState(), c.state);
    std::string before = text();
    // Reset after the preparation, so that the count of 1 belongs to the one call under test.
    beeps = 0;
    if (c.undo) e.Undo();
    else e.Redo();
    EXPECT_EQ(beeps, 1) << int(c.state) << c.undo;
    EXPECT_EQ(text(), before);
    EXPECT_EQ(e.UndoState(), c.state);
  }
}

TEST_F(Editor, TypingAfterTwoUndosDropsTheRedo) {
  start("", 0, 0);
  type("abc");
  e.Undo();
  e.Undo();
  // Typing made three records and two are undone, so the a can still be undone while b and c can
  // be redone.
  ASSERT_EQ(e.UndoState(), TUndoState::Both);
  type("x");
  EXPECT_EQ(text(), "ax");
  EXPECT_EQ(e.UndoState(), TUndoState::NothingToRedo);
  e.Redo();
  EXPECT_EQ(beeps, 1);
  // The x was recorded at the cursor behind the a, which discarded the records of b and c.
  EXPECT_EQ(records(), (std::vector<TUndoRecord>{rec(ukInserted, 0, "a"), rec(ukInserted, 1, "x")}));
}

TEST_F(Editor, EscapeLeavesTheLastChangeToUndo) {
  start("", 0, 0);
  type("ab");
  key(Qt::Key_Escape, Qt::NoModifier, QString(QChar(27)));
  // Each typed character has a record of its own and Escape adds none, so a single Undo takes back
  // just the b.
  e.Undo();
  EXPECT_EQ(text(), "a");
}

TEST_F(Editor, InsertKeyIsSwallowed) {
  QClipboard* cb = QGuiApplication::clipboard();
  cb->setText("clip");
  int keyDowns = 0;
  QObject::connect(&e, &RichEdit::keyDown, [&](int&, platform::ShiftState) { ++keyDowns; });
  // With b selected and text on the clipboard, a key press that worked as copy, cut or paste would
  // show in one of the checks below.
  start("abc", 1, 2);
  for (Qt::KeyboardModifiers m : {Qt::KeyboardModifiers(), Qt::KeyboardModifiers(Qt::ShiftModifier),
                                  Qt::KeyboardModifiers(Qt::ControlModifier)}) {
    key(Qt::Key_Insert, m);
    type("");
  }
  // The key is consumed before the keyDown signal, so listeners do not see it either.
  EXPECT_EQ(keyDowns, 0);
  EXPECT_EQ(text(), "abc");
  EXPECT_EQ(cb->text(), "clip");
  EXPECT_EQ(e.UndoState(), TUndoState::None);
  type("x");  // still insert mode: the selection is replaced, nothing overwritten
  EXPECT_EQ(text(), "axc");
  key(Qt::Key_Left);
  type("y");
  // The caret stood between a and x. Overwriting would have given ayc.
  EXPECT_EQ(text(), "ayxc");
}

TEST_F(Editor, ClipboardIsRecorded) {
  QClipboard* cb = QGuiApplication::clipboard();
  start("a" + sj("漢字") + "b", 1, 5);
  key('C', Qt::ControlModifier);
  EXPECT_EQ(cb->text(), QString::fromUtf8("漢字"));
  // Copying changes no text and so makes no record.
  EXPECT_EQ(e.UndoState(), TUndoState::None);
  key('X', Qt::ControlModifier);
  EXPECT_EQ(text(), "ab");
  e.setSelection(0, 1);
  key('V', Qt::ControlModifier);
  EXPECT_EQ(text(), sj("漢字") + "b");
  // The cut gives the first record. The paste over the selected a gives the other two, with the
  // replaced text before the inserted one.
  EXPECT_EQ(records(), (std::vector<TUndoRecord>{rec(ukDeleted, 1, sj("漢字")), rec(ukReplaced, 0, "a"),
                                                 rec(ukInserted, 0, sj("漢字"))}));
  cb->clear();
  // Pasting from an empty clipboard, and cutting or copying without a selection, must neither add
  // a record nor touch the clipboard.
  e.PasteFromClipboard();
  cb->setText("keep");
  e.setSelection(0, 0);
  e.CutToClipboard();
  e.CopyToClipboard();
  EXPECT_EQ(records().size(), 3u);
  EXPECT_EQ(cb->text(), "keep");

  // Line breaks travel as the desktop's and come back as CR LF.
  start("<p>\r\n" + sj("日本語") + "\r\n", 0, 13);
  key('C', Qt::ControlModifier);
  EXPECT_EQ(cb->text(), QString::fromUtf8("<p>\n日本語\n"));
  // 13 is the length in bytes: 3 for the tag, 2 for each of the two CR LF pairs and 6 for three
  // double-byte characters.
  e.setSelStart(13);
  key('V', Qt::ControlModifier);
  EXPECT_EQ(text(), "<p>\r\n" + sj("日本語") + "\r\n<p>\r\n" + sj("日本語") + "\r\n");
  EXPECT_EQ(records(), (std::vector<TUndoRecord>{rec(ukInserted, 13, "<p>\r\n" + sj("日本語") + "\r\n")}));
  EXPECT_EQ(beeps, 0);
}

TEST_F(Editor, PasteAtTheMaximumLengthRecordsWhatWentIn) {
  start("abc", 3, 3);
  // The limit counts bytes: abc uses 3 of the 6, so 3 remain for the paste.
  e.setMaxLength(6);
  QGuiApplication::clipboard()->setText(QString::fromUtf8("xy漢z"));
  e.PasteFromClipboard();
  EXPECT_EQ(text(), "abcxy");  // the double-byte character would not fit whole
  // After xy one byte is left and 漢 needs two. The paste ends there, so the z is dropped too,
  // although it would have fitted. The record holds what was inserted, not what the clipboard
  // held; otherwise undo would remove too much.
  EXPECT_EQ(records(), (std::vector<TUndoRecord>{rec(ukInserted, 3, "xy")}));
  type("q");
  EXPECT_EQ(text(), "abcxyq");
  // The text is full at 6 bytes, so this key and the paste after it must change nothing.
  type("r");
  e.PasteFromClipboard();
  EXPECT_EQ(text(), "abcxyq");
  EXPECT_EQ(records().size(), 2u);  // nothing went in, nothing is recorded
  undoAll();
  EXPECT_EQ(text(), "abc");
}

TEST_F(Editor, LongPastesSuspendRedrawing) {
  struct Case {
    // With colouring on, a change is suspended above 200 bytes, or at any of the tested lengths
    // when OnceUpdate is set. With colouring off, even 201 bytes are not.
    bool coloring, onceUpdate;
    std::size_t length;
    bool suspended;
  } cases[] = {{true, false, 200, false}, {true, false, 201, true}, {true, true, 3, true},
               {false, false, 201, false}};
  std::vector<bool> seen;
  // The signal fires while the change is under way, so this samples the suspension from the
  // inside. Checking after the call would only show that it had ended.
  QObject::connect(&e, &RichEdit::textChanged, [&] { seen.push_back(e.updatesSuspended()); });
  for (const Case& c : cases) {
    e.SetColoring(c.coloring);
    e.OnceUpdate = c.onceUpdate;
    start("", 0, 0);
    QGuiApplication::clipboard()->setText(QString(static_cast<qsizetype>(c.length), QLatin1Char('p')));
    // The paste, its undo and its redo: each change suspended, or none, and nothing after.
    for (int step = 0; step < 3; ++step) {
      // Drops what start() or the previous step reported, so that each step is judged alone.
      seen.clear();
      if (step == 0) key('V', Qt::ControlModifier);
      else if (step == 1) e.Undo();
      else e.Redo();
      ASSERT_EQ(text().size(), step == 1 ? 0 : c.length);
      // Without this the comparison below would hold trivially for a step that sent no signal,
      // because two empty vectors are equal.
      ASSERT_FALSE(seen.empty());
      EXPECT_EQ(seen, std::vector<bool>(seen.size(), c.suspended))
          << "step " << step << ", " << c.length << " bytes, OnceUpdate " << c.onceUpdate;
      EXPECT_FALSE(e.updatesSuspended());
    }
  }
}

TEST_F(Editor, ANewEditorTakesAMegabyteAndHasNothingToUndo) {
  // A separate editor, so that the values seen are those of the constructor and not of SetUp.
  THtmlREdit fresh;
  EXPECT_EQ(fresh.maxLength(), 1048576u);
  EXPECT_EQ(fresh.UndoState(), TUndoState::None);
  EXPECT_EQ(fresh.undoBuffer().bytes().size(), 0u);
  EXPECT_NE(fresh.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  EXPECT_NE(fresh.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
}

// The replacement other commands make: the selection recorded, then the insertion, so
// that undoing both gives the text back; coloured as asked; the caret where asked.
TEST_F(Editor, RecordedReplacementUndoesToTheExactText) {
  // The tag is 12 bytes long, so a caretAfter of 12 in the cases means directly behind it.
  const std::string tag = "<a href=\"u\">";
  struct Case {
    bool onceUpdate, coloured;
    // anchor and caret are positions in the original text, whereas caretAfter counts from the
    // start of the inserted tag.
    std::size_t anchor, caret, caretAfter;
    bool tagColoured;
  } cases[] = {
      {true, false, 1, 4, 1, true},    // OnceUpdate colours it
      {false, false, 1, 4, 3, false},  // plain otherwise
      {false, true, 1, 4, 0, true},    // unless asked for colour
      {false, false, 2, 2, 12, false}, // no selection: one record
  };
  for (const Case& c : cases) {
    e.OnceUpdate = c.onceUpdate;
    start("x<b>y", c.anchor, c.caret);
    const std::string before = text();
    // Needs anchor <= caret, which all cases keep. In x<b>y, 1 to 4 selects the 3 bytes <b>.
    const std::string selected = before.substr(c.anchor, c.caret - c.anchor);
    e.ReplaceRecorded(tag, c.caretAfter, c.coloured);
    const std::string after = before.substr(0, c.anchor) + tag + before.substr(c.caret);
    ASSERT_EQ(text(), after);
    std::vector<TUndoRecord> want;
    // An empty selection must leave no ukReplaced record, so the last case expects the insertion
    // alone.
    if (!selected.empty()) want.push_back(rec(ukReplaced, static_cast<std::int32_t>(c.anchor), selected));
    want.push_back(rec(ukInserted, static_cast<std::int32_t>(c.anchor), tag));
    EXPECT_EQ(records(), want);
    EXPECT_EQ(e.selStart(), c.anchor + c.caretAfter);
    EXPECT_EQ(e.selLength(), 0u);
    // Looks at the byte after the opening bracket, which lies inside the tag, and compares its
    // colour with TagColor.
    EXPECT_EQ(e.model().style(e.model().styleAt(c.anchor + 1)).color == e.TagColor, c.tagColoured)
        << "OnceUpdate " << c.onceUpdate << ", coloured " << c.coloured;
    undoAll();
    EXPECT_EQ(text(), before);
    redoAll();
    EXPECT_EQ(text(), after);
  }
}

// Redrawing comes back however the change between ends.
TEST_F(Editor, ABulkEditResumesRedrawingWhenItsChangeFails) {
  // Colouring has to be on, since without it a change is not suspended at all.
  e.SetColoring(true);
  for (bool always : {false, true}) {
    // Three bytes are too few to suspend redrawing by length, so each pass uses one of the two
    // other causes: first OnceUpdate, then the always argument.
    e.OnceUpdate = !always;
    try {
      THtmlREdit::BulkEdit bulk(e, 3, always);
      EXPECT_TRUE(e.updatesSuspended());
      // Leaving the block by an exception still destroys bulk, and its destructor is what resumes
      // redrawing.
      throw std::runtime_error("failed half way");
    } catch (const std::runtime_error&) {
    }
    EXPECT_FALSE(e.updatesSuspended()) << always;
  }
  e.OnceUpdate = false;
  {
    // With neither cause set, a short change is not suspended, and the end of its scope must leave
    // that as it is.
    THtmlREdit::BulkEdit shortChange(e, 3);
    EXPECT_FALSE(e.updatesSuspended());
  }
  EXPECT_FALSE(e.updatesSuspended());
}

// Input-method event sequences: what each records, and that undoing the records in the
// given number of steps gives back the text and redoing them the composed text.
TEST_F(Editor, CompositionsAreRecorded) {
  struct Ime {
    const char* preedit;
    const char* commit;  // nullptr: none
  };
  using Then = void (*)(THtmlREdit&);
  struct Case {
    const char* what;
    std::string text;
    std::size_t anchor, caret;
    std::vector<Ime> events;
    // Runs after the last event, when a composition may still be open, to end it by something
    // other than the input method.
    Then then;
    std::string after;
    std::vector<TUndoRecord> records;
    // Composing over a selection records a deletion and an insertion that are undone separately,
    // so it takes two steps where typing over a selection takes one.
    int undoSteps;
  } cases[] = {
      {"preedit updates, then the commit", "ab", 1, 1,
       {{"か", nullptr}, {"かん", nullptr}, {"感", nullptr}, {"", "感じ"}}, nullptr,
       "a" + sj("感じ") + "b", {rec(ukInserted, 1, sj("感じ"))}, 1},
      {"a commit without preedit", "ab", 1, 1, {{"", "あ"}}, nullptr, "a" + sj("あ") + "b",
       {rec(ukInserted, 1, sj("あ"))}, 1},
      {"one byte", "ab", 1, 1, {{"ｱ", nullptr}, {"", "ｱ"}}, nullptr, "a\xB1" "b",
       {rec(ukInserted, 1, "\xB1")}, 1},
      {"commit replacing a selection", "ab" + sj("漢") + "cd", 4, 2,
       {{"かん", nullptr}, {"感", nullptr}, {"", "感じ"}}, nullptr, "ab" + sj("感じ") + "cd",
       {rec(ukDeleted, 2, sj("漢")), rec(ukInserted, 2, sj("感じ"))}, 2},
      {"commit without preedit replacing a selection", "abcd", 1, 3, {{"", "x"}}, nullptr, "axd",
       {rec(ukDeleted, 1, "bc"), rec(ukInserted, 1, "x")}, 2},
      {"parts committed while composing goes on", "ab", 1, 1,
       {{"か", nullptr}, {"き", "漢"}, {"", "木"}}, nullptr, "a" + sj("漢木") + "b",
       {rec(ukInserted, 1, sj("漢木"))}, 1},
      {"cancelled", "ab", 1, 1, {{"か", nullptr}, {"", nullptr}}, nullptr, "ab", {}, 0},
      {"cancelled over a selection", "abcd", 1, 3, {{"か", nullptr}, {"", nullptr}}, nullptr, "ad",
       {rec(ukDeleted, 1, "bc")}, 1},
      {"ended by moving the caret", "ab", 1, 1, {{"き", "漢"}},
       [](THtmlREdit& e) { e.setSelStart(0); }, "a" + sj("漢") + "b",
       {rec(ukInserted, 1, sj("漢"))}, 1},
      {"ended by a recorded replacement", "ab", 1, 1, {{"き", "漢"}},
       [](THtmlREdit& e) {
         // The committed 漢 fills bytes 1 and 2, so the start read here is 3, as in the second
         // expected record. It must be read before the insertion moves the caret.
         std::size_t p = e.selStart();
         e.TakeSelection();
         e.InsertText("<b>");
         e.RecordInsertion(p, "<b>");
       },
       "a" + sj("漢") + "<b>b", {rec(ukInserted, 1, sj("漢")), rec(ukInserted, 3, "<b>")}, 2},
      {"ended by a recolouring", "abcd", 1, 3, {{"き", "漢"}},
       [](THtmlREdit& e) { e.SetColoredText(std::string(e.text())); }, "a" + sj("漢") + "d",
       {rec(ukDeleted, 1, "bc"), rec(ukInserted, 1, sj("漢"))}, 2},
      {"ended by emptying the undo buffer", "abcd", 1, 3, {{"き", "漢"}},
       [](THtmlREdit& e) { e.ClearUndo(); }, "a" + sj("漢") + "d", {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    start(c.text, c.anchor, c.caret);
    for (const Ime& ev : c.events) {
      EXPECT_EQ(e.UndoState(), TUndoState::None);  // nothing is recorded before the composition ends
      // A nullptr becomes a null QString, which ime() takes as no commit at all.
      ime(QString::fromUtf8(ev.preedit), ev.commit ? QString::fromUtf8(ev.commit) : QString());
    }
    if (c.then) c.then(e);
    EXPECT_FALSE(e.composing());
    EXPECT_EQ(text(), c.after);
    EXPECT_EQ(records(), c.records);
    for (int i = 0; i < c.undoSteps; ++i) e.Undo();
    // Cases without an undo step keep their result. After ClearUndo the replaced bc is gone for
    // good, because the composition left no record to bring it back.
    EXPECT_EQ(text(), c.undoSteps > 0 ? c.text : c.after);
    EXPECT_LE(e.UndoState(), TUndoState::NothingToUndo);
    redoAll();
    EXPECT_EQ(text(), c.after);
  }
  EXPECT_EQ(beeps, 0);
}

// However a character without a Shift_JIS form arrives, it becomes one substitute, the
// control beeps once, and the record holds the substitute.
TEST_F(Editor, CharactersWithoutAShiftJisFormBecomeOneSubstitute) {
  const std::string sub(RichEdit::kSubstitute);
  struct Case {
    const char* what;
    // Takes the fixture as its argument because a plain function pointer can capture nothing.
    void (*input)(Editor&);
    std::string after;
  } cases[] = {
      {"typed", [](Editor& t) { t.key(0, Qt::NoModifier, QString::fromUtf8("é")); }, "a" + sub + "b"},
      {"composed", [](Editor& t) { t.ime({}, QString::fromUtf8("x😀y")); }, "ax" + sub + "yb"},
      {"pasted", [](Editor& t) {
         // The emoji is two UTF-16 units but must give one substitute, not two, and the line feed
         // must become CR LF.
         QGuiApplication::clipboard()->setText(QString::fromUtf8("😀\n€"));
         t.key('V', Qt::ControlModifier);
       }, "a" + sub + "\r\n" + sub + "b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    start("ab", 1, 1);
    beeps = 0;
    c.input(*this);
    EXPECT_EQ(text(), c.after);
    // The pasted text has two characters without a form, so the beep is counted for each input and
    // not for each character.
    EXPECT_EQ(beeps, 1);
    EXPECT_TRUE(platform::isValidSjis(text()));
    // Cutting the surrounding a and b off the expected text leaves exactly what was inserted at 1.
    EXPECT_EQ(records(), (std::vector<TUndoRecord>{rec(ukInserted, 1, c.after.substr(1, c.after.size() - 2))}));
  }
}

// Stray bytes of a file can pair up with an edit next to them; undo and redo still give
// back the exact bytes.
TEST_F(Editor, UndoAndRedoKeepStrayBytesExact) {
  // 0x81 is a lead byte, and the letters a and b are valid trail bytes. Typing a behind it, or
  // removing the space before b, therefore makes one double-byte character out of two unrelated
  // bytes, and undo has to split it again.
  struct Case {
    const char* what;
    std::string text;
    std::size_t caret;
    int qtKey;
    QString keyText;
  } cases[] = {
      {"a trail typed after a lone lead byte", "x\x81", 2, 'A', "a"},
      {"deleting what parted a lead byte from a trail", "\x81 b", 1, Qt::Key_Delete, {}},
      {"backspacing what parted a lead byte from a trail", "\x81 b", 2, Qt::Key_Backspace, "\b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    start(c.text, c.caret, c.caret);
    key(c.qtKey, Qt::NoModifier, c.keyText);
    const std::string after = text();
    // Guards against an edit that did nothing, for which the undo checks would prove nothing.
    ASSERT_NE(after, c.text);
    e.Undo();
    EXPECT_EQ(text(), c.text);
    e.Redo();
    EXPECT_EQ(text(), after);
    // A second undo shows that the redo left the record usable and did not alter its bytes.
    e.Undo();
    EXPECT_EQ(text(), c.text);
  }
}

TEST_F(Editor, ClickDuringACompositionEndsItFirst) {
  start("abcdef", 1, 1);
  ime({}, QString::fromUtf8("あ"));  // a finished composition
  ime(QString::fromUtf8("い"));      // and an open one
  // The click arrives while い is still only preedit text, so the editor has to end the composition
  // before it places the caret.
  click(6);
  EXPECT_FALSE(e.composing());
  std::size_t at = e.caretPosition();
  // あ ends at byte 3. A caret beyond it means that inserting う at this position into the expected
  // string leaves the earlier bytes alone.
  ASSERT_GT(at, 3u);
  ime({}, QString::fromUtf8("う"));
  std::string want = "a" + sj("あ") + "bcdef";
  EXPECT_EQ(text(), want.insert(at, sj("う")));
  // The records are those of あ and う. The unfinished い is in neither the text nor the buffer.
  EXPECT_EQ(records().size(), 2u);
  undoAll();
  EXPECT_EQ(text(), "abcdef");
}

TEST_F(Editor, ImeColoursPaintTheClauseBeingConverted) {
  richedit::CompositionColors before = e.compositionColors();
  e.SetImeColors(0x00FFFF, 0x00FF00);  // yellow on green
  richedit::CompositionColors after = e.compositionColors();
  // The first argument becomes the text colour of entry 1 and the second its background; the loop
  // below checks that the other three entries stay as they were.
  EXPECT_EQ(after[1].text, 0x00FFFFu);
  EXPECT_EQ(after[1].background, 0x00FF00u);
  EXPECT_EQ(after[1].effects, 0u);
  for (int i : {0, 2, 3}) {
    EXPECT_EQ(after[i].text, before[i].text);
    EXPECT_EQ(after[i].background, before[i].background);
    EXPECT_EQ(after[i].effects, before[i].effects);
  }
  start("ab", 2, 2);
  QTextCharFormat f;
  f.setBackground(Qt::blue);
  // The format covers all three characters. Its blue background marks the clause for the editor,
  // so the green counted below has to come from the colours set above.
  ime(QString::fromUtf8("変換中"), {}, {{QInputMethodEvent::TextFormat, 0, 3, f}});
  QImage img = e.viewport()->grab().toImage();
  int green = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) green += img.pixelColor(x, y) == QColor(0, 255, 0);
  // A loose bound, so that the test does not depend on the exact size of the glyphs.
  EXPECT_GT(green, 100);
  // Cancels the composition, so that the editor is not left with one open.
  ime({});
}

TEST_F(Editor, UndoBufferSizeIsClamped) {
  e.SetUndoBufferSize(2000);
  // The requested 2000 is cut to 1024, and the capacity must then be at least 1024 times that
  // number.
  EXPECT_EQ(e.undoBuffer().bufferSize(), 1024);
  EXPECT_GE(e.undoBuffer().capacity(), 1024u * 1024u);
}

// Long random editing, with the keys, the clipboard, the input method and recorded
// replacements mixed, on a clean text and on one with stray bytes: undoing everything
// gives back the first text byte for byte and redoing everything the last, and every
// undo or redo on the way gives back the text that stood at that point of the records.
TEST_F(Editor, RandomEditingUndoesToTheStartAndRedoesToTheEnd) {
  // Mixes markup characters that affect colouring, one- and two-byte characters, both kinds of
  // line break, and an emoji that has no Shift_JIS form.
  const std::vector<QString> pieces = {
      "a", "<", ">", "=", "\"", " ", QString::fromUtf8("漢字"), QString::fromUtf8("ｶﾅ"),
      "\n", "\r\n", "&amp;", QString::fromUtf8("ン"), QString::fromUtf8("😀"), "<p class=\"x\">"};
  QClipboard* cb = QGuiApplication::clipboard();
  for (unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    // n must not be zero, so callers pass len + 1 or check len first. The result runs from 0 to n
    // - 1.
    auto pick = [&](std::size_t n) { return static_cast<std::size_t>(rng() % n); };
    auto randomText = [&] {
      QString s;
      for (std::size_t i = 0, n = 1 + pick(4); i < n; ++i) s += pieces[pick(pieces.size())];
      return s;
    };
    // Seeds 3 and 6 run without colouring and even seeds with OnceUpdate, so seeds 1 to 6 cover
    // all four combinations on the clean text. Seeds 7 and 8 use the stray bytes.
    e.SetColoring(seed % 3 != 0);
    e.OnceUpdate = seed % 2 == 0;
    const bool stray = seed > 6;  // lone lead bytes and an unmapped byte, as a file may hold
    const std::string original = stray ? "\x81<p>\x81 a\xFF\r\nb" + sj("ンあ") + "\x9F"
                                       : "<html>\r\n" + sj("本文ンあ") + "\r\n</html>";
    start(original, 0, 0);
    // The text at each undo cursor, noted after every step that left no composition open.
    std::map<std::size_t, std::string> at;
    at[0] = original;
    for (int step = 0; step < 500; ++step) {
      std::size_t len = e.textLength();
      // Kept from before the step, so that new records can be told from a mere move of the cursor.
      const std::string recordsBefore(e.undoBuffer().bytes());
      const std::size_t cursorBefore = e.undoBuffer().cursor();
      switch (pick(18)) {
        case 0: case 1: case 2: {
          QChar c(u"ab< =\"x"[pick(7)]);
          key(c.toUpper().unicode(), Qt::NoModifier, QString(c));
          break;
        }
        case 3: key(Qt::Key_Return, Qt::NoModifier, "\r"); break;
        case 4: key(Qt::Key_Backspace, Qt::NoModifier, "\b"); break;
        case 5: key(Qt::Key_Delete); break;
        // The two ends are drawn independently, so the selection may run backwards, be empty, or
        // fall between the bytes of a double-byte character.
        case 6: e.setSelection(pick(len + 1), pick(len + 1)); break;
        case 7: e.setSelStart(pick(len + 1)); break;
        case 8:
          cb->setText(randomText());
          if (pick(2)) key('V', Qt::ControlModifier);
          else e.PasteFromClipboard();
          break;
        case 9:
          if (pick(2)) key('X', Qt::ControlModifier);
          else key(Qt::Key_Delete, Qt::ShiftModifier);
          break;
        case 10: case 11: {  // composing, finished or left open for the next step
          for (std::size_t i = 0, n = pick(3); i < n; ++i) ime(randomText());
          // A 3 sends nothing more, so a preedit from the loop above stays open and the next step
          // has to cope with it.
          std::size_t end = pick(4);
          if (end == 0) ime({}, randomText());
          else if (end == 1) ime({});
          else if (end == 2) ime(randomText(), randomText());  // part committed, still open
          break;
        }
        case 12: {
          std::size_t p = e.selStart();
          // Converted before it is inserted, so that the recorded bytes are the very ones handed
          // to InsertText.
          std::string t = RichEdit::fromUserText(randomText());
          e.TakeSelection();
          e.InsertText(t);
          e.RecordInsertion(p, t);
          break;
        }
        case 13:
          if (pick(2)) key('Z', Qt::ControlModifier);
          else e.Undo();
          break;
        case 14: e.Redo(); break;
        case 15: key(0, Qt::NoModifier, QString::fromUtf8(pick(2) ? "あ" : "ｱ")); break;
        case 16: if (len > 0) click(pick(len)); break;
        // Passes a copy, because the text being replaced is also the source. Recolouring the same
        // text must add no record of its own, though it ends an open composition.
        case 17: e.SetColoredText(std::string(e.text())); break;
      }
      // New records make the old ones after the cursor dead.
      if (e.undoBuffer().bytes() != recordsBefore) at.erase(at.upper_bound(cursorBefore), at.end());
      // While a composition is open its text has no record yet, so the cursor would not identify
      // the text.
      if (!e.composing()) at[e.undoBuffer().cursor()] = text();
    }
    // Ends whatever composition the last step left open, so that the typed z gets a record of its
    // own.
    ime({});
    type("z");  // the last change is recorded: nothing beyond it to redo
    ASSERT_EQ(e.UndoState(), TUndoState::NothingToRedo);
    at[e.undoBuffer().cursor()] = text();
    const std::string final = text();
    // Editing a clean text must never leave half a character behind. The stray text is invalid
    // from the start, so the check does not apply to it.
    if (!stray) ASSERT_TRUE(platform::isValidSjis(final));
    while (e.UndoState() == TUndoState::Both || e.UndoState() == TUndoState::NothingToRedo) {
      e.Undo();
      auto it = at.find(e.undoBuffer().cursor());
      // Some cursors have no entry, for example the one between the deletion and the insertion of
      // a composition over a selection, because a step notes only the text at its end.
      if (it != at.end()) ASSERT_EQ(text(), it->second) << "undo to " << it->first;
    }
    ASSERT_EQ(text(), original);
    while (e.UndoState() == TUndoState::NothingToUndo || e.UndoState() == TUndoState::Both) {
      e.Redo();
      auto it = at.find(e.undoBuffer().cursor());
      if (it != at.end()) ASSERT_EQ(text(), it->second) << "redo to " << it->first;
    }
    // Redo has passed through every remaining record, so even if few cursors were noted, the end
    // result is compared byte for byte.
    ASSERT_EQ(text(), final);
  }
}
