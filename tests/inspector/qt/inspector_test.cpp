/*
 * Drives the inspector as a user would, in a real window with an editor beside it: open() puts a
 * marked text into the editor and asks for a refresh, clicks and keys go to the grid and its row
 * editors, and the editor's text and undo records are checked afterwards. A value travels from the
 * tag to a grid cell and a row editor, and back into the document on Enter, on leaving the row or,
 * with OptReWrite 1, at each keystroke. The host supplies the current editor and the options.
 * Colour and file dialogs are answered from a script.
 */
#include "inspector/qt/inspector.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleInterface>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

#include <functional>

#include "editor/qt/html_redit.h"
#include "editor/undo_buffer.h"
#include "inspector/attribute_values.h"
#include "platform/qt/modal.h"
#include "platform/qt/sjis_qt.h"
#include "platform/sjis_codec.h"

using editor::THtmlREdit;
using editor::TUndoState;
using inspector::Inspector;
using inspector::RowStyle;
using platform::sj;

namespace {

std::string utf8(const QString& s) { return s.toStdString(); }
QString q(const char* utf8) { return QString::fromUtf8(utf8); }

struct Host : inspector::InspectorHost {
  THtmlREdit* editor = nullptr;
  inspector::InspectorOptions options;
  std::vector<QObject*> cutCopy;
  THtmlREdit* currentEditor() override { return editor; }
  void UpdateCutCopy(QObject* control) override { cutCopy.push_back(control); }
  inspector::InspectorOptions inspectorOptions() override { return options; }
};

tags::TTagOpt col(const char* name, std::uint8_t kind, std::int32_t quote = tags::oqQuoted,
                  const char* list = "") {
  return {name, kind, quote, platform::utf8ToSjis(std::string(name) + "のヒント"), list};
}

// Name and Hint are converted to Shift-JIS, as the tag set holds them. The hint is the name with
// です added, which the test of the header's tooltip expects.
tags::TTag tagOf(const char* name, const char* elem, std::vector<tags::TTagOpt> cols,
                 const char* helpNo = "", std::int32_t show = tags::tsShown) {
  tags::TTag t;
  t.Name = platform::utf8ToSjis(name);
  t.ElemName = elem;
  t.Define = std::string("<") + elem + ">";
  t.Hint = platform::utf8ToSjis(std::string(name) + "です");
  t.HelpNo = helpNo;
  t.Show = show;
  t.ColCount = static_cast<int>(cols.size());
  for (std::size_t i = 0; i < cols.size(); ++i) t.Cols[i] = cols[i];
  return t;
}

class InspectorTest : public ::testing::Test {
 public:
  // The inspector refers to the tag set and the host to the end: closing the window, last,
  // takes the focus from a row editor, which writes the row.
  tags::LiveTagSet set;
  Host host;
  QWidget window;
  QWidget* panel = new QWidget(&window);
  THtmlREdit* edit = new THtmlREdit(&window);
  // The inspector gets both flags in its constructor and follows later changes to them: open()
  // raises request and the refresh lowers it, and exitRewrite decides whether leaving a row writes
  // it.
  bool request = false, exitRewrite = true;
  Inspector* ins = nullptr;

  void SetUp() override {
    tags::TTagSet& s = set.get();
    s.PageCount = 2;
    s.TagPages[0].Count = 4;
    s.TagPages[0].Tags[0] =
        tagOf("表のセル", "TD",
              {col("NOWRAP", tags::okNoValue), col("ALIGN", tags::okList, tags::oqQuoted, "left|center|right"),
               col("BGCOLOR", tags::okColor), col("WIDTH", tags::okText, tags::oqBare)},
              "120");
    s.TagPages[0].Tags[1] = tagOf("リンク", "A", {col("HREF", tags::okUrl), col("TARGET", tags::okList)});
    s.TagPages[0].Tags[2] = tagOf("画像", "IMG", {col("SRC", tags::okUrl), col("ALT", tags::okText)},
                                  "x1", tags::tsHidden);
    s.TagPages[0].Tags[3] = tagOf("改行", "BR", {});
    s.TagPages[1].Count = 1;
    // A second definition of the same element, in lower case and on a later page, so that a lookup
    // has two candidates and must take the first.
    s.TagPages[1].Tags[0] = tagOf("二番目", "td", {col("CLASS", tags::okText)});

    window.resize(700, 480);
    panel->setGeometry(0, 0, 164, 470);
    edit->setGeometry(170, 0, 520, 470);
    // Its folder, /web/site/, is where the file chooser opens and what relative URLs are counted
    // from.
    edit->FileName = "/web/site/index.html";
    host.editor = edit;
    ins = new Inspector(panel, set, host, request, exitRewrite);
    ins->createRows();
    window.show();
    // Only the active window can hold the application's focus widget, which the keys are sent to
    // and several tests ask for.
    window.activateWindow();
    QApplication::processEvents();
  }

  // The text with "^" at the caret, in the editor, then the refresh as a key or a
  // click asks for it.
  void open(const char* marked) {
    // Converted first, so that the caret is a byte offset into the Shift-JIS text, as the editor
    // counts. The text must have a "^": without one, erase would throw.
    std::string text = platform::utf8ToSjis(marked);
    std::size_t caret = text.find('^');
    text.erase(caret, 1);
    edit->setText(text);
    // Filling the editor must not count as an edit, because tests compare records() and modified()
    // with what the inspector alone did.
    edit->ClearUndo();
    edit->setModified(false);
    edit->setFocus();
    edit->setSelStart(caret);
    request = true;
    ins->showTagAt(edit);
  }
  std::string text() const { return std::string(edit->text()); }
  QComboBox* row(int r) const { return ins->RowEditors[r]; }
  QString cell(int r, int c) const {
    QTableWidgetItem* item = ins->ProperSg->item(r, c);
    return item ? item->text() : QString();
  }
  // A click on a value cell, as the user makes it: the grid takes the focus first.
  void clickCell(int r) {
    ins->ProperSg->setFocus(Qt::MouseFocusReason);
    const QPointF p = ins->ProperSg->visualItemRect(ins->ProperSg->item(r, 1)).center();
    for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
      // A release reports no button as held, since Qt gives the state after the event.
      QMouseEvent e(t, p, ins->ProperSg->viewport()->mapToGlobal(p), Qt::LeftButton,
                    t == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
      QApplication::sendEvent(ins->ProperSg->viewport(), &e);
    }
    QApplication::processEvents();
  }
  void key(int qtKey, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = {}) {
    // Goes to whatever has the focus at that moment, so after an arrow key the next key reaches
    // the row it moved to. Something must hold the focus.
    QKeyEvent press(QEvent::KeyPress, qtKey, mods, text);
    QApplication::sendEvent(QApplication::focusWidget(), &press);
  }
  void type(const QString& s) {
    // Qt's key codes for letters and digits are the upper-case character codes: x is sent as
    // Key_X, 88, with the text x.
    for (QChar c : s) key(c.toUpper().unicode(), Qt::NoModifier, QString(c));
  }
  // The row's whole text replaced by typing, then Enter.
  void enter(int r, const QString& value) {
    clickCell(r);
    row(r)->lineEdit()->selectAll();
    type(value);
    key(Qt::Key_Return);
  }
  // Steps from frame to frame by the fixed frame size plus the text length. One rewrite of a tag
  // counts as two, the replaced text and its insertion.
  int records() const {
    int n = 0;
    const editor::UndoBuffer& b = edit->undoBuffer();
    for (std::size_t at = 0; at < b.undoEnd(); ++n)
      at += editor::UndoBuffer::kFrameBytes + static_cast<std::size_t>(b.recordAt(at).Length);
    return n;
  }
  // Gives -1 when no row editor is on show. isHidden() looks at the row's own state, so the answer
  // does not hang on whether the window is on screen.
  int visibleRow() const {
    int shown = -1;
    for (int r = 0; r < inspector::kMaxAttributes; ++r)
      if (!row(r)->isHidden()) {
        EXPECT_EQ(shown, -1) << "two rows on show";
        EXPECT_FALSE(ins->RowPanels[r]->isHidden());
        shown = r;
      }
    return shown;
  }
};

// Rows are 18 pixels apart but 20 high, so neighbours overlap by two: row 2 starts at 26 + 36 =
// 62. The name panel ends at 5 + 79 = 84, two pixels past the editor's left edge at 82.
TEST_F(InspectorTest, TheRowsAreMadeOnceLaidOverTheGridRows) {
  for (int r = 0; r < inspector::kMaxAttributes; ++r) {
    SCOPED_TRACE(r);
    EXPECT_EQ(ins->RowPanels[r]->geometry(), QRect(5, 26 + r * 18, 79, 20));
    EXPECT_EQ(row(r)->geometry(), QRect(82, 26 + r * 18, 77, 20));
    EXPECT_EQ(row(r)->property("Tag").toInt(), r);
    EXPECT_TRUE(row(r)->isHidden());
  }
  EXPECT_EQ(ins->ProperSg->rowCount(), 1);
  EXPECT_FALSE(ins->ProperSg->showGrid());
}

TEST_F(InspectorTest, ShowsTheTagsRowsEachWithTheEditorOfItsKind) {
  // Attributes are matched to their rows in any letter case, and ID, which the definition lacks,
  // gets no row.
  open("<p><TD nowrap ALIGN=\"center\" bgcolor=Red WIDTH=\"50%\" ^ID=x>");
  EXPECT_FALSE(request);
  EXPECT_TRUE(ins->GridShowsTag);
  EXPECT_EQ(ins->TagNamePanel->text(), q("表のセル"));
  EXPECT_EQ(ins->TagNamePanel->toolTip(), q("表のセルです"));
  EXPECT_EQ(ins->TagNamePanel->property("HelpContext").toInt(), 120);
  ASSERT_EQ(ins->ProperSg->rowCount(), 4);
  EXPECT_TRUE(ins->ProperSg->showGrid());
  struct {
    const char* caption;
    const char* value;  // of the cell and of the editor
    // Row number, then kind: TCKind23 is row 2 of kind 3.
    const char* name;
    RowStyle style;
    std::vector<const char*> items;
  } const rows[] = {
      {" NOWRAP", "True", "TCKind04", RowStyle::DropDownList, {"False", "True"}},
      {" ALIGN", "center", "TCKind11", RowStyle::DropDown, {"left", "center", "right"}},
      {" BGCOLOR", "Red", "TCKind23", RowStyle::DropDown,
       {std::begin(inspector::kColorNames), std::end(inspector::kColorNames)}},
      {" WIDTH", "\"50%\"", "TCKind30", RowStyle::Simple, {}},  // a bare row keeps quotes
  };
  for (int r = 0; r < 4; ++r) {
    SCOPED_TRACE(r);
    const auto& k = rows[r];
    EXPECT_EQ(cell(r, 0), q(k.caption));
    EXPECT_EQ(cell(r, 1), q(k.value));
    EXPECT_EQ(ins->RowPanels[r]->text(), q(k.caption));
    EXPECT_EQ(Inspector::editorText(row(r)), q(k.value));
    EXPECT_EQ(row(r)->objectName(), q(k.name));
    EXPECT_EQ(ins->styleOf(r), k.style);
    EXPECT_EQ(row(r)->isEditable(), k.style != RowStyle::DropDownList);
    QStringList items;
    for (int i = 0; i < row(r)->count(); ++i) items << row(r)->itemText(i);
    QStringList expected;
    for (const char* item : k.items) expected << q(item);
    EXPECT_EQ(items, expected);
    const QString hint = platform::toQString(set.get().TagPages[0].Tags[0].Cols[r].Hint);
    EXPECT_EQ(row(r)->toolTip(), hint);
    EXPECT_EQ(ins->RowPanels[r]->toolTip(), hint);
    EXPECT_EQ(row(r)->accessibleName(), cell(r, 0).trimmed());
    if (row(r)->isEditable()) {  // where the focus goes, a screen reader hears the name
      ASSERT_NE(row(r)->lineEdit(), nullptr);
      EXPECT_EQ(row(r)->lineEdit()->accessibleName(), cell(r, 0).trimmed());
      EXPECT_EQ(row(r)->lineEdit()->accessibleDescription(), hint);
    }
  }
  EXPECT_EQ(row(0)->currentIndex(), 1);
  EXPECT_EQ(row(1)->currentIndex(), 1);  // the lists open at the item the value names
  EXPECT_EQ(row(2)->currentIndex(), 9);
  EXPECT_EQ(visibleRow(), 0);
  EXPECT_EQ(QApplication::focusWidget(), edit);  // shown without focus
}

TEST_F(InspectorTest, ARowEditorOnShowLosesItsDropDownButtonExactlyWhenItIsSimple) {
  open("<p><TD nowrap ALIGN=\"center\" bgcolor=Red WIDTH=\"50%\" ^ID=x>");
  // WIDTH comes twice so that a simple row is shown again after one with a button.
  const struct {
    int row;
    bool simple;
  } cases[] = {{3, true}, {1, false}, {3, true}, {0, false}};  // WIDTH, ALIGN, WIDTH, NOWRAP
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    clickCell(c.row);
    ASSERT_EQ(visibleRow(), c.row);
    EXPECT_EQ(row(c.row)->styleSheet().contains(QLatin1String("drop-down")), c.simple);
  }
}

TEST_F(InspectorTest, TheHeaderNamesTheFirstMatchingDefinition) {
  struct {
    const char* text;
    const char* header;
    int helpContext, rows;
  } const cases[] = {
      {"<td ^align=left>", "表のセル", 120, 4},  // page 0 before page 1
      {"<img src=a.gif^>", "画像", 0, 2},         // hidden, and a HelpNo that is no number
      {"<BR^>", "改行", 0, 1},                     // no attributes: an empty grid
      {"<FONT ^size=2>", "", 0, 1},               // no definition
      {"<!-- ^x -->", "", 0, 1},                  // a comment
      {"<B>x</B>^<I>", "", 0, 1},                  // not in a tag
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.text);
    // Rows of an earlier tag must not survive, so each case starts from a filled header and grid.
    open("<TD ^NOWRAP>");  // something shown before
    open(k.text);
    EXPECT_EQ(ins->TagNamePanel->text(), q(k.header));
    EXPECT_EQ(ins->TagNamePanel->property("HelpContext").toInt(), k.helpContext);
    EXPECT_EQ(ins->ProperSg->rowCount(), k.rows);
    // An empty grid still has one row; it differs from a tag with one attribute by its blank name
    // cell.
    const bool empty = k.rows == 1 && cell(0, 0).isEmpty();
    EXPECT_EQ(ins->GridShowsTag, !empty);
    EXPECT_EQ(ins->ProperSg->showGrid(), !empty);
    EXPECT_EQ(visibleRow(), empty ? -1 : 0);
    EXPECT_EQ(QApplication::focusWidget(), edit);
  }
}

TEST_F(InspectorTest, EnterWritesTheTagBackAsOneRecordedReplacement) {
  open("<p>日本語<TD NOWRAP align=left BGCOLOR=Red^>セル</TD>");
  const std::string before = text();
  enter(1, "center");
  // The whole tag is written anew: BGCOLOR gains quotes though its row was not touched, while
  // align keeps the lower case it had.
  EXPECT_EQ(text(), sj("<p>日本語<TD NOWRAP align=\"center\" BGCOLOR=\"Red\">セル</TD>"));
  EXPECT_EQ(records(), 2);
  // The 3 bytes of <p> and three characters of 2 bytes put the "<" at 9.
  EXPECT_EQ(edit->selStart(), 10u);  // just after the "<"
  EXPECT_EQ(edit->selLength(), 0u);
  // The stored tag is renewed after the write; the next edit is checked against this text and
  // place.
  EXPECT_EQ(ins->AllSel.TagText, "<TD NOWRAP align=\"center\" BGCOLOR=\"Red\">");
  EXPECT_EQ(ins->AllSel.Caret, 10);
  EXPECT_EQ(row(1)->lineEdit()->selectedText(), q("center"));
  EXPECT_EQ(cell(1, 1), q("center"));
  EXPECT_TRUE(edit->modified());

  key(Qt::Key_Return);  // nothing new: nothing recorded
  EXPECT_EQ(records(), 2);

  // The two records come back as one step, so the old tag is whole again after a single Undo.
  edit->Undo();
  EXPECT_EQ(text(), before);
  EXPECT_EQ(edit->UndoState(), TUndoState::NothingToUndo);
}

// The 5 writes WIDTH=5 and the 0 writes WIDTH=50, each as a replaced and an inserted text, so one
// Undo takes back one key.
TEST_F(InspectorTest, WithOptReWrite1EveryKeystrokeRewrites) {
  host.options.OptReWrite = 1;
  open("<TD^>");
  clickCell(3);
  type("50");
  EXPECT_EQ(text(), "<TD WIDTH=50>");
  EXPECT_EQ(records(), 4);  // two for each keystroke
  edit->Undo();
  EXPECT_EQ(text(), "<TD WIDTH=5>");
}

// The typed text waits in the row editor until Enter or, while exitRewrite is set, until the row
// is left.
TEST_F(InspectorTest, WithOptReWrite0TypingAloneChangesNothing) {
  open("<TD^>");
  clickCell(3);
  type("50");
  EXPECT_EQ(text(), "<TD>");
  EXPECT_EQ(records(), 0);
}

// The new value is compared without regard to case, so Enter writes nothing and even the modified
// flag stays down.
TEST_F(InspectorTest, ACaseOnlyChangeLeavesTheDocumentAlone) {
  open("<TD ALIGN=\"left\"^>");
  enter(1, "LEFT");
  EXPECT_EQ(text(), "<TD ALIGN=\"left\">");
  EXPECT_EQ(records(), 0);
  EXPECT_FALSE(edit->modified());
}

TEST_F(InspectorTest, ANoValueRowIsChosenOffAndOn) {
  open("<TD NOWRAP ALIGN=\"left\"^>");
  clickCell(0);
  ASSERT_EQ(QApplication::focusWidget(), row(0));
  key(Qt::Key_F, Qt::NoModifier, "F");  // the choice by its first letter
  ASSERT_EQ(Inspector::editorText(row(0)), "False");
  key(Qt::Key_Return);
  EXPECT_EQ(text(), "<TD ALIGN=\"left\">");
  row(0)->setCurrentIndex(1);  // chosen from the list
  // setCurrentIndex alone does not emit activated, which Qt keeps for a choice by the user.
  emit row(0)->activated(1);
  key(Qt::Key_Return);
  // Switching off removed the attribute, so it returns at the end and not in its old place.
  EXPECT_EQ(text(), "<TD ALIGN=\"left\" NOWRAP>");
}

TEST_F(InspectorTest, ArrowsMoveBetweenRowsAndWriteTheRowLeft) {
  open("<TD ALIGN=left^>");
  clickCell(1);
  row(1)->lineEdit()->selectAll();
  type("right");
  key(Qt::Key_Down);
  EXPECT_EQ(visibleRow(), 2);
  EXPECT_EQ(QApplication::focusWidget(), row(2));
  EXPECT_EQ(ins->ProperSg->currentRow(), -1);
  EXPECT_EQ(text(), "<TD ALIGN=\"right\">");
  key(Qt::Key_Down);
  key(Qt::Key_Down);  // past the last row: swallowed
  EXPECT_EQ(visibleRow(), 3);
  key(Qt::Key_Down, Qt::AltModifier);  // the row editor's own
  EXPECT_EQ(visibleRow(), 3);
  // Three steps lead from row 3 to row 0; the fourth is swallowed, as at the bottom.
  for (int i = 0; i < 4; ++i) key(Qt::Key_Up);
  EXPECT_EQ(visibleRow(), 0);
  EXPECT_EQ(QApplication::focusWidget(), row(0));
}

TEST_F(InspectorTest, LeavingARowEditorWritesWhileExitRewriteIsSet) {
  for (bool rewrite : {true, false}) {
    SCOPED_TRACE(rewrite);
    open("<TD ALIGN=left^>");
    // Set after open(), whose own change of focus still runs with the flag on.
    exitRewrite = rewrite;
    clickCell(1);
    row(1)->lineEdit()->selectAll();
    type("right");
    row(1)->showPopup();  // its own list is no leaving
    QApplication::processEvents();
    row(1)->hidePopup();
    ASSERT_EQ(text(), "<TD ALIGN=left>");
    host.cutCopy.clear();
    edit->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(text(), rewrite ? "<TD ALIGN=\"right\">" : "<TD ALIGN=left>");
    EXPECT_EQ(host.cutCopy, std::vector<QObject*>{edit});  // for the editor it went to
    exitRewrite = true;
  }
}

TEST_F(InspectorTest, EnteringARowEditorEnablesCutAndCopyForIt) {
  open("<TD ALIGN=left^>");
  host.cutCopy.clear();
  clickCell(1);
  EXPECT_EQ(host.cutCopy, std::vector<QObject*>{row(1)});
}

TEST_F(InspectorTest, SelectingACellShowsItsRowAndKeepsTheEditorsTexts) {
  // WIDTH written bare in a text row shows "True", in its cell and in its editor.
  open("<TD WIDTH ALIGN=left^>");
  clickCell(1);
  type("x");  // OptReWrite 0: only the editor has it
  clickCell(2);
  EXPECT_EQ(visibleRow(), 2);
  EXPECT_EQ(QApplication::focusWidget(), row(2));
  EXPECT_EQ(cell(1, 1), q("leftx"));  // and the rewrite on leaving wrote it
  EXPECT_EQ(cell(3, 1), q("True"));
  // Leaving row 1 writes the tag from the rows' texts, so the bare WIDTH takes on the True that
  // its row shows.
  EXPECT_EQ(text(), "<TD WIDTH=True ALIGN=\"leftx\">");
}

TEST_F(InspectorTest, AClickOnANamePanelSelectsItsRowsText) {
  open("<TD ALIGN=left^>");
  clickCell(1);
  row(1)->lineEdit()->deselect();
  edit->setFocus();
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(3, 3), QPointF(3, 3), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(ins->RowPanels[1], &press);
  EXPECT_EQ(QApplication::focusWidget(), row(1));
  EXPECT_EQ(row(1)->lineEdit()->selectedText(), q("left"));
  row(1)->lineEdit()->deselect();
  ins->SelAll1PropPMItemClick();
  EXPECT_EQ(row(1)->lineEdit()->selectedText(), q("left"));
}

// ---- What is written back, and where -----------------------------------------------

TEST_F(InspectorTest, NothingIsWrittenOverBytesThatAreNoLongerTheAnalysedTag) {
  // Each case disturbs something between the analysis in open() and the Enter that would write.
  // Text, place and document must still agree, and the result must fit.
  struct {
    const char* label;
    std::function<void(InspectorTest&)> disturb;
  } const cases[] = {
      {"text put in before the tag", [](InspectorTest& t) {
         // The tag moves from offset 3 to 4, its bytes unchanged.
         t.edit->setSelStart(0);
         t.edit->replaceSelection("x");
       }},
      {"the tag itself changed", [](InspectorTest& t) {
         // TD at 4 and 5 becomes TH: same place and length, so the bytes themselves have to be
         // compared.
         t.edit->select(4, 2);
         t.edit->replaceSelection("TH");
       }},
      {"another document current", [](InspectorTest& t) { t.host.editor = new THtmlREdit(&t.window); }},
      {"no room for the new tag", [](InspectorTest& t) { t.edit->setMaxLength(t.edit->textLength() + 3); }},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.label);
    host.editor = edit;
    // Puts back a limit wide enough for the other cases. The tight one allows 3 more bytes, while
    // center with its quotes takes 8 in place of left's 4, one too many.
    edit->setMaxLength(1048576);
    open("<p><TD ALIGN=left^>");
    k.disturb(*this);
    const std::string before = text();
    // The disturbance can leave records of its own, which must not be counted.
    edit->ClearUndo();
    enter(1, "center");
    EXPECT_EQ(text(), before);
    EXPECT_EQ(records(), 0);
  }
}

TEST_F(InspectorTest, AnEditGoesThroughTheDefinitionWhoseRowsAreShown) {
  open("<TD ALIGN=left^>");
  // The tag set changes under the rows: ALIGN is no longer quoted, the rows are fewer.
  tags::TTag& td = set.get().TagPages[0].Tags[0];
  // The inspector works from its own copy of the definition, taken when the rows were shown: ALIGN
  // still gets quotes and row 3 still exists, though the live set now has one column.
  td.Cols[1].Quote = tags::oqBare;
  td.ColCount = 1;
  enter(3, "10");
  EXPECT_EQ(text(), "<TD ALIGN=\"left\" WIDTH=10>");
  EXPECT_EQ(ins->shownDefinition().ColCount, 4);
}

// ---- The choosers ----------------------------------------------------------------------

void doubleClick(QWidget* w) {
  QMouseEvent ev(QEvent::MouseButtonDblClick, QPointF(3, 3), QPointF(3, 3), Qt::LeftButton,
                 Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(w, &ev);
}

TEST_F(InspectorTest, ADoubleClickOnAColourRowAsksForTheColour) {
  platform::ScopedScriptedModal seam;
  // Answers are used up in order: the first dialog gives 255, 69, 0, written as #FF4500, and the
  // second is cancelled by nullopt.
  seam->colorAnswers = {QColor(255, 69, 0), std::nullopt};
  open("<TD BGCOLOR=Red^>");
  clickCell(2);
  doubleClick(row(2)->lineEdit());
  EXPECT_EQ(text(), "<TD BGCOLOR=\"#FF4500\">");
  EXPECT_EQ(Inspector::editorText(row(2)), q("#FF4500"));
  doubleClick(ins->RowPanels[2]);  // cancelled: nothing
  EXPECT_EQ(text(), "<TD BGCOLOR=\"#FF4500\">");
  // Both belong to the first choice; the cancelled dialog recorded nothing.
  EXPECT_EQ(records(), 2);
  ASSERT_EQ(seam->colorDialogs.size(), 2u);
  EXPECT_EQ(seam->colorDialogs[0].parent, &window);
  EXPECT_EQ(seam->colorDialogs[1].initial, QColor(255, 69, 0));  // opens at the last one
}

TEST_F(InspectorTest, ADoubleClickOnAURLRowAsksForAFileInTheDocumentsFolder) {
  platform::ScopedScriptedModal seam;
  // The document lies in /web/site/, so /web/Top.html needs one step up. Style 2 gives a file URL
  // instead, and letters 1 turns A.GIF to lower case.
  struct {
    std::uint8_t style, letters;
    const char* file;
    const char* tag;
  } const cases[] = {
      {0, 0, "/web/site/img/表.GIF", "<A HREF=\"img/表.GIF\">"},
      {0, 0, "/web/Top.html", "<A HREF=\"../Top.html\">"},
      {2, 1, "/web/site/img/A.GIF", "<A HREF=\"file:///web/site/img/a.gif\">"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.file);
    host.options.URLStyle = k.style;
    host.options.URLChar = k.letters;
    seam->fileAnswers = {{true, {q(k.file)}, 1}};
    open("<A HREF=x^>");
    clickCell(0);
    doubleClick(row(0)->lineEdit());
    EXPECT_EQ(text(), platform::utf8ToSjis(k.tag));
    ASSERT_FALSE(seam->fileDialogs.empty());
    const platform::FileDialogRequest& r = seam->fileDialogs.back();
    EXPECT_EQ(r.folder, q("/web/site/"));
    EXPECT_TRUE(r.fileName.isEmpty());
    EXPECT_EQ(r.filters, QStringList({q("HTML Files(*.html,*.htm) (*.html *.htm)"),
                                      q("GIF JPEG Files(*.gif,*.jpg) (*.gif *.jpg)"),
                                      q("All Files(*.*) (*.*)")}));
  }
  // With no answer left, the dialog counts as unscripted and acts like a cancel, so the tag keeps
  // its x.
  seam->fileAnswers.clear();
  open("<A HREF=x^>");
  clickCell(0);
  doubleClick(row(0)->lineEdit());  // cancelled
  EXPECT_EQ(text(), "<A HREF=x>");
  EXPECT_EQ(seam->unscripted, 1);
}

TEST_F(InspectorTest, ADoubleClickOnATextOrListRowAsksNothing) {
  platform::ScopedScriptedModal seam;
  exitRewrite = false;  // moving between the rows writes nothing here
  open("<TD ALIGN=left WIDTH=3^>");
  for (int r : {1, 3}) {
    clickCell(r);
    doubleClick(row(r)->lineEdit());
    doubleClick(ins->RowPanels[r]);
  }
  EXPECT_TRUE(seam->colorDialogs.empty());
  EXPECT_TRUE(seam->fileDialogs.empty());
  EXPECT_EQ(text(), "<TD ALIGN=left WIDTH=3>");
}

// ---- The panel -------------------------------------------------------------------------

TEST_F(InspectorTest, TheGridAndItsEditorsFollowThePanelsSize) {
  panel->resize(220, 400);
  ins->ProperPanelResize();
  // Four pixels stay free at the left, right and bottom: 220 - 8 = 212 and 400 - 26 - 4 = 370.
  EXPECT_EQ(ins->ProperSg->geometry(), QRect(4, 26, 212, 370));
  EXPECT_EQ(ins->TagNamePanel->width(), 212);
  const int v = 212 - ins->RowPanels[0]->width();
  EXPECT_EQ(ins->ProperSg->columnWidth(1), v - 1);
  for (QComboBox* r : ins->RowEditors) EXPECT_EQ(r->width(), v);
}

TEST_F(InspectorTest, ValueCellsHaveAWhiteLeftEdgeAndEveryCellAGreyBottom) {
  open("<TD ALIGN=left^>");
  const QImage image = ins->ProperSg->viewport()->grab().toImage();
  // Row 1 is taken because the editor on show belongs to row 0.
  const QRect value = ins->ProperSg->visualItemRect(ins->ProperSg->item(1, 1));
  const QRect name = ins->ProperSg->visualItemRect(ins->ProperSg->item(1, 0));
  EXPECT_EQ(QColor(image.pixel(value.left(), value.center().y())), QColor(Qt::white));
  EXPECT_EQ(QColor(image.pixel(name.left(), name.center().y())), QColor(0xC0, 0xC0, 0xC0));
  // The bottom is probed at mid-width, away from the left edge, which has its own colour.
  for (const QRect& r : {value, name})
    EXPECT_EQ(QColor(image.pixel(r.center().x(), r.bottom())), QColor(144, 144, 144));
}

TEST_F(InspectorTest, ScreenReadersReadTheGridAsATableAndTheEditorByItsName) {
  open("<TD ALIGN=left^>");
  QAccessibleInterface* grid = QAccessible::queryAccessibleInterface(ins->ProperSg);
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->role(), QAccessible::Table);
  EXPECT_FALSE(grid->text(QAccessible::Name).isEmpty());
  QAccessibleTableInterface* table = grid->tableInterface();
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->rowCount(), 4);
  EXPECT_EQ(table->columnCount(), 2);
  // Captions start with a space in the grid, so it is trimmed here; the row editor's own name
  // below has none.
  EXPECT_EQ(table->cellAt(1, 0)->text(QAccessible::Name).trimmed(), q("ALIGN"));
  EXPECT_EQ(table->cellAt(1, 1)->text(QAccessible::Name), q("left"));
  clickCell(1);
  QAccessibleInterface* editor = QAccessible::queryAccessibleInterface(row(1));
  EXPECT_EQ(editor->role(), QAccessible::ComboBox);
  EXPECT_EQ(editor->text(QAccessible::Name), q("ALIGN"));
  EXPECT_EQ(editor->text(QAccessible::Value), q("left"));
  EXPECT_EQ(ins->RowPanels[1]->buddy(), row(1));
}

}  // namespace
