// The document set through the main window's commands, with the modal seam scripted.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QTabBar>
#include <QToolButton>
#include <QUrl>

#include <filesystem>
#include <functional>
#include <memory>

#include "app/document_files.h"
#include "app/file_history.h"
#include "app/qt/controls.h"
#include "app/qt/main_window.h"
#include "platform/paths.h"
#include "platform/qt/modal.h"
#include "platform/qt/sjis_qt.h"
#include "platform/registry.h"
#include "platform/sjis_codec.h"
#include "support_files/permission_checks.h"
#include "support_files/sjis_files.h"

using namespace app;
using editor::THtmlREdit;
using platform::AnswerCancel, platform::AnswerNo, platform::AnswerYes;
using platform::sj;
namespace fs = std::filesystem;
using qmtest::put, qmtest::bytesOf;

namespace {

std::string home() { return platform::programFolder(); }
std::string site() { return home() + "site/"; }

platform::FileDialogResult chosen(const std::string& sjisPath) {
  platform::FileDialogResult r;
  r.accepted = true;
  r.files << platform::toQString(sjisPath);
  return r;
}

// Runs the form's commands with all dialogs answered from queues. messageAnswers and fileAnswers
// are used up in order, and a file dialog that finds its queue empty counts as cancelled. The
// script has to exist before the form is built, and program before the form that works on it, so
// the order of the members matters.
class Documents : public ::testing::Test {
 protected:
  platform::ScopedScriptedModal modal;
  ProgramState program;
  std::unique_ptr<THTMLMainForm> form = std::make_unique<THTMLMainForm>(program);
  DocumentSet& documents() const { return form->documents(); }

  void SetUp() override { ASSERT_TRUE(modal->messages.empty()); }

  // Returns whatever document is current afterwards. A refused opening does not show in the
  // result, so tests that expect one look at the tab count and the messages.
  THtmlREdit* open(const std::string& path) {
    modal->fileAnswers.push_back(chosen(path));
    form->Open1->trigger();
    return documents().CurrentEditor;
  }
  std::vector<std::string> tabs() const {
    std::vector<std::string> t;
    for (int i = 0; i < form->RichEditPc->count(); ++i)
      t.push_back(platform::fromQString(form->RichEditPc->tabText(i)));
    return t;
  }
  std::vector<std::string> fileNames() const {
    std::vector<std::string> t;
    for (THtmlREdit* e : documents().DocumentList) t.push_back(e->FileName);
    return t;
  }
  int saveDialogs() {
    int n = 0;
    // Save dialogs ask for the overwrite prompt and open dialogs do not, which is how the two are
    // told apart here.
    for (const auto& r : modal->fileDialogs) n += r.overwritePrompt ? 1 : 0;
    return n;
  }
  std::string lastMessage() {
    // Taking back() of an empty vector is undefined, so a missing message becomes a text that
    // shows up plainly in a failed comparison.
    return modal->messages.empty() ? "<none>" : platform::fromQString(modal->messages.back().text);
  }
  // Changing the index from code does not emit pageChosen, so the handler a click would reach is
  // called by hand. Without it the document set would still hold the old current editor.
  void activate(int index) {
    form->RichEditPc->setCurrentIndex(index);
    form->RichEditPcChange(form->RichEditPc);
  }
  // The enabled state of the seven editing buttons and of Save, as a string.
  std::string buttons() const {
    // One digit for each button in the order of the list, 1 for enabled: "111100110" means New,
    // Open, Save, Close, Paste and Undo are on, while Cut, Copy and Redo are off.
    std::string s;
    for (QToolButton* b : {form->NewFilebtm, form->Openbtm, form->Savebtm, form->Closebtm,
                           form->Cutbtm, form->Copybtm, form->Pastebtm, form->Undobtn,
                           form->Redobtn})
      s += b->isEnabled() ? '1' : '0';
    return s;
  }
};

}  // namespace

TEST_F(Documents, UntitledDocumentsAreNumberedByTheOpenOnes) {
  form->New1->trigger();
  EXPECT_EQ(buttons(), "110100100");  // New, Open, Close and Paste
  form->NewFilebtm->click();
  EXPECT_EQ(tabs(), (std::vector<std::string>{sj("無題1.html"), sj("無題2.html")}));
  EXPECT_EQ(fileNames(), (std::vector<std::string>{home() + sj("無題1.html"), home() + sj("無題2.html")}));
  EXPECT_EQ(documents().CurrentIndex, 1);
  EXPECT_EQ(form->RichEditPc->currentIndex(), 1);
  activate(0);
  form->Close1->trigger();
  // The number is the count of open documents plus one. One is left, 無題2, so the new one becomes
  // 無題2 as well: untitled names can repeat, and code must not use them to identify a document.
  form->New1->trigger();
  EXPECT_EQ(tabs(), (std::vector<std::string>{sj("無題2.html"), sj("無題2.html")}));
  EXPECT_TRUE(modal->messages.empty());
}

TEST_F(Documents, SavingAnUntitledDocumentWhoseNameExistsWritesItWithoutAsking) {
  // The file stands at the very path the untitled document will get, so the save has something to
  // overwrite.
  put(home() + sj("無題1.html"), "old\r\n");
  form->New1->trigger();
  documents().CurrentEditor->replaceSelection("<p>new</p>");
  EXPECT_EQ(buttons(), "111100110") << "typing enables Save and Undo";
  // The menu item writes straight to the document's path, even for an untitled one. The toolbar
  // button used in the next test asks for a name first.
  form->Save1->trigger();
  EXPECT_TRUE(modal->fileDialogs.empty());
  EXPECT_EQ(bytesOf(home() + sj("無題1.html")), "<p>new</p>\r\n");
  EXPECT_FALSE(documents().CurrentEditor->modified());
  EXPECT_FALSE(form->Savebtm->isEnabled());
  EXPECT_EQ(program.lists.HistoryList[0], home() + sj("無題1.html"));
}

TEST_F(Documents, AnUntitledDocumentIsSavedUnderTheNameChosen) {
  form->New1->trigger();
  documents().CurrentEditor->replaceSelection("x");
  modal->fileAnswers.push_back(chosen(site() + "named.htm"));
  // A save does not create folders, so the chosen one has to exist beforehand.
  fs::create_directories(platform::toOsPath(site()));
  form->Savebtm->click();
  ASSERT_EQ(modal->fileDialogs.size(), 1u);
  const platform::FileDialogRequest& asked = modal->fileDialogs[0];
  EXPECT_EQ(platform::fromQString(asked.fileName), sj("無題1.html")) << "the bare untitled name";
  EXPECT_EQ(asked.filterIndex, 1);
  EXPECT_TRUE(asked.overwritePrompt);
  // Without a default suffix the dialog adds nothing, and a name ending in .htm stays as the user
  // typed it.
  EXPECT_TRUE(asked.defaultSuffix.isEmpty());
  EXPECT_EQ(asked.filters.size(), 3);
  // The path, the tab text and the accessible name must change together once the file is written.
  EXPECT_EQ(fileNames()[0], site() + "named.htm");
  EXPECT_EQ(tabs()[0], "named.htm");
  EXPECT_EQ(documents().CurrentEditor->accessibleName(), QStringLiteral("named.htm"));
  EXPECT_EQ(bytesOf(site() + "named.htm"), "x\r\n");
}

TEST_F(Documents, EachEncodingIsWrittenBackInItsOwnFormAndConversionsLeaveTheDocument) {
  put(site() + "euc.html", "<p>\xa4\xa2</p>\n");  // あ
  put(site() + "ascii.html", "<p>a</p>\r\n");
  THtmlREdit* euc = open(site() + "euc.html");
  EXPECT_EQ(euc->FileCode, 3);
  // The editor holds every document as Shift_JIS with CR LF, whatever the file had. FileCode
  // remembers the file's own code, 3 for EUC, so that saving can turn the text back.
  EXPECT_EQ(euc->text(), "<p>\x82\xa0</p>\r\n");
  EXPECT_FALSE(euc->modified());
  // The caret goes behind the last line end, so the typed character forms a new line without an
  // end.
  euc->setSelStart(euc->textLength());
  euc->replaceSelection("\x82\xa2");  // い
  form->Save1->trigger();
  // い is 82 A2 in the editor and A4 A4 in EUC. The save adds the line end the last line lacks, as
  // LF because the file is EUC.
  EXPECT_EQ(bytesOf(site() + "euc.html"), "<p>\xa4\xa2</p>\n\xa4\xa4\n");

  euc->replaceSelection("!");
  modal->fileAnswers.push_back(chosen(site() + "sjis.html"));
  // Converts by writing another file. The document itself keeps its name, its code and its
  // modified flag, since its own file still lacks the last change; only the history learns of the
  // new path.
  form->KJISS2->trigger();
  EXPECT_EQ(platform::fromQString(modal->fileDialogs.back().fileName), site() + "euc.html");
  EXPECT_EQ(bytesOf(site() + "sjis.html"), "<p>\x82\xa0</p>\r\n\x82\xa2!\r\n");
  EXPECT_EQ(euc->FileName, site() + "euc.html");
  EXPECT_EQ(tabs()[0], "euc.html");
  EXPECT_EQ(euc->FileCode, 3);
  EXPECT_TRUE(euc->modified());
  EXPECT_EQ(program.lists.HistoryList[0], site() + "sjis.html");
  modal->fileAnswers.push_back(chosen(site() + "jis.txt"));
  form->JISJ3->trigger();
  // JIS switches to two-byte characters with ESC $ B and back with ESC ( B around each run. あ is
  // A4 A2 in EUC and the same pair without the high bits, 24 22, here, which reads as $ and a
  // double quote.
  EXPECT_EQ(bytesOf(site() + "jis.txt"), "<p>\x1b$B$\"\x1b(B</p>\n\x1b$B$$\x1b(B!\n");
  EXPECT_EQ(saveDialogs(), 2) << "the dialog comes up for every conversion";

  THtmlREdit* ascii = open(site() + "ascii.html");
  // Code 4 stands for text with no byte outside ASCII. Such a file is saved with LF, even though
  // this one was read with CR LF.
  EXPECT_EQ(ascii->FileCode, 4);
  form->Save1->trigger();
  EXPECT_EQ(bytesOf(site() + "ascii.html"), "<p>a</p>\n");
}

TEST_F(Documents, AShiftJisFileOpenedAndSavedIsTheSameFile) {
  std::string original;
  // Each line mixes two-byte characters with the half-width ｶ, which is a single byte above ASCII.
  // The text ends in CR LF, so the save has no line end to add and the bytes can be compared
  // whole.
  for (int i = 0; i < 200; ++i) original += sj("<li>項目 ") + std::to_string(i) + sj("　ｶ</li>\r\n");
  put(site() + sj("一覧.html"), original);
  THtmlREdit* e = open(site() + sj("一覧.html"));
  EXPECT_EQ(e->FileCode, 1);
  form->Save1->trigger();
  EXPECT_EQ(bytesOf(site() + sj("一覧.html")), original);
}

TEST_F(Documents, BackupsAreMadeOfTheFileOnDiskAndSaveAllRewritesEveryDocument) {
  program.settings.BackupChk = true;
  put(site() + "a.html", sj("<p>日本</p>\r\n"));
  open(site() + "a.html");
  form->New1->trigger();  // untitled: its name is asked for; cancelled, it stays as it is
  // The file is changed behind the editor's back, so the backup shows whether it was made from the
  // disk or from the text in the editor.
  put(site() + "a.html", "changed on disk\r\n");
  form->AllSaveMItem->trigger();
  EXPECT_EQ(bytesOf(site() + "a.html"), sj("<p>日本</p>\r\n")) << "the unmodified document is rewritten";
  EXPECT_EQ(bytesOf(site() + "a.bak"), "changed on disk\r\n");
  // Only the untitled document asks for a name. Cancelling that dialog must not stop the other
  // documents from being written, nor leave a backup for a file that never existed.
  EXPECT_EQ(saveDialogs(), 1);
  EXPECT_FALSE(fs::exists(platform::toOsPath(home() + sj("無題1.bak"))));

  // With BackPathChk off the backup goes to the folder in BackPath instead of beside the document.
  // The folder is given without a slash at the end, so one has to be put in.
  program.settings.BackPathChk = false;
  program.settings.BackPath = home() + "bk";
  fs::create_directories(platform::toOsPath(home() + "bk"));
  // The untitled document is current after New1, and Save1 works on the current one.
  activate(0);
  form->Save1->trigger();
  // This is the file as the save before left it, since a backup is taken before its file is
  // overwritten.
  EXPECT_EQ(bytesOf(home() + "bk/a.bak"), sj("<p>日本</p>\r\n"));
}

TEST_F(Documents, OpeningAFileAlreadyOpenAsksFirst) {
  put(site() + "a.html", "a\r\n");
  open(site() + "a.html");
  modal->messageAnswers = {AnswerNo};
  // Paths are compared without regard to ASCII case, and the question comes before the file is
  // read: no file was made under this spelling, yet the box that appears is the question and not a
  // read error. The message shows the name as it was chosen.
  open(site() + "A.HTML");
  EXPECT_EQ(form->RichEditPc->count(), 1);
  ASSERT_EQ(modal->messages.size(), 1u);
  EXPECT_EQ(lastMessage(), sj("\r\nA.HTMLはすでに開かれています。構わずに開きますか？"));
  EXPECT_EQ(modal->messages[0].icon, platform::MessageIcon::Question);
  EXPECT_EQ(modal->messages[0].buttons, platform::ButtonYes | platform::ButtonNo);
  modal->messageAnswers = {AnswerYes};
  open(site() + "a.html");
  EXPECT_EQ(form->RichEditPc->count(), 2) << "a second, independent document";
}

TEST_F(Documents, TheOpenDialogKeepsTheFilterLastChosenForOpeningAndInserting) {
  put(site() + "a.txt", "a\r\n");
  platform::FileDialogResult all = chosen(site() + "a.txt");
  all.filterIndex = 3;
  // A single answer for three dialogs: the first is accepted with filter 3, the other two find the
  // queue empty and are cancelled.
  modal->fileAnswers = {all};
  form->Open1->trigger();
  form->Open1->trigger();  // cancelled: the filter stays
  form->InsertMItem->trigger();
  ASSERT_EQ(modal->fileDialogs.size(), 3u);
  // Each request records what the dialog was opened with, so a filter chosen in one dialog shows
  // in the next: 1 at first, then 3 twice.
  EXPECT_EQ(modal->fileDialogs[0].filterIndex, 1);
  EXPECT_EQ(modal->fileDialogs[1].filterIndex, 3);
  EXPECT_EQ(modal->fileDialogs[2].filterIndex, 3);
  for (const auto& asked : modal->fileDialogs) EXPECT_TRUE(asked.fileName.isEmpty());
}

TEST_F(Documents, ADropOfThreeFilesCancelledAtTheOpenOneOpensOnlyTheFirst) {
  for (const char* n : {"a.html", "b.html", "c.html"}) put(site() + n, n);
  open(site() + "b.html");
  modal->messageAnswers = {AnswerCancel};
  QList<QUrl> drop;
  for (const char* n : {"a.html", "missing.html", "b.html", "c.html"})
    drop << QUrl::fromLocalFile(QString::fromStdString(site() + n));
  // a.html opens, the missing file is passed over without a message, and b.html, already open,
  // brings up the question. Cancel ends the whole drop there, so c.html is never reached.
  form->DropAccept1->DoDropped(drop);
  EXPECT_EQ(fileNames(), (std::vector<std::string>{site() + "b.html", site() + "a.html"}));
  ASSERT_EQ(modal->messages.size(), 1u);
  EXPECT_EQ(modal->messages[0].buttons,
            platform::ButtonYes | platform::ButtonNo | platform::ButtonCancel);
  // No passes over that file, Yes opens it once more.
  modal->messageAnswers = {AnswerNo, AnswerYes};
  // a.html is open by now as well and takes the first answer, No. b.html takes Yes and opens a
  // second time; c.html is not open yet and needs no answer.
  form->DropAccept1->DoDropped(drop);
  EXPECT_EQ(fileNames(), (std::vector<std::string>{site() + "b.html", site() + "a.html",
                                                   site() + "b.html", site() + "c.html"}));
}

TEST_F(Documents, TheReadingCodeChangesOnlyWhenNothingIsModified) {
  put(site() + "jis.html", "\x1b$B$\"\x1b(B\r\n");
  THtmlREdit* doc = open(site() + "jis.html");
  ASSERT_EQ(doc->FileCode, 2);
  // Changing the reading code reads every document again from disk, which would throw away unsaved
  // text. One modified document is enough to refuse the change.
  doc->setModified(true);
  form->EUCE2->trigger();
  EXPECT_EQ(lastMessage(), sj("\r\nすべての文書を保存してから変更してください。"));
  EXPECT_EQ(modal->messages.back().icon, platform::MessageIcon::Warning);
  // After the refusal both the setting and the check mark must be back at the old value, although
  // the user has just clicked the other item.
  EXPECT_EQ(program.settings.KanjiRead, 0);
  EXPECT_TRUE(form->KA2->isChecked());
  EXPECT_FALSE(form->EUCE2->isChecked());

  doc->setModified(false);
  form->New1->trigger();
  documents().CurrentEditor->replaceSelection("kept");
  // The flag is cleared by hand so that the untitled document passes the check although it has no
  // file to be read again from.
  documents().CurrentEditor->setModified(false);
  form->JISJ2->trigger();
  EXPECT_EQ(program.settings.KanjiRead, 2);
  EXPECT_TRUE(form->JISJ2->isChecked());
  EXPECT_FALSE(form->KA2->isChecked());
  EXPECT_EQ(doc->FileCode, 2) << "read again as JIS";
  EXPECT_EQ(doc->text(), "\x82\xa0\r\n");
  // The document without a file is reported and keeps its text, while the one with a file is read
  // again. A missing file must not empty the editor.
  EXPECT_EQ(lastMessage(), sj("\r\n無題1.htmlが存在しません"));
  EXPECT_EQ(documents().DocumentList[1]->text(), "kept");
  // The choice is stored at once, not only when the program ends, and it is stored as text.
  EXPECT_EQ(platform::RegistryKey(platform::RegistryKey::defaultPath()).readString("Editor", "KanjiRead"),
            "2");

  form->EUCE1->trigger();
  EXPECT_EQ(program.settings.KanjiWrite, 3);
  // The items act as a group: choosing one has to clear all the others.
  for (QAction* a : form->WriteCodeMItem->actions()) EXPECT_EQ(a->isChecked(), a == form->EUCE1);
}

TEST_F(Documents, ClosingATabActivatesTheOneBeforeItOrTheNextForTheFirst) {
  // closing is the tab index before the close. The new current index is one less, but not below
  // zero: closing 2 leads to 1, closing 1 to 0, and closing 0 stays at 0, where the next document
  // has moved in.
  struct Case {
    int closing;
    std::vector<std::string> left;
    std::string current;
  } cases[] = {
      {0, {"b.html", "c.html"}, "b.html"},
      {2, {"a.html", "b.html"}, "b.html"},
      {1, {"a.html", "c.html"}, "a.html"},
  };
  for (const char* n : {"a.html", "b.html", "c.html"}) put(site() + n, n);
  for (const Case& c : cases) {
    for (const char* n : {"a.html", "b.html", "c.html"}) open(site() + n);
    // Only the document expected to become current is marked, so an enabled Save button proves
    // that the toolbar was refreshed for it and not left as it was for the closed one.
    for (THtmlREdit* e : documents().DocumentList)  // Save follows the new current tab
      e->setModified(platform::fileNamePart(e->FileName) == c.current);
    activate(c.closing);
    form->Closebtm->click();
    EXPECT_EQ(tabs(), c.left);
    EXPECT_EQ(platform::fileNamePart(documents().CurrentEditor->FileName), c.current);
    EXPECT_EQ(documents().CurrentIndex, form->RichEditPc->currentIndex());
    EXPECT_TRUE(form->Savebtm->isEnabled());
    // With no document modified, AllCloseMItem asks nothing, and the next round starts with an
    // empty set.
    for (THtmlREdit* e : documents().DocumentList) e->setModified(false);
    form->AllCloseMItem->trigger();
  }
  EXPECT_TRUE(modal->messages.empty());
  // -1 is the index when no document is open; code that uses it to reach into DocumentList has to
  // check for that first.
  EXPECT_EQ(documents().CurrentIndex, -1);
  EXPECT_EQ(buttons(), "110000000");
}

TEST_F(Documents, ClosingAllStopsAtCancelAndDeletesThePreviewCopies) {
  for (const char* n : {"a.html", "b.html"}) put(site() + n, n);
  // Named like the preview copy of a.html, which is tmp_ and the document's file name. other.html
  // is listed as well but does not fit an open document.
  put(site() + "tmp_a.html", "preview");
  put(site() + "other.html", "not a preview of an open document");
  program.lists.PreviewFiles.Add(site() + "tmp_a.html");
  program.lists.PreviewFiles.Add(site() + "other.html");
  open(site() + "a.html")->setModified(true);
  open(site() + "b.html")->setModified(true);
  modal->messageAnswers = {AnswerNo, AnswerCancel};
  form->AllCloseMItem->trigger();
  // The No for a.html has not closed it: all questions are asked before the first document goes,
  // so Cancel at any of them leaves the set complete and the preview copies on disk.
  EXPECT_EQ(form->RichEditPc->count(), 2);
  EXPECT_TRUE(fs::exists(platform::toOsPath(site() + "tmp_a.html")));
  modal->messageAnswers = {AnswerNo, AnswerNo};
  form->AllCloseMItem->trigger();
  EXPECT_EQ(form->RichEditPc->count(), 0);
  EXPECT_TRUE(documents().DocumentList.isEmpty());
  EXPECT_FALSE(fs::exists(platform::toOsPath(site() + "tmp_a.html")));
  EXPECT_TRUE(fs::exists(platform::toOsPath(site() + "other.html")));
  // The list is emptied as a whole, also of the entry whose file was left alone.
  EXPECT_EQ(program.lists.PreviewFiles.Count(), 0);
  EXPECT_EQ(lastMessage(), sj("\r\nb.htmlへの変更を保存しますか？"));
}

TEST_F(Documents, YesWithTheNameDialogCancelledKeepsTheDocumentOpen) {
  // Closing after Yes whose save did not take place would lose the typed text.
  for (QAction* close : {form->Close1, form->AllCloseMItem}) {
    // A new document for each of the two commands, since the No at the end of the round closes it.
    form->New1->trigger();
    documents().CurrentEditor->replaceSelection("typed");
    modal->messageAnswers = {AnswerYes};
    close->trigger();  // no file answer: the name dialog is cancelled
    EXPECT_EQ(form->RichEditPc->count(), 1) << close->objectName().toStdString();
    EXPECT_EQ(documents().CurrentEditor->text(), "typed");
    modal->messageAnswers = {AnswerNo};
    close->trigger();
    EXPECT_EQ(form->RichEditPc->count(), 0);
  }
}

TEST_F(Documents, TheHistoryTakesNewFilesOnTopAndKeepsKnownOnesInPlace) {
  for (const char* n : {"a.html", "b.html"}) put(site() + n, n);
  open(site() + "a.html");
  open(site() + "b.html");
  // a.html is still open, so opening it again brings up the question first.
  modal->messageAnswers = {AnswerYes};
  open(site() + "a.html");
  // Opening a known file again does not move it up: b.html, opened later, stays above a.html.
  EXPECT_EQ(program.lists.HistoryList.items(),
            (std::vector<std::string>{site() + "b.html", site() + "a.html"}));
  EXPECT_TRUE(form->HistStartMBar->isVisible());
  QList<QAction*> items = form->File1->actions();
  qsizetype start = items.indexOf(form->HistStartMBar);
  // The entries sit between two marker items in the File menu, so two files put the end marker
  // three places after the start.
  ASSERT_EQ(items.indexOf(form->HistEndMBar), start + 3);
  EXPECT_EQ(platform::fromQString(items[start + 1]->text()), historyCaption(0, site() + "b.html"));
  EXPECT_EQ(platform::fromQString(items[start + 2]->text()), historyCaption(1, site() + "a.html"));
}

TEST_F(Documents, ANewDocumentReadsTheTemplateAndItsPathEntersTheHistory) {
  put(home() + "tpl/page.html", "<html>\r\n</html>\r\n");
  program.settings.ReadTemplChk = true;
  // The template is looked up by name without regard to ASCII case: "PAGE" finds "page".
  // TemplateNames and TemplatePaths run side by side, and an entry of one belongs to the entry at
  // the same index in the other.
  program.settings.ReadTemplName = "PAGE";
  program.lists.TemplateNames.Add("page");
  program.lists.TemplatePaths.Add(home() + "tpl/page.html");
  form->New1->trigger();
  EXPECT_EQ(documents().CurrentEditor->text(), "<html>\r\n</html>\r\n");
  // Only the text comes from the template. The document keeps its untitled name, so a later save
  // cannot overwrite the template.
  EXPECT_EQ(documents().CurrentEditor->FileName, home() + sj("無題1.html"));
  EXPECT_FALSE(documents().CurrentEditor->modified());
  EXPECT_EQ(program.lists.HistoryList[0], home() + "tpl/page.html");
}

TEST_F(Documents, InsertingAFilePutsItsTextAtTheCaret) {
  put(site() + "part.html", "\xa4\xa2\n");  // EUC あ
  put(site() + "doc.html", "ab\r\n");
  THtmlREdit* e = open(site() + "doc.html");
  e->setSelStart(1);
  modal->fileAnswers.push_back(chosen(site() + "part.html"));
  form->InsertMItem->trigger();
  // "ab" with the caret at 1: the file's あ arrives as 82 A0 with CR LF and is put between the two
  // letters. The caret stays in front of the inserted text.
  EXPECT_EQ(e->text(), "a\x82\xa0\r\nb\r\n");
  EXPECT_EQ(e->selStart(), 1u);
  EXPECT_TRUE(e->modified());
  EXPECT_TRUE(form->Savebtm->isEnabled());
  EXPECT_TRUE(form->Undobtn->isEnabled());
  EXPECT_EQ(program.lists.HistoryList.Count(), 1) << "an inserted file does not enter the history";
  EXPECT_EQ(e->FileCode, 3) << "the code the file was read in";

  // A selection is replaced by the file's text.
  e->select(0, 1);
  modal->fileAnswers.push_back(chosen(site() + "part.html"));
  form->InsertMItem->trigger();
  EXPECT_EQ(e->text(), "\x82\xa0\r\n\x82\xa0\r\nb\r\n");
  EXPECT_EQ(e->selStart(), 0u);
  EXPECT_EQ(e->selLength(), 0u);

  // Undoing gives back what was replaced, then the text before the first insertion.
  e->Undo();
  EXPECT_EQ(e->text(), "a\x82\xa0\r\nb\r\n");
  e->Undo();
  EXPECT_EQ(e->text(), "ab\r\n");
}

TEST_F(Documents, AWriteOnlySaveWritesTheCopyAndLeavesEverythingElse) {
  program.settings.BackupChk = true;
  put(site() + "doc.html", "\xa4\xa2\n");  // EUC あ
  put(site() + "tmp_doc.html", "older copy");
  THtmlREdit* e = open(site() + "doc.html");
  e->replaceSelection("x");
  // The last argument picks the code to write in: 0 keeps the document's own, here EUC with LF,
  // and 1 gives Shift_JIS with CR LF, as in the call further down.
  ASSERT_TRUE(form->SaveDocument(SaveMode::WriteOnly, 0, site() + "tmp_doc.html", 0));
  EXPECT_EQ(bytesOf(site() + "tmp_doc.html"), "x\xa4\xa2\n") << "in the document's own code";
  ASSERT_TRUE(form->SaveDocument(SaveMode::WriteOnly, 0, home() + "fresh.html", 1));
  EXPECT_EQ(bytesOf(home() + "fresh.html"), "x\x82\xa0\r\n");
  EXPECT_EQ(modal->fileDialogs.size(), 1u) << "only the Open dialog: no name is asked";
  // A backup would have been possible, since tmp_doc.html existed and BackupChk is on, but a
  // write-only save makes none.
  EXPECT_FALSE(fs::exists(platform::toOsPath(site() + "tmp_doc.bak")));
  EXPECT_EQ(e->FileName, site() + "doc.html");
  EXPECT_EQ(tabs()[0], "doc.html");
  // The text went to another file, so the document still counts as unsaved.
  EXPECT_TRUE(e->modified());
  EXPECT_TRUE(form->Savebtm->isEnabled());
  EXPECT_EQ(program.lists.HistoryList.items(), std::vector<std::string>{site() + "doc.html"});
}

TEST_F(Documents, ClosingTheProgramAsksAboutEachModifiedDocument) {
  form->show();
  QApplication::processEvents();
  form->New1->trigger();  // untitled: Yes asks for a name, which is cancelled
  documents().CurrentEditor->replaceSelection("u");
  for (const char* n : {"a.html", "b.html"}) {
    put(site() + n, n);
    open(site() + n)->setModified(true);
  }
  // The questions follow the order of the tabs: Yes for the untitled one, whose name dialog is
  // cancelled, No for a.html, Cancel for b.html.
  modal->messageAnswers = {AnswerYes, AnswerNo, AnswerCancel};
  EXPECT_FALSE(form->close());
  EXPECT_EQ(modal->messages.size(), 3u);
  EXPECT_EQ(saveDialogs(), 1);
  EXPECT_EQ(form->RichEditPc->count(), 3);

  modal->messages.clear();
  modal->messageAnswers = {AnswerNo, AnswerCancel};
  EXPECT_FALSE(form->close());
  EXPECT_EQ(modal->messages.size(), 2u) << "the third is not asked about";

  // Yes on the untitled one with its dialog cancelled: the others are asked, then the
  // program stays open rather than lose the untitled text.
  modal->messages.clear();
  // The cancelled name dialog does not stop the round. a.html is passed over and b.html is saved,
  // but the close is still refused at the end.
  modal->messageAnswers = {AnswerYes, AnswerNo, AnswerYes};
  EXPECT_FALSE(form->close());
  EXPECT_EQ(modal->messages.size(), 3u);
  EXPECT_EQ(form->RichEditPc->count(), 3);
  EXPECT_EQ(bytesOf(site() + "b.html"), "b.html\n") << "saved";
  EXPECT_EQ(bytesOf(site() + "a.html"), "a.html") << "not saved";

  // b.html was saved in the last round and is no longer modified, so two answers are enough, for
  // the untitled document and for a.html.
  modal->messageAnswers = {AnswerNo, AnswerNo};
  EXPECT_TRUE(form->close());
}

TEST_F(Documents, AFailedSaveLeavesTheDocumentAsItWas) {
  put(site() + "a.html", "a\r\n");
  THtmlREdit* e = open(site() + "a.html");
  e->replaceSelection("x");
  // The folders do not exist and the save does not make them, so the writing fails after a name
  // has been chosen.
  modal->fileAnswers.push_back(chosen(site() + "no/such/folder/b.html"));
  form->SaveAs1->trigger();
  ASSERT_EQ(modal->messages.size(), 1u);
  EXPECT_EQ(modal->messages[0].icon, platform::MessageIcon::Error);
  EXPECT_NE(lastMessage().find("b.html"), std::string::npos) << lastMessage();
  // Name, tab, flag and history may change only after the file has been written. Had the new name
  // been taken over earlier, the document would now point at a file that does not exist.
  EXPECT_EQ(e->FileName, site() + "a.html");
  EXPECT_EQ(tabs()[0], "a.html");
  EXPECT_TRUE(e->modified());
  EXPECT_TRUE(form->Savebtm->isEnabled());
  EXPECT_EQ(program.lists.HistoryList.items(), std::vector<std::string>{site() + "a.html"});
}

TEST_F(Documents, FilesTooLargeOrNamesWithoutShiftJisAreRefusedAndNothingOpens) {
  // One byte over the limit, the smallest size that has to be refused.
  put(site() + "big.html", std::string(kMaxDocumentBytes + 1, 'a'));
  open(site() + "big.html");
  EXPECT_EQ(form->RichEditPc->count(), 0);
  EXPECT_NE(lastMessage().find(sj("big.html は大きすぎるため開けません")), std::string::npos);

  platform::FileDialogResult r;
  r.accepted = true;
  // This Hangul syllable has no place in Shift_JIS, in which the program keeps its paths, so the
  // name cannot be held at all and is refused before any file is opened.
  r.files << QString::fromUtf8("/tmp/\xed\x95\x9c.html");  // 한
  modal->fileAnswers.push_back(r);
  form->Open1->trigger();
  EXPECT_EQ(form->RichEditPc->count(), 0);
  // The message is searched as a QString, because the name could not be compared in Shift_JIS.
  EXPECT_NE(modal->messages.back().text.indexOf(QString::fromUtf8("\xed\x95\x9c.html")), -1);
  EXPECT_EQ(modal->messages.size(), 2u);

  // Inserting a file that would take the text over the limit inserts nothing.
  std::string lines;
  while (lines.size() <= kMaxDocumentBytes / 2) lines += std::string(62, 'x') + "\r\n";
  // The text is made of 64-byte lines and is just over half the limit: it fits in the editor once,
  // but not twice.
  put(site() + "half.html", lines);
  form->New1->trigger();
  documents().CurrentEditor->replaceSelection(lines);
  modal->fileAnswers.push_back(chosen(site() + "half.html"));
  form->InsertMItem->trigger();
  // The length is exactly that of the text before, so nothing was inserted, not even a part that
  // would still have fitted.
  EXPECT_EQ(documents().CurrentEditor->textLength(), lines.size());
  EXPECT_EQ(modal->messages.size(), 3u);
}

TEST_F(Documents, AFileWithinTheLimitOnDiskButNotInTheEditorOpensNothing) {
  // LF line ends become CR LF: half the limit in LFs is more than the editor holds.
  const std::string file = site() + "lines.html";
  // Half the limit and one more LF pass the check of the file size, but each becomes two bytes in
  // the editor, which makes the text larger than the limit.
  put(file, std::string(kMaxDocumentBytes / 2 + 1, '\n'));
  program.lists.HistoryList.Add(file);
  // The entry was added to the list directly, so the menu has to be rebuilt before it has an item
  // to trigger.
  form->RebuildMenu(MenuKind::History);
  QList<QAction*> items = form->File1->actions();
  // The first entry stands right behind the start marker.
  QAction* history = items[items.indexOf(form->HistStartMBar) + 1];
  const std::function<void()> ways[] = {
      [&] { open(file); },
      [&] { history->trigger(); },
      [&] { form->DropAccept1->DoDropped({QUrl::fromLocalFile(platform::toQString(file))}); },
  };
  for (const auto& way : ways) {
    modal->messages.clear();
    way();
    // Each way of opening must end with one message and no tab; an empty document left behind
    // could be saved over the user's file.
    EXPECT_EQ(form->RichEditPc->count(), 0);
    ASSERT_EQ(modal->messages.size(), 1u);
    EXPECT_NE(lastMessage().find(sj("lines.html は大きすぎるため開けません")), std::string::npos);
  }
  // Nor does a file that cannot be read (reading it fails with an I/O error).
  modal->messages.clear();
  open("/proc/self/mem");
  EXPECT_EQ(form->RichEditPc->count(), 0);
  ASSERT_EQ(modal->messages.size(), 1u);
  EXPECT_NE(lastMessage().find(sj("を読み込めません")), std::string::npos) << lastMessage();
}

TEST_F(Documents, CutAndCopyFollowTheSelectionOfTheEditor) {
  form->New1->trigger();
  THtmlREdit* e = documents().CurrentEditor;
  e->replaceSelection("abc");
  e->select(0, 2);
  form->UpdateCutCopy(e);
  EXPECT_TRUE(form->Cutbtm->isEnabled() && form->Copybtm->isEnabled());
  // Setting the caret drops the selection, so there is nothing to cut or copy any more.
  e->setSelStart(1);
  form->UpdateCutCopy(e);
  EXPECT_FALSE(form->Cutbtm->isEnabled() || form->Copybtm->isEnabled());
  form->UpdateCutCopy(form->RichEditPc);  // any other control changes nothing
  EXPECT_FALSE(form->Cutbtm->isEnabled());
  QComboBox row;  // an inspector row editor: both, whatever it holds
  form->UpdateCutCopy(&row);
  EXPECT_TRUE(form->Cutbtm->isEnabled() && form->Copybtm->isEnabled());
  // The same control as before, but now with both buttons on. Together the two calls show that it
  // leaves the state alone rather than switching it off.
  form->UpdateCutCopy(form->RichEditPc);
  EXPECT_TRUE(form->Cutbtm->isEnabled());
}

TEST_F(Documents, AUtf8PageIsEditedAndSavedAsUtf8AndTheTabSaysSo) {
  put(site() + "u.html", "\xEF\xBB\xBF<p>\xE3\x81\x82</p>\n");  // BOM, <p>あ</p>, LF
  THtmlREdit* page = open(site() + "u.html");
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->FileCode, text::kcUTF8);
  // The BOM is not part of the text. It is kept as a property of the file and written again by the
  // save, so the user cannot delete it or type before it.
  EXPECT_EQ(page->text(), "<p>\x82\xa0</p>\r\n");
  auto hint = [&] { return platform::fromQString(form->RichEditPc->tabToolTip(0)); };
  // The tooltip names the code, the BOM and the line ends, which cannot be seen in the text
  // itself.
  EXPECT_NE(hint().find(sj("UTF-8 (BOM 付き, LF)")), std::string::npos) << hint();
  page->setSelStart(page->textLength());
  page->replaceSelection(sj("漢字"));
  form->Save1->trigger();
  // The typed characters are converted from Shift_JIS to UTF-8, and the BOM and the LF line ends
  // come back as they were read.
  EXPECT_EQ(bytesOf(site() + "u.html"), "\xEF\xBB\xBF<p>\xE3\x81\x82</p>\n\xE6\xBC\xA2\xE5\xAD\x97\n");

  // Choosing EUC as the writing code shows at once in the hint, and the save follows it.
  form->KA2Click(form->WriteCodeMItem->actions()[3]);
  EXPECT_NE(hint().find("EUC (LF)"), std::string::npos) << hint();
  form->Save1->trigger();
  // 漢 is 8A BF in the editor and B4 C1 in EUC, 字 is 8E 9A and BB FA. The BOM belongs to UTF-8 and
  // is not written here.
  EXPECT_EQ(bytesOf(site() + "u.html"), "<p>\xa4\xa2</p>\n\xb4\xc1\xbb\xfa\n");

  // Inserting a UTF-8 file that editing would change inserts nothing.
  put(site() + "emoji.html", "\xF0\x9F\x98\x80\n");
  std::size_t messages = modal->messages.size();
  modal->fileAnswers.push_back(chosen(site() + "emoji.html"));
  // The emoji has no Shift_JIS form, so inserting it would alter or lose it. The file is refused
  // as a whole, and the message names the character by its code point.
  form->InsertMItem->trigger();
  EXPECT_EQ(modal->messages.size(), messages + 1);
  EXPECT_NE(lastMessage().find("U+1F600"), std::string::npos) << lastMessage();
  EXPECT_EQ(page->text(), "<p>\x82\xa0</p>\r\n\x8a\xbf\x8e\x9a");
}

TEST_F(Documents, FilesWithNulBytesOrALoneLeadByteAtTheEndAreSavedWhole) {
  using namespace std::string_literals;
  struct Case {
    const char* what;
    std::string file;
    std::string text;   // what the editor holds
    std::string saved;  // the file after Save
  };
  // The s suffix keeps the full length of each literal, where a plain C string would end at its
  // first NUL. 日 is 93 FA in the editor, C6 FC in EUC, 46 7C in JIS and E6 97 A5 in UTF-8. The
  // lone 82 is a lead byte without its second byte: the line end added on opening must follow it
  // whole, without the CR being taken as that second byte.
  const Case cases[] = {
      {"Shift_JIS", "\x93\xfa\0b\r\nline2\r\n"s, "\x93\xfa\0b\r\nline2\r\n"s,
       "\x93\xfa\0b\r\nline2\r\n"s},
      {"EUC", "\xc6\xfc\0b\nc\0\n"s, "\x93\xfa\0b\r\nc\0\r\n"s, "\xc6\xfc\0b\nc\0\n"s},
      {"JIS", "\x1b$BF|\x1b(B\0b\n"s, "\x93\xfa\0b\r\n"s, "\x1b$BF|\x1b(B\0b\n"s},
      {"NUL first", "\0\x93\xfa\r\n"s, "\0\x93\xfa\r\n"s, "\0\x93\xfa\r\n"s},
      {"UTF-8", "\xe6\x97\xa5\0b\n\0\n"s, "\x93\xfa\0b\r\n\0\r\n"s, "\xe6\x97\xa5\0b\n\0\n"s},
      {"lone lead byte last", "\x93\xfa\r\nend\x82"s, "\x93\xfa\r\nend\x82\r\n"s,
       "\x93\xfa\r\nend\x82\r\n"s},
      {"lone lead byte alone", "end\x82"s, "end\x82\r\n"s, "end\x82\r\n"s},
      {"lone lead byte before NUL", "\x93\xfa\x82\0x"s, "\x93\xfa\x82\0x\r\n"s,
       "\x93\xfa\x82\0x\r\n"s},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    put(site() + "nul.html", c.file);
    THtmlREdit* e = open(site() + "nul.html");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->text(), c.text);
    e->setModified(true);
    form->Save1->trigger();
    EXPECT_EQ(bytesOf(site() + "nul.html"), c.saved);
    EXPECT_TRUE(modal->messages.empty()) << lastMessage();
    // Closed in each round, since the next one opens the same path and would otherwise be asked
    // about it.
    form->Close1->trigger();
  }
}

TEST_F(Documents, ADroppedFolderIsPassedOverAndTheFileDroppedWithItOpens) {
  fs::create_directories(platform::toOsPath(site() + "folder"));
  put(site() + "a.html", "a\r\n");
  // The folder is skipped without a message and does not end the drop, so the order of the dropped
  // items does not matter for the file behind it.
  form->DropAccept1->DoDropped({QUrl::fromLocalFile(platform::toQString(site() + "folder")),
                                QUrl::fromLocalFile(platform::toQString(site() + "a.html"))});
  EXPECT_EQ(tabs(), std::vector<std::string>{"a.html"});
  EXPECT_TRUE(modal->messages.empty()) << lastMessage();
}

TEST_F(Documents, ASaveThatTheFileOrFolderRefusesKeepsTheDocumentAsItWas) {
  qmtest::PermissionChecks checks;
  const std::string folder = site() + "locked/";
  fs::create_directories(platform::toOsPath(folder));
  // Both files are put in place while the folder still takes new ones; the permissions are
  // withdrawn afterwards.
  put(folder + "mine.html", "mine\r\n");
  put(folder + "theirs.html", "theirs\r\n");
  ::chmod(platform::toOsPath(folder + "theirs.html").c_str(), 0444);
  THtmlREdit* mine = open(folder + "mine.html");
  THtmlREdit* theirs = open(folder + "theirs.html");
  ::chmod(platform::toOsPath(folder).c_str(), 0555);

  // A read-only file: refused aloud, the file and the document as they were.
  theirs->replaceSelection("x");
  // theirs.html was opened last and is therefore the current document.
  form->Save1->trigger();
  ASSERT_EQ(modal->messages.size(), 1u);
  EXPECT_NE(lastMessage().find("theirs.html"), std::string::npos) << lastMessage();
  EXPECT_EQ(bytesOf(folder + "theirs.html"), "theirs\r\n");
  EXPECT_TRUE(theirs->modified());
  // A new name in a folder that takes no new files: the same.
  modal->fileAnswers.push_back(chosen(folder + "new.html"));
  form->SaveAs1->trigger();
  ASSERT_EQ(modal->messages.size(), 2u);
  EXPECT_NE(lastMessage().find("new.html"), std::string::npos) << lastMessage();
  // The refused name must not stick to the document, or the next plain save would aim at it.
  EXPECT_EQ(theirs->FileName, folder + "theirs.html");
  EXPECT_TRUE(theirs->modified());
  // A file that may be written, in that folder, is written where it is.
  activate(0);
  mine->replaceSelection("more ");
  // The folder takes no new entries, so saving by way of a temporary file that is then renamed
  // would fail here. Writing into the existing file needs only the permission of the file itself.
  form->Save1->trigger();
  EXPECT_EQ(modal->messages.size(), 2u) << lastMessage();
  EXPECT_EQ(bytesOf(folder + "mine.html"), "more mine\n");  // plain ASCII: LF, as read
  EXPECT_FALSE(mine->modified());
  ::chmod(platform::toOsPath(folder).c_str(), 0755);
}
