// The browser commands through the main window: a fake browser of the test suite stands
// in for the real ones, and the modal seam is scripted.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QToolButton>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>

#include "app/qt/controls.h"
#include "app/qt/main_window.h"
#include "platform/paths.h"
#include "platform/qt/modal.h"
#include "platform/qt/sjis_qt.h"
#include "platform/sjis_codec.h"
#include "preview/browser_conversation.h"
#include "support_files/fake_browser.h"
#include "support_files/sjis_files.h"

using namespace app;
using editor::THtmlREdit;
using platform::AnswerNo, platform::AnswerYes;
using platform::sj;
using qmtest::FakeBrowser, qmtest::put, qmtest::bytesOf;
namespace fs = std::filesystem;

namespace {

using Runs = std::vector<std::vector<std::string>>;

// Has to end in a slash, since folder and file names are appended to it directly.
std::string home() { return platform::programFolder(); }
std::string site() { return home() + "site/"; }
// Settings, editor names and recorded calls hold paths in Shift_JIS, while std::filesystem holds
// them in the system's form. This converts the second into the first so that the two can be
// compared.
std::string sjis(const fs::path& p) {
  std::string s;
  platform::fromOsPath(p.string(), s);
  return s;
}
std::string url(const std::string& sjisPath) { return platform::fileUrl(sjisPath); }

// The message texts start with CR LF, so the expected strings carry it as well; without it the
// comparisons with messages() would fail.
const std::string kCannotStart =
    "\r\n" + sj("ブラウザが起動できません。ブラウザへのパスが正しいか確認してください");
const std::string kAsk =
    "\r\n" + sj("文書を保存しますか？（いいえを選択すると変更前の文書がリロードされます）");
const std::string kMissing = "\r\n" + sj("ファイルが存在しないためにリロードできません");

// The browser's conversation as it goes, each call a line, passed on to the real one.
class RecordedConversation : public platform::DdeClient {
 public:
  // Only a reference to the list is kept, so a test can clear calls between two commands and read
  // the next conversation alone, without replacing the client.
  RecordedConversation(std::vector<std::string>& calls, int waitMs)
      : calls_(calls), real_({}, waitMs) {}
  void setServiceApplication(const std::string& c) override {
    calls_.push_back("service " + c);
    real_.setServiceApplication(c);
  }
  void setLink(const std::string& s, const std::string& t) override {
    calls_.push_back("link " + s + " " + t);
    real_.setLink(s, t);
  }
  bool openLink() override {
    // Recorded after the real call, unlike the other methods, because the entry depends on the
    // result. A failed opening therefore shows as "open failed" and can appear more than once in
    // one reload.
    bool open = real_.openLink();
    calls_.push_back(open ? "open" : "open failed");
    return open;
  }
  void executeMacro(const std::string& d) override {
    calls_.push_back("execute " + d);
    real_.executeMacro(d);
  }
  void closeLink() override {
    calls_.push_back("close");
    real_.closeLink();
  }

 private:
  std::vector<std::string>& calls_;
  preview::BrowserConversation real_;
};

// Drives the menu items of a real main form whose two browser paths point at fakes. Members are
// built in the order written: the scripted dialogs must be in place before the form is built, and
// program must exist before the form that works on it. Changes to program.settings made later in a
// test are seen by the next command.
class BrowserCommands : public ::testing::Test {
 protected:
  platform::ScopedScriptedModal modal;
  ProgramState program;
  std::unique_ptr<THTMLMainForm> form = std::make_unique<THTMLMainForm>(program);
  fs::path browsers = fs::path(platform::toOsPath(home())) / "browsers";
  FakeBrowser netscape{browsers / "nn"}, explorer{browsers / "ie", true};
  std::vector<std::string> calls;

  void SetUp() override {
    // Never a real browser, whatever the first start found on PATH.
    program.settings.NNPath = sjis(netscape.path());
    program.settings.IEPath = sjis(explorer.path());
    // Installed before any command runs, so that calls holds every conversation from the first one
    // on.
    recordConversation(preview::kBrowserWaitMs);
    // Building the form must not have raised a box, since the tests count messages from zero.
    ASSERT_TRUE(modal->messages.empty());
  }
  // Replaces the client set before, so a test can call it again with a shorter wait than the one
  // from SetUp.
  void recordConversation(int waitMs) {
    form->browserPreview().setDdeClient(std::make_unique<RecordedConversation>(calls, waitMs));
  }
  // The conversation of one reload that reached the browser.
  std::vector<std::string> conversation(const std::string& command, const char* service,
                                        const std::string& data) {
    // Five entries, in the order the command makes the calls. Tests that care only about the data
    // text read calls[3], the execute entry, and assert the size first so that the index is valid.
    return {"service " + command, std::string("link ") + service + " WWW_OpenURL", "open",
            "execute " + data, "close"};
  }
  // The answer is queued before the trigger, because the command runs its dialog to the end before
  // trigger() returns. The result is whatever document is current afterwards.
  THtmlREdit* open(const std::string& path) {
    platform::FileDialogResult r;
    r.accepted = true;
    r.files << platform::toQString(path);
    modal->fileAnswers.push_back(r);
    form->Open1->trigger();
    return form->documents().CurrentEditor;
  }
  std::vector<std::string> messages() {
    std::vector<std::string> m;
    for (const auto& r : modal->messages) m.push_back(platform::fromQString(r.text));
    return m;
  }
  std::string tab(int i) const { return platform::fromQString(form->RichEditPc->tabText(i)); }
};

}  // namespace

TEST_F(BrowserCommands, TheCopyHoldsTheTextInTheWritingEncodingAndTheDocumentStaysAsItWas) {
  put(site() + "index.html", "<p>\x82\xa0</p>\r\n");  // Shift_JIS あ
  THtmlREdit* e = open(site() + "index.html");
  // The caret stands at the start of a freshly opened document, so the new text lands before the
  // <p>.
  e->replaceSelection("<b>new</b>");
  program.settings.KanjiWrite = 3;  // EUC, with LF line ends
  form->NetscapeMenu->trigger();

  const std::string copy = site() + "tmp_index.html";
  // The editor holds あ as 82 A0 and the copy holds it in EUC as A4 A2, with CR LF turned into LF.
  // The copy includes the unsaved text, while the file on disk keeps its old bytes.
  EXPECT_EQ(bytesOf(copy), "<b>new</b><p>\xa4\xa2</p>\n");
  EXPECT_EQ(bytesOf(site() + "index.html"), "<p>\x82\xa0</p>\r\n");
  // Writing the copy is not a save: the modified flag, the Save button, the tab and the file name
  // must stay, or the user could close the document without being asked about the unsaved text.
  EXPECT_TRUE(e->modified());
  EXPECT_TRUE(form->Savebtm->isEnabled());
  EXPECT_EQ(tab(0), "index.html");
  EXPECT_EQ(e->FileName, site() + "index.html");
  EXPECT_EQ(program.lists.PreviewFiles.items(), std::vector<std::string>{copy});
  EXPECT_EQ(calls, conversation("\"" + program.settings.NNPath + "\" -h", "Netscape", copy));
  EXPECT_EQ(netscape.started(1), (Runs{{"-h"}}));
  EXPECT_EQ(netscape.shown(1), (Runs{{url(copy)}}));
  EXPECT_TRUE(modal->messages.empty());
}

TEST_F(BrowserCommands, EachItemNamesItsBrowserAndItsDataText) {
  put(site() + sj("案内.html"), "x");
  open(site() + sj("案内.html"));
  const std::string copy = site() + sj("tmp_案内.html");
  const std::string nn = "\"" + program.settings.NNPath + "\" -h";
  const std::string ie = "\"" + program.settings.IEPath + "\" -nohome";
  // The command line is the quoted path with a switch, -h for one browser and -nohome for the
  // other. The data text is the bare path for "Netscape" and the path after file:, all in quotes,
  // for "IExplore".
  struct Case {
    QAction* item;
    std::string command;
    const char* service;
    std::string data;
  } cases[] = {
      {form->NetscapeMenu, nn, "Netscape", copy},
      {form->PNetscapeMenu, nn, "Netscape", copy},
      {form->IExploreMenu, ie, "IExplore", "\"file:" + copy + "\""},
      {form->PIExploreMenu, ie, "IExplore", "\"file:" + copy + "\""},
  };
  for (const auto& c : cases) {
    // Each item is compared with one conversation, so the entries of the item before must go.
    calls.clear();
    c.item->trigger();
    EXPECT_EQ(calls, conversation(c.command, c.service, c.data))
        << c.item->objectName().toStdString();
  }
  // Both forms of the data show the same file, and each browser started once.
  EXPECT_EQ(netscape.shown(2), (Runs{{url(copy)}, {url(copy)}}));
  EXPECT_EQ(explorer.shown(2), (Runs{{url(copy)}, {url(copy)}}));
  EXPECT_EQ(netscape.started(), (Runs{{"-h"}}));
  EXPECT_EQ(explorer.started(), (Runs{{"-nohome"}}));
  EXPECT_TRUE(modal->messages.empty());
}

TEST_F(BrowserCommands, EveryReloadRewritesTheCopyAndListsItAgain) {
  // Fixes the written form to Shift_JIS with CR LF, so the expected bytes do not depend on the
  // code found for an empty file.
  program.settings.KanjiWrite = 1;
  put(site() + "a.html", "");
  THtmlREdit* e = open(site() + "a.html");
  const std::string copy = site() + "tmp_a.html";
  for (std::string typed : {"1", "2", "3"}) {
    e->replaceSelection(typed);
    form->IExploreMenu->trigger();
    // The text has no line end of its own and the writing adds one: "1" in the editor becomes "1"
    // CR LF in the copy, and "12" follows in the next round.
    EXPECT_EQ(bytesOf(copy), std::string(e->text()) + "\r\n");
  }
  EXPECT_EQ(bytesOf(copy), "123\r\n");
  // The list is not checked for duplicates, so three reloads of one document leave three equal
  // entries. Code that walks the list must cope with a path whose file an earlier entry has
  // already dealt with.
  EXPECT_EQ(program.lists.PreviewFiles.items(), (std::vector<std::string>{copy, copy, copy}));
  EXPECT_EQ(explorer.shown(3).size(), 3u);
  EXPECT_EQ(explorer.started().size(), 1u);
}

TEST_F(BrowserCommands, WithoutACopyTheDocumentIsSavedAsTheSettingSays) {
  program.settings.TempReLoad = false;
  program.settings.KanjiWrite = 1;
  const std::string file = site() + "doc.html";
  // A save writes CR LF, so the file on disk tells whether the document was saved.
  const std::string onDisk = "old\n";
  // With DocSetIdx 0 a modified document is asked about, with 1 it is saved unasked even when
  // unmodified, and with 2 the browser gets the file as it is on disk. In the third row "old" LF
  // is read as "old" CR LF, "new " is typed before it, and Yes writes "new old" CR LF.
  struct Case {
    int DocSetIdx;
    bool modified;
    std::vector<int> answers;
    bool asked, saved;
  } cases[] = {
      {0, false, {}, false, false},
      {0, true, {AnswerNo}, true, false},
      {0, true, {AnswerYes}, true, true},
      {1, false, {}, false, true},
      {2, true, {}, false, false},
      {5, true, {}, false, false},  // as 2: only the settings dialog sets it, to 0 to 2
  };
  for (const auto& c : cases) {
    // Written afresh each round, because a round that saves leaves CR LF behind and would hide
    // whether the next one saved.
    put(file, onDisk);
    THtmlREdit* e = open(file);
    if (c.modified) e->replaceSelection("new ");
    program.settings.DocSetIdx = c.DocSetIdx;
    modal->messages.clear();
    modal->messageAnswers.assign(c.answers.begin(), c.answers.end());
    calls.clear();
    form->NetscapeMenu->trigger();
    SCOPED_TRACE(c.DocSetIdx);
    EXPECT_EQ(messages(), c.asked ? std::vector<std::string>{kAsk} : std::vector<std::string>{});
    if (c.asked) {
      EXPECT_EQ(modal->messages[0].icon, platform::MessageIcon::Question);
    }
    EXPECT_EQ(bytesOf(file), c.saved ? (c.modified ? "new old\r\n" : "old\r\n") : onDisk);
    EXPECT_EQ(e->modified(), c.modified && !c.saved);
    // The conversation takes place in every row, also after No: the answer decides about the save,
    // not about the reload.
    ASSERT_EQ(calls.size(), 5u);
    EXPECT_EQ(calls[3], "execute " + file);
    // Clears the flag so that Close1 asks nothing; the file can then be opened again in the next
    // round without the question about a file already open.
    form->documents().CurrentEditor->setModified(false);
    form->Close1->trigger();
  }
  EXPECT_TRUE(program.lists.PreviewFiles.items().empty());
  EXPECT_FALSE(fs::exists(platform::toOsPath(site() + "tmp_doc.html")));
}

TEST_F(BrowserCommands, AnUntitledDocumentIsSentUnderTheNameItsSaveGave) {
  program.settings.TempReLoad = false;
  program.settings.DocSetIdx = 1;
  // The second save goes into this folder and does not create it.
  fs::create_directories(platform::toOsPath(site()));
  form->New1->trigger();
  const std::string untitled = form->documents().CurrentEditor->FileName;
  form->documents().CurrentEditor->replaceSelection("x");

  // Setting 1 saves first, and an untitled document needs a name. No file answer is queued, which
  // counts as cancelling the dialog.
  form->NetscapeMenu->trigger();  // the name dialog cancelled
  EXPECT_EQ(modal->fileDialogs.size(), 1u);
  ASSERT_EQ(calls.size(), 5u);
  // The command goes on after the cancelled save and sends the untitled path, although no file
  // stands there.
  EXPECT_EQ(calls[3], "execute " + untitled);
  EXPECT_FALSE(platform::fileExists(untitled));

  calls.clear();
  platform::FileDialogResult named;
  named.accepted = true;
  named.files << platform::toQString(site() + "named.html");
  modal->fileAnswers.push_back(named);
  form->NetscapeMenu->trigger();
  ASSERT_EQ(calls.size(), 5u);
  // The path is read after the save, not before it; otherwise the browser would be sent the
  // untitled name while the text is in named.html.
  EXPECT_EQ(calls[3], "execute " + site() + "named.html");
  EXPECT_EQ(bytesOf(site() + "named.html"), "x\r\n");
  EXPECT_EQ(tab(0), "named.html");
  EXPECT_TRUE(modal->messages.empty());
}

// With setting 2 no save comes first, so the command finds no file under the untitled name and
// stops before the conversation starts and before the browser is launched.
TEST_F(BrowserCommands, AnUntitledDocumentNeverSavedHasNoFileToShow) {
  program.settings.TempReLoad = false;
  program.settings.DocSetIdx = 2;
  form->New1->trigger();
  form->documents().CurrentEditor->replaceSelection("x");
  form->NetscapeMenu->trigger();
  EXPECT_EQ(messages(), std::vector<std::string>{kMissing});
  EXPECT_EQ(modal->messages[0].icon, platform::MessageIcon::Error);
  EXPECT_TRUE(modal->fileDialogs.empty());
  EXPECT_FALSE(platform::fileExists(form->documents().CurrentEditor->FileName));
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(netscape.started().empty());
}

TEST_F(BrowserCommands, WithoutABrowserBothCommandsSayItCannotStartAndWriteNothing) {
  put(site() + "a.html", "x");
  open(site() + "a.html");
  fs::create_directories(platform::toOsPath(home() + "a folder"));
  // An empty path, a path that exists but is a folder, and one where nothing exists must all be
  // refused alike.
  for (std::string path : {std::string(), home() + "a folder", home() + "missing"}) {
    SCOPED_TRACE(path);
    program.settings.NNPath = path;
    modal->messages.clear();
    form->NetscapeMenu->trigger();
    // Starts the browser without a document, so it shares the check of the path but not the
    // writing of the copy.
    form->KNNN1->trigger();
    EXPECT_EQ(messages(), (std::vector<std::string>{kCannotStart, kCannotStart}));
    for (const auto& m : modal->messages) EXPECT_EQ(m.icon, platform::MessageIcon::Error);
  }
  // The path is checked before the copy is written; in the other order each refused command would
  // leave a file in the user's folder.
  EXPECT_FALSE(platform::fileExists(site() + "tmp_a.html"));
  EXPECT_TRUE(program.lists.PreviewFiles.items().empty());
  EXPECT_TRUE(calls.empty());
}

TEST_F(BrowserCommands, APathWithBlanksIsQuotedForTheReloadAndTakenAsItIsForTheStart) {
  // The two blanks in a row show that the path is passed on unchanged: splitting it at blanks and
  // joining it again would leave only one.
  FakeBrowser blank(browsers / "my browsers" / "two  blanks");
  program.settings.NNPath = sjis(blank.path());
  // Both settings name the same fake, so the starts from both menu items end up in one list and
  // their order can be compared.
  program.settings.IEPath = sjis(blank.path());
  put(site() + "a.html", "x");
  open(site() + "a.html");
  form->NetscapeMenu->trigger();
  EXPECT_EQ(calls[0], "service \"" + sjis(blank.path()) + "\" -h");
  EXPECT_EQ(blank.started(1), (Runs{{"-h"}}));
  form->KNNN1->trigger();
  form->KIE1->trigger();
  // Every start is one more, without switches: this fake hands it to the one running.
  EXPECT_EQ(blank.started(3), (Runs{{"-h"}, {}, {}}));
  EXPECT_TRUE(modal->messages.empty());
}

TEST_F(BrowserCommands, ABrowserThatNeverComesUpEndsTheReloadWithoutAMessage) {
  fs::path runs = browsers / "runs";
  fs::path never = browsers / "never";
  std::ofstream(never) << "#!/bin/sh\necho \"$@\" >> '" << runs.string() << "'\n";
  // A file made by a stream has no execute permission, and without it the path could not be
  // started.
  fs::permissions(never, fs::perms::owner_all);
  program.settings.NNPath = sjis(never);
  const int wait = 300;  // the conversation's own wait is tested with its full length
  recordConversation(wait);
  put(site() + "a.html", "x");
  open(site() + "a.html");
  auto start = std::chrono::steady_clock::now();
  form->NetscapeMenu->trigger();
  // Two openings of at most 300 ms each, plus 1500 ms for starting processes, give a bound of 2100
  // ms.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2 * wait + 1500));
  EXPECT_TRUE(modal->messages.empty());
  // After the first failed opening there is one more try. The execute and close calls are still
  // made without a link, and they must stay silent too.
  EXPECT_EQ(calls, (std::vector<std::string>{
                       "service \"" + sjis(never) + "\" -h", "link Netscape WWW_OpenURL",
                       "open failed", "open failed", "execute " + site() + "tmp_a.html", "close"}));
  EXPECT_EQ(qmtest::readFile(runs), "-h\n-h\n") << "each opening starts it";
}

TEST_F(BrowserCommands, ACopyThatCannotBeWrittenEndsTheCommandInTheErrorBox) {
  program.settings.TempSetIdx = 1;
  // TempSetIdx 1 puts the copy in the Temp folder under home(), so removing that folder makes the
  // writing fail.
  fs::remove_all(platform::toOsPath(home() + "Temp"));
  put(site() + "a.html", "x");
  open(site() + "a.html");
  form->IExploreMenu->trigger();
  ASSERT_EQ(modal->messages.size(), 1u);
  EXPECT_EQ(modal->messages[0].icon, platform::MessageIcon::Error);
  EXPECT_NE(modal->messages[0].caption, platform::tr8("ｴﾗｰ")) << "the standard error box";
  // The failure comes before the copy is listed and before the conversation, so no browser is
  // pointed at a file that was not written.
  EXPECT_TRUE(program.lists.PreviewFiles.items().empty());
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(explorer.started().empty());
}

TEST_F(BrowserCommands, AFileThatIsNotOurCopyIsNeitherReplacedNorDeleted) {
  put(site() + "x.html", "x");
  put(site() + "tmp_x.html", "the user's own page");
  open(site() + "x.html");
  form->NetscapeMenu->trigger();
  ASSERT_EQ(modal->messages.size(), 1u);
  EXPECT_EQ(modal->messages[0].icon, platform::MessageIcon::Error);
  // The message gives the full path, so the user can tell which file stands in the way.
  EXPECT_NE(messages()[0].find(site() + "tmp_x.html"), std::string::npos) << messages()[0];
  EXPECT_EQ(bytesOf(site() + "tmp_x.html"), "the user's own page");
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(program.lists.PreviewFiles.items().empty());

  // Our copy, saved over by the user afterwards, is the user's from then on.
  fs::remove(platform::toOsPath(site() + "tmp_x.html"));
  modal->messages.clear();
  // With the name free the command writes its own copy and lists it, which sets up the second half
  // of the test.
  form->NetscapeMenu->trigger();
  ASSERT_TRUE(modal->messages.empty());
  put(site() + "tmp_x.html", "saved over the copy");
  form->NetscapeMenu->trigger();
  EXPECT_EQ(modal->messages.size(), 1u);
  // Closing a document deletes its listed preview copies. This path is listed, but its content is
  // no longer what the program wrote, so the file has to survive.
  form->Close1->trigger();
  EXPECT_EQ(bytesOf(site() + "tmp_x.html"), "saved over the copy");
}

// Both menus can be triggered with no document open; the command returns at once, with no message
// and no conversation.
TEST_F(BrowserCommands, WithoutADocumentTheReloadDoesNothing) {
  form->NetscapeMenu->trigger();
  form->PIExploreMenu->trigger();
  EXPECT_TRUE(modal->messages.empty());
  EXPECT_TRUE(calls.empty());
}
