// The conversion submenu of the Edit menu at the main window: each item rewrites the
// selection of the current document in one undo step and leaves the caret at its start.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QToolButton>

#include <memory>

#include "app/qt/main_window.h"
#include "platform/qt/modal.h"
#include "platform/sjis_codec.h"

using namespace app;
using platform::sj;

namespace {

// A file-scope counter, because the hook is a free function with no fixture to hand. SetUp zeroes
// it, so no count passes from one test to the next.
int beeps = 0;
void countBeep() { ++beeps; }

class TextCommands : public ::testing::Test {
 protected:
  // Members are destroyed in reverse order: the window goes first, then the program state it was
  // built on, then the scripted modal, which therefore covers the window's whole life.
  platform::ScopedScriptedModal modal;
  ProgramState program;
  std::unique_ptr<THTMLMainForm> form;
  richedit::RichEdit::BeepHook oldBeep = nullptr;

  void SetUp() override {
    form = std::make_unique<THTMLMainForm>(program);
    form->show();
    QApplication::processEvents();
    beeps = 0;
    // Installed only once the window is shown and its events are processed, so the count holds
    // nothing from start-up. The hook is shared by the whole class, so TearDown has to put the old
    // one back.
    oldBeep = richedit::RichEdit::setBeepHook(&countBeep);
  }
  void TearDown() override { richedit::RichEdit::setBeepHook(oldBeep); }

  editor::THtmlREdit* editor() { return form->documents().CurrentEditor; }
  std::string text() { return std::string(editor()->text()); }
  // A new document holding before + selected + after, with `selected` selected.
  editor::THtmlREdit* document(const std::string& before, const std::string& selected,
                               const std::string& after) {
    form->New1->trigger();
    editor()->replaceSelection(before + selected + after);
    // Without this the insertion above could itself be undone, and the checks of UndoState would
    // not see the command alone.
    editor()->ClearUndo();
    editor()->select(before.size(), selected.size());
    return editor();
  }
};

TEST_F(TextCommands, EachItemIsOneRecordedReplacementThatOneUndoTakesBack) {
  // The tags on both sides must survive the items that strip or keep tags. Offsets count Shift-JIS
  // bytes: before is 11 long, though it shows only six characters and a line break.
  const std::string before = sj("前の<B>行\r\n"), after = sj("\r\n後<I>ろ");
  struct Case {
    QAction* THTMLMainForm::*item;
    // ア is 0x83 0x41 in Shift-JIS, so lowering byte by byte would take its second byte for "A" and
    // spoil it. A voiced mark joins its kana where a joined form exists (ガ, パ) and stands alone
    // otherwise (キ゜). An unclosed "<d" is removed to the end. A last line without a break gets no
    // <P>.
    std::string selected, result;
  } cases[] = {
      {&THTMLMainForm::toSmallMItem, sj("AbアZ"), sj("abアz")},
      {&THTMLMainForm::toBigMItem, sj("aｱあb"), sj("AｱあB")},
      {&THTMLMainForm::ToHankMItem, sj("ｶﾞｷﾟﾊﾟ"), sj("ガキ゜パ")},
      {&THTMLMainForm::ReMoveMItem, "a<b>c<d", "ac"},
      {&THTMLMainForm::KeepTagMItem, "x<A>y\r\nz</A>", "<A>\r\n</A>"},
      {&THTMLMainForm::ToSplChMItem, "a<b", "a&lt;b"},
      {&THTMLMainForm::ToPtagMItem, sj("あ\r\nb"), sj("あ<P>\r\nb")},
      {&THTMLMainForm::ToBRtagMItem, "a\r\nb\r\n", "a<BR>\r\nb<BR>\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(platform::sjisToUtf8(c.selected));
    editor::THtmlREdit* e = document(before, c.selected, after);
    (form.get()->*c.item)->trigger();
    EXPECT_EQ(text(), before + c.result + after);
    EXPECT_EQ(e->selStart(), before.size());
    EXPECT_EQ(e->selLength(), 0u);
    EXPECT_TRUE(e->modified());
    EXPECT_TRUE(form->Savebtm->isEnabled());
    const editor::UndoBuffer& u = e->undoBuffer();
    const editor::TUndoRecord inserted = u.recordEndingAt(u.cursor());
    EXPECT_EQ(inserted, (editor::TUndoRecord{editor::ukInserted, int(before.size()),
                                              int(c.result.size()), c.result}));
    // Records are found from their ends. The inserted one ends at the cursor, so stepping back
    // over its text and its fixed frame gives the end of the one before: for "ac" that is the
    // cursor less kFrameBytes less 2.
    const std::size_t replacedEnd = u.cursor() - editor::UndoBuffer::kFrameBytes - c.result.size();
    EXPECT_EQ(u.recordEndingAt(replacedEnd),
              (editor::TUndoRecord{editor::ukReplaced, int(before.size()),
                                   int(c.selected.size()), c.selected}));
    e->Undo();
    EXPECT_EQ(text(), before + c.selected + after);
    // A single Undo took back both records, and no further step is left behind it.
    EXPECT_EQ(e->UndoState(), editor::TUndoState::NothingToUndo);
  }
  EXPECT_EQ(beeps, 0);
}

TEST_F(TextCommands, NothingHappensWithoutADocumentOrASelection) {
  QAction* items[] = {form->toSmallMItem, form->toBigMItem, form->ToHankMItem,
                      form->ReMoveMItem, form->KeepTagMItem, form->ToSplChMItem,
                      form->ToPtagMItem, form->ToBRtagMItem};
  for (QAction* item : items) item->trigger();
  EXPECT_EQ(form->documents().CurrentIndex, -1);
  editor::THtmlREdit* e = document("a<b>", "", "c\r\nd");
  // Clears what the set-up's own insertion may have marked, so the last check sees the items
  // alone.
  e->setModified(false);
  for (QAction* item : items) item->trigger();
  EXPECT_EQ(text(), "a<b>c\r\nd");
  EXPECT_EQ(e->UndoState(), editor::TUndoState::None);
  EXPECT_FALSE(e->modified());
  EXPECT_EQ(beeps, 0);
}

TEST_F(TextCommands, TheRewriteIsColouredWhenEveryInsertionIs) {
  // Set before the document is made, since a new editor takes the setting over at its creation;
  // the ASSERT below confirms that it did.
  form->settings().OnceUpdate = true;
  editor::THtmlREdit* e = document("x", "a\r\nb", "");
  ASSERT_TRUE(e->OnceUpdate);
  form->ToBRtagMItem->trigger();
  ASSERT_EQ(text(), "xa<BR>\r\nb");
  // In "xa<BR>" offset 3 is the B inside the tag and offset 1 the plain "a", which must not share
  // the tag's colour.
  EXPECT_EQ(e->model().style(e->model().styleAt(3)).color, e->TagColor);  // B of <BR>
  EXPECT_NE(e->model().style(e->model().styleAt(1)).color, e->TagColor);
}

// The document's text cannot grow past the control's maximum length: a rewrite that
// would does nothing at all rather than go in cut.
TEST_F(TextCommands, ARewriteTooLongForTheDocumentChangesNothing) {
  editor::THtmlREdit* e = document("", "<<<<", "");
  // Each "<" becomes the four bytes of "&lt;", so four of them need 16, over the limit of 10.
  e->setMaxLength(10);
  e->setModified(false);
  form->ToSplChMItem->trigger();
  EXPECT_EQ(text(), "<<<<");
  EXPECT_EQ(e->selLength(), 4u);
  EXPECT_EQ(e->UndoState(), editor::TUndoState::None);
  EXPECT_FALSE(e->modified());
  EXPECT_EQ(beeps, 1);
  // Two replacements make 8 bytes and the two characters left make 2: exactly 10, so a text that
  // just reaches the limit is accepted.
  e->select(0, 2);  // two of them fit
  form->ToSplChMItem->trigger();
  EXPECT_EQ(text(), "&lt;&lt;<<");
}

}  // namespace
