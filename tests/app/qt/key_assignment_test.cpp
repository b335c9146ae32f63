// The key assignment dialog run from the main window: the commands it lists from the
// menus as they are built, and the shortcuts the window gets from it.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QMenu>
#include <QPushButton>

#include <functional>
#include <memory>
#include <sstream>

#include "app/qt/main_window.h"
#include "custom/qt/key.h"
#include "platform/paths.h"
#include "platform/qt/modal.h"
#include "platform/qt/sjis_qt.h"
#include "platform/registry.h"
#include "platform/sjis_codec.h"
#include "tags/tag_set.h"
#include "support_files/list_rows.h"
#include "support_files/sjis_files.h"

// Qt's own entry for a key press that may be a shortcut.
Q_GUI_EXPORT bool qt_sendShortcutOverrideEvent(QObject* o, ulong timestamp, int k,
                                               Qt::KeyboardModifiers mods, const QString& text,
                                               bool autorep, ushort count);

using namespace app;
using custom::TKeyForm;
using platform::sj;
using qmtest::bytesOf;
using qmtest::clickRow;
using qmtest::put;
using Strings = std::vector<std::string>;

namespace {

std::string home() { return platform::programFolder(); }

// The commands of the main menu of the window as it opens, without tools, templates or
// tag pages.
const char* const kCommands =
    "新規作成, 開く, 閉じる, すべて閉じる, 上書き保存, 名前を付けて保存, すべて保存, ﾃﾝﾌﾟﾚｰﾄ, "
    "ﾌｧｲﾙの挿入, ShiftJISに変換して保存, JISに変換して保存, EUCに変換して保存, 印刷, 終了, "
    "元に戻す, やり直し, 切り取り, コピー, 貼り付け, すべて選択, 検索, 置換, 次を検索, "
    "大文字を小文字に, 小文字を大文字に, 半角ｶﾅを全角ｶﾅに, タグを取り除く, タグだけを残す, "
    "< > を特殊記号に, 改行を<P>に, 改行を<BR>に, 日付の挿入, 先頭行へ移動, 最終行へ移動, 再描画, "
    "Netscapeでﾘﾛｰﾄﾞ, IExploreでﾘﾛｰﾄﾞ, Netscapeの起動, IExploreの起動, ﾀｸﾞ編集, 外部ﾂｰﾙ編集, "
    "全般の設定, ｷｰ割り当て, ﾃﾝﾌﾟﾚｰﾄの編集, ﾌｫﾝﾄの設定, 自動判別, ShiftJISで読込む, JISで読込む, "
    "EUCで読込む, 読込時と同じ, ShiftJISで保存, JISで保存, EUCで保存, ﾃｷｽﾄの折り返し, 状況感知型ﾍﾙﾌﾟ, "
    "目次, ﾄﾋﾟｯｸの検索, ﾊﾞｰｼﾞｮﾝ情報'";

// Cuts the UTF-8 list at each ", " and converts the pieces to Shift-JIS, the encoding in which the
// dialog's rows are compared. The last piece has no separator after it and is added after the
// loop, so an empty text gives one empty string and not an empty list.
Strings split(const std::string& utf8) {
  Strings out;
  std::size_t from = 0;
  for (std::size_t at; (at = utf8.find(", ", from)) != std::string::npos; from = at + 2)
    out.push_back(platform::utf8ToSjis(utf8.substr(from, at - from)));
  out.push_back(platform::utf8ToSjis(utf8.substr(from)));
  return out;
}

class KeyAssignment : public ::testing::Test {
 protected:
  platform::ScopedScriptedModal modal;
  ProgramState program;
  std::unique_ptr<THTMLMainForm> form = std::make_unique<THTMLMainForm>(program);

  // Runs the dialog from the Settings menu; `use` works it as the user would and ends it.
  QRect shownAt;
  void runDialog(std::function<void(TKeyForm&)> use) {
    // The dialog is not run in a loop of its own: this function shows it, lets `use` click through
    // it and returns the result that the closing button left.
    modal->formAnswers.push_back([this, use](QDialog& dialog) {
      auto& keys = dynamic_cast<TKeyForm&>(dialog);
      // Read before the dialog is shown, so it is the place the program chose and not one moved by
      // the window system.
      shownAt = keys.geometry();
      keys.show();
      use(keys);
      return keys.result();
    });
    form->K9->trigger();
    // The answer is removed when a dialog takes it. One left over means that the menu item opened
    // nothing.
    ASSERT_TRUE(modal->formAnswers.empty());
  }
  // Leaves by the cancel button, so that asking for the list does not write a key file.
  Strings commands() {
    Strings listed;
    runDialog([&](TKeyForm& keys) {
      listed = qmtest::rowsOf(keys.BehaveListBox);
      keys.KeyCanbtm->click();
    });
    return listed;
  }
  static void choose(QListWidget* list, const char* text) {
    int row = qmtest::rowOf(list, sj(text));
    ASSERT_GE(row, 0) << text;
    clickRow(list, row);
  }
};

}  // namespace

// The expected names come from the menus as they stand, so the list must follow each rebuild.
// Accelerator marks are dropped from them: "ftp(&F)" is listed as "ftp" and "改行(&B)" as "改行". The
// history item and the tool titled "A&B" are not expected in the list.
TEST_F(KeyAssignment, TheCommandsAreThoseOfTheMainMenuAsItIsBuilt) {
  EXPECT_EQ(commands(), split(kCommands));
  EXPECT_EQ(modal->forms, (std::vector<QString>{QStringLiteral("KeyForm")}));

  // Templates, tools, the history and the tag pages as their menus are built.
  program.lists.TemplateNames.Add(sj("基本"));
  program.lists.TemplateNames.Add("frame");
  form->RebuildMenu(MenuKind::Templete);
  for (const char* title : {"ftp(&F)", "A&B", "grep"}) {
    program.lists.ToolTitles.Add(title);
    program.lists.ToolPaths.Add("/bin/true");
  }
  form->RebuildMenu(MenuKind::Tool);
  program.lists.HistoryList.Add("/w/a.html");
  form->RebuildMenu(MenuKind::History);
  tags::TTagSet& set = form->tagSet().get();
  // Appends a page to the live tag set by filling the next free slot and then raising the count.
  // Rebuilding the tag menu afterwards is what makes the new pages visible to the dialog.
  auto page = [&](const char* name, std::initializer_list<std::pair<const char*, bool>> tagList) {
    tags::TPage& p = set.TagPages[set.PageCount++];
    p.Name = sj(name);
    for (const auto& [tag, shown] : tagList) {
      p.Tags[p.Count].Name = sj(tag);
      p.Tags[p.Count++].Show = shown ? tags::tsShown : tags::tsHidden;
    }
  };
  page("文字", {{"太字", true}, {"隠し", false}, {"改行(&B)", true}});
  page("空", {{"隠れた", false}});  // no visible tags: the page is a command itself
  form->RebuildMenu(MenuKind::Tags);

  Strings want = split(kCommands);
  // Edits the expected list at the command `at`. Without `keep` the command is erased and the new
  // names take its place, as the templates do for their placeholder. With `keep` they go in just
  // before it, as the tools do before the command that edits them.
  auto replace = [&](const char* at, Strings with, bool keep) {
    auto p = std::find(want.begin(), want.end(), sj(at));
    ASSERT_NE(p, want.end()) << at;
    if (!keep) p = want.erase(p);
    want.insert(p, with.begin(), with.end());
  };
  replace("ﾃﾝﾌﾟﾚｰﾄ", {sj("基本"), "frame"}, false);
  replace("ﾀｸﾞ編集", {sj("太字"), sj("改行"), sj("空")}, true);
  replace("外部ﾂｰﾙ編集", {"ftp", "grep"}, true);
  EXPECT_EQ(commands(), want);
}

// Follows an assignment from the dialog to the key file, to the menu item and finally to a key
// press that saves a document. In the file Ctrl+S is 16467, which is 16384 for Ctrl plus 83, the
// code of S.
TEST_F(KeyAssignment, AKeyAssignedInTheDialogWorksInTheWindow) {
  put(home() + "site/a.html", sj("日本\r\n"));
  runDialog([&](TKeyForm& keys) {
    EXPECT_TRUE(qmtest::rowsOf(keys.BehaveListBox).size() > 50);
    for (const std::string& text : keys.assignments.KeyList) EXPECT_EQ(text, "") << "empty Default.key";
    choose(keys.BehaveListBox, "上書き保存");
    // The box comes first, because the key list names its keys with the ticked modifiers and
    // "Ctrl+S" has to be there to be chosen.
    keys.CtrlKeyCbox->click();
    choose(keys.KeyListbox, "Ctrl+S");
    keys.KeyOkbtm->click();
  });
  // 710 / 2 - 468 / 2 and 556 / 2 - 253 / 2 (126.5 rounds to 126).
  EXPECT_EQ(shownAt.topLeft(), form->pos() + QPoint(355 - 234, 278 - 126)) << "centred over the window";
  EXPECT_EQ(bytesOf(home() + "Default.key"), sj("上書き保存=16467\r\n"));
  EXPECT_EQ(form->Save1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
  EXPECT_TRUE(form->SaveAs1->shortcut().isEmpty());

  // Qt gives a window's shortcuts effect only while that window is active, so it has to be shown
  // and activated before the key is sent.
  form->show();
  form->activateWindow();
  QApplication::processEvents();
  modal->fileAnswers.push_back({true, {platform::toQString(home() + "site/a.html")}, 1});
  form->Open1->trigger();
  form->documents().CurrentEditor->replaceSelection(sj("語"));
  ASSERT_TRUE(form->documents().CurrentEditor->modified());
  // An event sent straight to the editor would bypass Qt's shortcut map. This call goes through
  // the map and returns true when a shortcut took the key.
  EXPECT_TRUE(qt_sendShortcutOverrideEvent(form->documents().CurrentEditor, 0, Qt::Key_S,
                                           Qt::ControlModifier, QStringLiteral("s"), false, 1));
  EXPECT_FALSE(form->documents().CurrentEditor->modified()) << "Ctrl+S saved";
  EXPECT_EQ(bytesOf(home() + "site/a.html"), sj("語日本\r\n"));
  EXPECT_TRUE(modal->messages.empty());
}

TEST_F(KeyAssignment, TheMenusTakeTheKeyFileAfterCancelToo) {
  // The save button may write the live key file; Cancel then applies it all the same.
  runDialog([&](TKeyForm& keys) {
    choose(keys.BehaveListBox, "印刷");
    choose(keys.KeyListbox, "F5");
    modal->fileAnswers.push_back({true, {platform::toQString(home() + "Default.key")}, 1});
    keys.KeySavebtm->click();
    keys.KeyCanbtm->click();
  });
  EXPECT_EQ(form->Print1->shortcut(), QKeySequence(Qt::Key_F5));

  // Names the print command twice, with 116 for F5 and 117 for F6. The dialog reads the file
  // afresh when it opens and keeps F5, and the menu must agree with it.
  put(home() + "Default.key", sj("印刷=116\r\n印刷=117\r\n"));
  std::string printKey;
  runDialog([&](TKeyForm& keys) {
    printKey = keys.assignments.KeyList[keys.assignments.indexOf(sj("印刷"))];
    keys.KeyCanbtm->click();
  });
  EXPECT_EQ(printKey, "F5") << "the first line of the name";
  EXPECT_EQ(form->Print1->shortcut(), QKeySequence(Qt::Key_F5));
}

TEST_F(KeyAssignment, TheToolsDialogGivesItsItemsTheirKeysAgain) {
  // The numbers are a modifier plus a key: 8315 is 8192 for Shift plus 123 for F12, and 32885 is
  // 32768 for Alt plus 117 for F6. The tool is named without its accelerator mark, although its
  // title below has one.
  put(home() + "Default.key", sj("外部ﾂｰﾙ編集=8315\r\nftp=32885\r\n"));
  program.lists.ToolTitles.Add("ftp(&F)");
  program.lists.ToolPaths.Add("/bin/true");
  SettingsIO(SettingsMode::Write, program.settings, program.lists, *form, program.programFolder);
  // The tools dialog is refused, yet the keys must be on the items afterwards. Nothing else in
  // this test asks for the shortcuts to be applied.
  modal->formAnswers.push_back([](QDialog&) { return int(QDialog::Rejected); });
  form->KR2->trigger();
  EXPECT_EQ(form->KR2->shortcut(), QKeySequence(Qt::SHIFT | Qt::Key_F12));
  ASSERT_EQ(form->ToolsMenu->actions().size(), 3);
  EXPECT_EQ(form->ToolsMenu->actions()[0]->shortcut(), QKeySequence(Qt::ALT | Qt::Key_F6));
}

// Reading another key file and confirming makes that file the current one, kept by its bare name
// as it lies in the program folder. The new assignment is added to b.key after the line already
// there, 16471 being 16384 plus 87 for W, while Default.key is left untouched.
TEST_F(KeyAssignment, AKeyFileReadAndConfirmedBecomesTheSetting) {
  put(home() + "b.key", sj("新規作成=16462\r\n"));
  runDialog([&](TKeyForm& keys) {
    modal->fileAnswers.push_back({true, {platform::toQString(home() + "b.key")}, 1});
    keys.KeyRedbtm->click();
    choose(keys.BehaveListBox, "閉じる");
    keys.CtrlKeyCbox->click();
    choose(keys.KeyListbox, "Ctrl+W");
    keys.KeyOkbtm->click();
  });
  EXPECT_EQ(program.settings.KeyFile, "b.key");
  EXPECT_EQ(platform::RegistryKey(platform::RegistryKey::defaultPath()).readString("AppInfo", "KeyFile"),
            "b.key");
  EXPECT_EQ(bytesOf(home() + "b.key"), sj("新規作成=16462\r\n閉じる=16471\r\n"));
  EXPECT_EQ(bytesOf(home() + "Default.key"), "");
  EXPECT_EQ(form->New1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_N));
  EXPECT_EQ(form->Close1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_W));
}

TEST_F(KeyAssignment, TheShippedKeysAreThoseUsersExpect) {
  const std::string shipped = qmtest::readFile(QM_SOURCE_DIR "/assets/Default.key");
  put(home() + "Default.key", shipped);
  // The file was put in place after the window was made, so the menus have to be told to take
  // their shortcuts from it again.
  form->RebuildMenu(MenuKind::ShortCut);
  const struct {
    QAction* item;
    QKeySequence key;
  } expected[] = {
      {form->New1, Qt::CTRL | Qt::Key_N},         {form->Open1, Qt::CTRL | Qt::Key_O},
      {form->Close1, Qt::CTRL | Qt::Key_W},       {form->Save1, Qt::CTRL | Qt::Key_S},
      {form->SaveAs1, Qt::CTRL | Qt::SHIFT | Qt::Key_S},
      {form->Print1, Qt::CTRL | Qt::Key_P},       {form->UndoMenu, Qt::CTRL | Qt::Key_Z},
      {form->RedoMenu, Qt::CTRL | Qt::Key_Y},     {form->CutMenu, Qt::CTRL | Qt::Key_X},
      {form->CopyMenu, Qt::CTRL | Qt::Key_C},     {form->PasteMenu, Qt::CTRL | Qt::Key_V},
      {form->SelectAllMenu, Qt::CTRL | Qt::Key_A}, {form->FindMenu, Qt::CTRL | Qt::Key_F},
      {form->ReplaceMenu, Qt::CTRL | Qt::Key_R},  {form->NextMenu, QKeySequence(Qt::Key_F3)},
      {form->NetscapeMenu, QKeySequence(Qt::Key_F5)}, {form->ContentsHelp, QKeySequence(Qt::Key_F1)},
  };
  for (const auto& e : expected) EXPECT_EQ(e.item->shortcut(), e.key) << e.item->objectName().toStdString();
  EXPECT_TRUE(form->Exit1->shortcut().isEmpty());

  // Every line names a command, in the dialog's order: confirming it unchanged writes
  // the same bytes.
  runDialog([&](TKeyForm& keys) { keys.KeyOkbtm->click(); });
  EXPECT_EQ(bytesOf(home() + "Default.key"), shipped);
  EXPECT_TRUE(modal->messages.empty());
}
