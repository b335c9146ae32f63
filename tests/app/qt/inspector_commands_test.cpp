// The attribute inspector at the main window: made at start-up, refreshed when the
// user's key or click in a document, a tag's insertion, a new document or another
// document ask for it, and emptied with the last document.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTableWidget>
#include <QToolButton>

#include <memory>

#include "app/qt/controls.h"
#include "app/qt/main_window.h"
#include "platform/paths.h"
#include "platform/qt/modal.h"
#include "platform/qt/sjis_qt.h"
#include "platform/registry.h"
#include "platform/sjis_codec.h"
#include "support_files/tag_files.h"

using namespace app;
using platform::sj;

namespace {

// The one tag the inspector knows in these tests. Its two attributes cover a quoted value chosen
// from a list and a name without a value, so the grid has two rows for it. The help number is text
// here and is read back as the integer 7 from the header.
tags::TTag tdDefinition() {
  tags::TTag td;
  td.Name = sj("表のセル");
  td.Define = "<TD>";
  td.ElemName = "TD";
  td.Format = "<TD>";
  td.HelpNo = "7";
  td.ColCount = 2;
  td.Cols[0] = {"ALIGN", tags::okList, tags::oqQuoted, "", "left|right"};
  td.Cols[1] = {"NOWRAP", tags::okNoValue, tags::oqQuoted, "", ""};
  return td;
}

// The form is made in SetUp and not in its initialiser, because the tag file and the store must be
// in place before the window starts up and reads them.
class InspectorCommands : public ::testing::Test {
 protected:
  platform::ScopedScriptedModal modal;
  ProgramState program;
  std::unique_ptr<THTMLMainForm> form;

  void SetUp() override {
    qmtest::writeOneTagFile(sj("表"), tdDefinition());
    platform::RegistryKey key(platform::RegistryKey::defaultPath());
    key.writeString("AppInfo", "Version", "1.13");
    key.writeString("Editor", "CurState", "2");  // the caret inside an inserted tag
    key.close();
    form = std::make_unique<THTMLMainForm>(program);
    form->show();
    form->activateWindow();
    QApplication::processEvents();
  }

  inspector::Inspector& ins() { return form->inspector(); }
  editor::THtmlREdit* editor() { return form->documents().CurrentEditor; }
  std::string text() { return std::string(editor()->text()); }
  std::string header() { return platform::fromQString(ins().TagNamePanel->text()); }
  // A new document holding the text, the caret at `caret`, as the program put it there.
  editor::THtmlREdit* document(const std::string& text, std::size_t caret) {
    // The text and the caret are set by calls, not by user input, and so do not ask the inspector
    // for a refresh. Tests send a key or a click when they want one.
    form->New1->trigger();
    editor()->replaceSelection(text);
    editor()->setSelStart(caret);
    return editor();
  }
  void key(QWidget* to, int qtKey, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, qtKey, Qt::NoModifier, text);
    QApplication::sendEvent(to, &press);
  }
  void click(editor::THtmlREdit* e, std::size_t pos) {
    // The offset moves the point from the character's corner to its inside. The release event
    // reports no button as still held, as a real one would.
    QPointF p = e->pointOfPosition(pos) + QPoint(1, 3);
    for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
      QMouseEvent ev(t, p, e->viewport()->mapToGlobal(p), Qt::LeftButton,
                     t == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
      QApplication::sendEvent(e->viewport(), &ev);
    }
  }
};

TEST_F(InspectorCommands, StartUpMakesTheRowsAndLeavesTheInspectorEmpty) {
  for (int r = 0; r < inspector::kMaxAttributes; ++r) {
    ASSERT_NE(ins().RowEditors[r], nullptr);
    // The name is the row number followed by a 0, so the editor of row 3 is "TCKind30".
    EXPECT_EQ(ins().RowEditors[r]->objectName(), QStringLiteral("TCKind%1").arg(r) + QLatin1Char('0'));
    EXPECT_TRUE(ins().RowEditors[r]->isHidden());
    EXPECT_EQ(ins().RowEditors[r]->parent(), form->ProperPanel);
  }
  EXPECT_EQ(ins().ProperSg->rowCount(), 1);
  EXPECT_FALSE(ins().GridShowsTag);
  EXPECT_EQ(header(), "");
}

// In this text <P> covers positions 0 to 2 and the TD tag begins at 8. Position 10 and the 11
// reached by the key are therefore inside TD, as is 12, while 2 is inside <P>.
TEST_F(InspectorCommands, AKeyOrAClickInTheDocumentAsksForTheRefresh) {
  editor::THtmlREdit* e = document("<P>x</P><TD ALIGN=left>", 0);
  EXPECT_EQ(header(), "");
  e->setSelStart(10);  // the program moving the caret asks for nothing
  QApplication::processEvents();
  EXPECT_EQ(header(), "");
  key(e, Qt::Key_Right);  // the key asks, the caret's move runs it
  EXPECT_EQ(header(), sj("表のセル"));
  EXPECT_EQ(ins().ProperSg->item(0, 1)->text(), QStringLiteral("left"));
  // The refresh uses up the request, so a later caret move by the program does not run another.
  EXPECT_FALSE(program.InspectRequest);
  click(e, 2);  // in <P>: no definition
  EXPECT_EQ(header(), "");
  click(e, 12);
  EXPECT_EQ(header(), sj("表のセル"));
  EXPECT_EQ(ins().TagNamePanel->property("HelpContext").toInt(), 7);
}

TEST_F(InspectorCommands, AnInsertedTagIsShownAtOnce) {
  document("", 0);
  form->InsertTag(0, 0, editor());
  EXPECT_EQ(text(), "<TD>");
  EXPECT_EQ(header(), sj("表のセル"));
  // One row each for ALIGN and NOWRAP, although the tag in the text has neither. No key or click
  // was needed: the insertion itself asks for the refresh, with the caret left inside the tag.
  EXPECT_EQ(ins().ProperSg->rowCount(), 2);
}

TEST_F(InspectorCommands, SwitchingDocumentsShowsTheOtherTagAndWritesNothingBack) {
  editor::THtmlREdit* first = document("<TD ALIGN=left>", 5);
  click(first, 5);
  ASSERT_EQ(header(), sj("表のセル"));
  // An edit left in the row editor, not yet written back.
  QComboBox* align = ins().RowEditors[0];
  align->setFocus();
  align->lineEdit()->setText(QStringLiteral("right"));
  editor::THtmlREdit* second = document("<B>x</B>", 0);
  EXPECT_EQ(header(), "");
  EXPECT_EQ(std::string(first->text()), "<TD ALIGN=left>");
  // The tab is changed by code, so the handler that a user's change would reach is called
  // explicitly. The caret of the first document is still in its TD tag, which brings the header
  // back.
  form->RichEditPc->setCurrentIndex(0);
  form->RichEditPcChange(form->RichEditPc);
  EXPECT_EQ(header(), sj("表のセル"));
  EXPECT_EQ(std::string(first->text()), "<TD ALIGN=left>");
  EXPECT_EQ(std::string(second->text()), "<B>x</B>");
}

TEST_F(InspectorCommands, TheLastDocumentClosedEmptiesTheHeaderToo) {
  editor::THtmlREdit* e = document("<TD>", 0);
  click(e, 2);
  ASSERT_EQ(header(), sj("表のセル"));
  // Putting the text in had marked the document as changed. Clearing the flag lets it close
  // without a question about saving.
  e->setModified(false);
  form->Close1->trigger();
  EXPECT_EQ(header(), "");
  EXPECT_EQ(ins().TagNamePanel->property("HelpContext").toInt(), 0);
  EXPECT_FALSE(ins().GridShowsTag);
  for (QComboBox* r : ins().RowEditors) EXPECT_TRUE(r->isHidden());
}

// With OptReWrite at 1 a single key press is enough for the value to reach the document, with no
// Enter and no change of focus. The "l" is written although it is not in the list of values, and
// it gets quotes because the definition asks for them. The option is set on the running form and
// works at once.
TEST_F(InspectorCommands, TheSettingsDecideWhenAValueIsWrittenBack) {
  editor::THtmlREdit* e = document("<TD>", 0);
  click(e, 2);
  form->settings().OptReWrite = 1;
  QComboBox* align = ins().RowEditors[0];
  align->setFocus();
  key(align, Qt::Key_L, QStringLiteral("l"));
  EXPECT_EQ(text(), "<TD ALIGN=\"l\">");
  EXPECT_TRUE(form->Savebtm->isEnabled());
  EXPECT_TRUE(form->Undobtn->isEnabled());
  // The popup menu's "select all" selects the row editor's text.
  align->lineEdit()->deselect();
  form->SelAll1PropPMItem->trigger();
  EXPECT_EQ(align->lineEdit()->selectedText(), QStringLiteral("l"));
}

}  // namespace
