// The menus built at run time, the key file's shortcuts, the enabling of items as menus
// open, the word wrap switch and the help menu.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>
#include <QUrl>

#include <filesystem>
#include <memory>

#include "app/file_history.h"
#include "app/qt/controls.h"
#include "app/qt/main_window.h"
#include "platform/paths.h"
#include "platform/qt/error_report.h"
#include "platform/qt/help.h"
#include "platform/qt/modal.h"
#include "platform/qt/sjis_qt.h"
#include "platform/registry.h"
#include "platform/sjis_codec.h"
#include "support_files/shortcut_keys.h"
#include "support_files/sjis_files.h"

using namespace app;
using platform::sj;
namespace fs = std::filesystem;
using qmtest::put;

namespace {

// Drives the main window's menus through a real THTMLMainForm. The tests change the program's
// lists or the key file and call RebuildMenu for the kind of menu concerned, or emit aboutToShow
// by hand, and then read captions, enabled flags, shortcuts and properties back from the actions.
// The window works on the fixture's ProgramState, so what a test puts into its lists reaches the
// menus at the next rebuild. Dialogs and message boxes are answered by the scripted modal, whose
// recorded messages the tests compare.
std::string home() { return platform::programFolder(); }

// Turns a menu into text so that one assertion compares it whole. A separator gives "-" when
// visible and "(-)" when hidden, which keeps a hidden one apart from a missing one. Other captions
// keep their ampersands and are in the encoding that sj() yields.
std::vector<std::string> captions(const QList<QAction*>& items) {
  std::vector<std::string> c;
  for (QAction* a : items)
    c.push_back(a->isSeparator() ? (a->isVisible() ? "-" : "(-)")
                                 : platform::fromQString(a->text()));
  return c;
}

// The history entries are the actions of File1 strictly between HistStartMBar and HistEndMBar.
// Both separators must be in the menu, in that order, even when hidden, as the walk ends at the
// second. With no entries the first action looked at is already HistEndMBar and the result is
// empty. The tests call this again after a rebuild rather than keep the pointers.
std::vector<QAction*> historyItems(THTMLMainForm& form) {
  QList<QAction*> all = form.File1->actions();
  std::vector<QAction*> items;
  for (qsizetype i = all.indexOf(form.HistStartMBar) + 1; all[i] != form.HistEndMBar; ++i)
    items.push_back(all[i]);
  return items;
}

// At namespace scope so that recordUrl, a plain function, can reach it. It therefore outlasts a
// test, and a test that counts its entries has to clear it first.
std::vector<QUrl> opened;
// Takes the place of the system's opener: it notes the address and returns true, and nothing is
// launched.
bool recordUrl(const QUrl& url) {
  opened.push_back(url);
  return true;
}

// The order of the members matters. The modal is in place before the window's constructor can show
// a message, and the window, declared last, is destroyed before the state it works on.
class Menus : public ::testing::Test {
 protected:
  platform::ScopedScriptedModal modal;
  ProgramState program;
  std::unique_ptr<THTMLMainForm> form = std::make_unique<THTMLMainForm>(program);
  DocumentSet& documents() const { return form->documents(); }

  // One digit per item in the order given: "110" means that the first two are enabled and the
  // third is not. For a submenu the tests pass its menuAction, the action that stands for it in
  // the parent menu.
  std::string enabled(std::initializer_list<QAction*> items) {
    std::string s;
    for (QAction* a : items) s += a->isEnabled() ? '1' : '0';
    return s;
  }
  // Keyboard focus and window shortcuts need an active window, and activation arrives as an event,
  // so the events are run before the test goes on.
  void showActive() {
    form->show();
    form->activateWindow();
    QApplication::processEvents();
  }
};

}  // namespace

TEST_F(Menus, ToolsAndTemplatesAreListedAboveTheirFixedItems) {
  // Without tools the separator is hidden rather than removed, so the menu does not open with a
  // stray line.
  EXPECT_EQ(captions(form->ToolsMenu->actions()), (std::vector<std::string>{"(-)", sj("外部ﾂｰﾙ編集(&E)...")}));
  program.lists.ToolTitles.Add(sj("メモ帳"));
  program.lists.ToolTitles.Add("&Grep");
  program.lists.ToolPaths.Add("/usr/bin/a");
  program.lists.ToolPaths.Add("/usr/bin/b");
  form->RebuildMenu(MenuKind::Tool);
  EXPECT_EQ(captions(form->ToolsMenu->actions()),
            (std::vector<std::string>{sj("メモ帳"), "&Grep", "-", sj("外部ﾂｰﾙ編集(&E)...")}));
  // Tag is the place in the tool list counted from 0, so the second tool has 1. The handler is
  // kept beside it by name.
  EXPECT_EQ(form->ToolsMenu->actions()[1]->property("Tag").toInt(), 1);
  EXPECT_EQ(form->ToolsMenu->actions()[1]->property("OnClick").toByteArray(), "ToolItemClick");
  // Now there is one title but still two paths. The menu follows the titles and shows one tool.
  program.lists.ToolTitles.Delete(0);
  form->RebuildMenu(MenuKind::Tool);
  EXPECT_EQ(captions(form->ToolsMenu->actions()),
            (std::vector<std::string>{"&Grep", "-", sj("外部ﾂｰﾙ編集(&E)...")}));

  program.lists.TemplateNames.Add("base");
  program.lists.TemplateNames.Add("frame");
  // Rebuilding twice must leave the same two items. A rebuild that merely appended would give
  // base, frame, base, frame.
  form->RebuildMenu(MenuKind::Templete);
  form->RebuildMenu(MenuKind::Templete);
  EXPECT_EQ(captions(form->TempMItem->actions()), (std::vector<std::string>{"base", "frame"}));
  EXPECT_EQ(form->TempMItem->actions()[0]->property("Tag").toInt(), 0);

  // With no pages listed above it, the separator is the menu's first action.
  form->RebuildMenu(MenuKind::Tags);
  EXPECT_EQ(form->TagMenuItem->actions().front(), form->TagBarMItem);
  EXPECT_FALSE(form->TagBarMItem->isVisible()) << "no tag pages";
}

TEST_F(Menus, TheHistoryIsListedBetweenItsSeparators) {
  EXPECT_TRUE(historyItems(*form).empty());
  EXPECT_FALSE(form->HistStartMBar->isVisible());
  EXPECT_TRUE(form->HistEndMBar->isVisible());
  // The two paths are 36 and 37 characters long. The checks below expect the first in full and the
  // second as its file name alone.
  const std::string p36 = "/home/user/site/pages/top/index.html";
  const std::string p37 = "/home/user/site/pages/top/index2.html";
  // Eight short entries fill places 0 to 7, so the long paths land at 8 and 9 and are numbered 9
  // and 10.
  for (int i = 0; i < 8; ++i) program.lists.HistoryList.Add("/w/" + std::to_string(i) + ".html");
  program.lists.HistoryList.Add(p36);
  program.lists.HistoryList.Add(p37);
  form->RebuildMenu(MenuKind::History);
  std::vector<QAction*> items = historyItems(*form);
  ASSERT_EQ(items.size(), 10u);
  EXPECT_TRUE(form->HistStartMBar->isVisible());
  // Captions count from 1 while Tag counts from 0. A number of one digit has a space before it,
  // which "&10" lacks.
  EXPECT_EQ(platform::fromQString(items[0]->text()), sj(" &1　/w/0.html"));
  EXPECT_EQ(platform::fromQString(items[8]->text()), sj(" &9　") + p36);
  EXPECT_EQ(platform::fromQString(items[9]->text()), sj("&10　index2.html"));
  EXPECT_EQ(items[9]->property("Tag").toInt(), 9);
  program.lists.HistoryList.Clear();
  form->RebuildMenu(MenuKind::History);
  EXPECT_TRUE(historyItems(*form).empty());
  EXPECT_FALSE(form->HistStartMBar->isVisible());
}

TEST_F(Menus, AHistoryItemOpensItsFileOrDropsItWhenItIsGone) {
  put(home() + "site/a.html", "a");
  program.lists.HistoryList.Add(home() + "site/gone.html");
  program.lists.HistoryList.Add(home() + "site/a.html");
  form->RebuildMenu(MenuKind::History);
  // The click on the missing file warns, drops the entry from the list and rebuilds the menu
  // itself: the test calls no RebuildMenu, yet item 0 is a.html afterwards.
  historyItems(*form)[0]->trigger();
  ASSERT_EQ(modal->messages.size(), 1u);
  EXPECT_EQ(platform::fromQString(modal->messages[0].text), sj("\r\n指定したファイルが存在しません"));
  EXPECT_EQ(modal->messages[0].icon, platform::MessageIcon::Warning);
  EXPECT_EQ(program.lists.HistoryList.items(), std::vector<std::string>{home() + "site/a.html"});
  EXPECT_EQ(historyItems(*form).size(), 1u);
  EXPECT_EQ(form->RichEditPc->count(), 0);

  historyItems(*form)[0]->trigger();
  ASSERT_EQ(documents().DocumentList.size(), 1);
  EXPECT_EQ(documents().CurrentEditor->FileName, home() + "site/a.html");
  // Opening a file that is already open asks first. The answer must be queued before the click,
  // because the question is put while trigger() runs.
  modal->messageAnswers = {platform::AnswerNo};
  historyItems(*form)[0]->trigger();
  EXPECT_EQ(documents().DocumentList.size(), 1) << "already open, and No";
  EXPECT_EQ(platform::fromQString(modal->messages.back().text),
            sj("\r\na.htmlはすでに開かれています。構わずに開きますか？"));
}

TEST_F(Menus, ShortcutsComeFromTheKeyFileByBehaviourName) {
  const std::string keyFile = home() + "Default.key";
  // Each line is a name, "=" and a key as a decimal number with the modifier in the high bits.
  // 16462 is 0x404E: 0x4000 for Ctrl plus 0x4E for N. 16463 and 16465 give Ctrl+O and Ctrl+Q in
  // the same way.
  put(keyFile, sj("新規作成=16462\r\n開く=16463\r\n開く=116\r\n閉じる(&C)=115\r\n終了=16465\r\n"));
  form->RebuildMenu(MenuKind::ShortCut);
  EXPECT_EQ(form->New1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_N));
  EXPECT_EQ(form->Open1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_O)) << "the first line counts";
  EXPECT_TRUE(form->Close1->shortcut().isEmpty()) << "named by its caption, not its behaviour";
  EXPECT_EQ(form->Exit1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
  EXPECT_TRUE(modal->messages.empty());

  // A bad value ends the rebuild there: the items before it are reset or set, the ones
  // after it keep what they had.
  put(keyFile, sj("開く=8276\r\n印刷=abc\r\n"));
  // The failed number conversion leaves RebuildMenu as an exception. guarded catches it and shows
  // it as an error message, which the next lines check.
  platform::guarded([&] { form->RebuildMenu(MenuKind::ShortCut); });
  ASSERT_EQ(modal->messages.size(), 1u);
  EXPECT_EQ(modal->messages[0].icon, platform::MessageIcon::Error);
  EXPECT_EQ(platform::fromQString(modal->messages[0].text), sj("'abc' は有効な整数値ではありません"));
  // New1 has no line in this file and comes before the bad one, so its Ctrl+N is cleared. Open1
  // gets 8276, which is 0x2054: 0x2000 for Shift plus 0x54 for T. Exit1 comes after it and still
  // has Ctrl+Q from the first file.
  EXPECT_TRUE(form->New1->shortcut().isEmpty());
  EXPECT_EQ(form->Open1->shortcut(), QKeySequence(Qt::SHIFT | Qt::Key_T));
  EXPECT_TRUE(form->Print1->shortcut().isEmpty());
  EXPECT_EQ(form->Exit1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));

  // An empty file is valid and clears the Ctrl+Q that outlived the failed rebuild: an item without
  // a line has no shortcut.
  put(keyFile, "");
  form->RebuildMenu(MenuKind::ShortCut);
  EXPECT_TRUE(form->Exit1->shortcut().isEmpty());

  // A separator's caption is "-": a line of the empty name is not its.
  put(keyFile, "=117\r\n");
  form->RebuildMenu(MenuKind::ShortCut);
  EXPECT_TRUE(form->N1->shortcut().isEmpty());
  // Here the name equals the caption, so the line applies, and 117 (0x75) is F6.
  put(keyFile, "-=117\r\n");
  form->RebuildMenu(MenuKind::ShortCut);
  EXPECT_EQ(form->N1->shortcut(), QKeySequence(Qt::Key_F6));
}

TEST_F(Menus, OpeningAMenuEnablesWhatTheDocumentsAllow) {
  // Qt emits this signal just before a menu opens. Emitting it by hand brings the items up to date
  // without a menu on the screen.
  emit form->File1->aboutToShow();
  // With no document the digits that are 1 belong to New1, Open1 and Exit1.
  EXPECT_EQ(enabled({form->New1, form->Open1, form->Close1, form->AllCloseMItem, form->Save1,
                     form->SaveAs1, form->AllSaveMItem, form->TempMItem->menuAction(),
                     form->InsertMItem, form->ChgKCodeMitem->menuAction(), form->Print1,
                     form->Exit1}),
            "110000000001");
  emit form->EditMItem->aboutToShow();
  EXPECT_EQ(enabled({form->UndoMenu, form->RedoMenu, form->CutMenu, form->CopyMenu,
                     form->PasteMenu, form->SelectAllMenu, form->FindMenu, form->ReplaceMenu,
                     form->NextMenu, form->ChgCollMenu->menuAction(), form->InsDateMItem,
                     form->MoveTopMItem, form->MoveEndMItem, form->RefreshMenu}),
            "00000000000001");
  emit form->ControlPMenu->aboutToShow();
  EXPECT_EQ(enabled({form->NewCpMItem, form->OpenCpMItem, form->CloseCpMItem,
                     form->AllCloseCpMItem, form->SaveCpMItem, form->SaveAsCpMItem,
                     form->AllSaveCpMItem}),
            "1100000");

  // A template is listed and a document opened, since the template submenu is among the items
  // expected to be enabled below.
  program.lists.TemplateNames.Add("base");
  form->RebuildMenu(MenuKind::Templete);
  form->New1->trigger();
  // The inserted text gives Undo something to take back, and the one selected character gives Cut
  // and Copy something to work on.
  documents().CurrentEditor->replaceSelection("abc");
  documents().CurrentEditor->select(0, 1);
  form->UpdateCutCopy(documents().CurrentEditor);
  emit form->File1->aboutToShow();
  EXPECT_EQ(enabled({form->New1, form->Open1, form->Close1, form->AllCloseMItem, form->Save1,
                     form->SaveAs1, form->AllSaveMItem, form->TempMItem->menuAction(),
                     form->InsertMItem, form->ChgKCodeMitem->menuAction(), form->Print1}),
            "11111111111");
  emit form->REditPMenu->aboutToShow();
  // The single 0 is Redo, as nothing has been undone yet.
  EXPECT_EQ(enabled({form->PopTagsMItem->menuAction(), form->UndoMItem, form->RedoMItem,
                     form->CutMItem, form->CopyMItem, form->PasteMItem, form->SelectAllMItem,
                     form->PNetscapeMenu, form->PIExploreMenu}),
            "110111111");
  emit form->BrowMenu->aboutToShow();
  EXPECT_EQ(enabled({form->NetscapeMenu, form->IExploreMenu}), "11");
}

TEST_F(Menus, TheInspectorsMenuIsForItsRowEditorsOnly) {
  // Stands in for a row editor of the inspector. The panel is its parent and deletes it.
  auto* row = new QComboBox(form->ProperPanel);
  row->setEditable(true);
  form->New1->trigger();
  showActive();
  documents().CurrentEditor->setFocus();
  QApplication::processEvents();
  // The zeros below mean something only if the focus really is in the document's editor, so the
  // test stops here otherwise.
  ASSERT_EQ(QApplication::focusWidget(), documents().CurrentEditor);
  emit form->PropPMenu->aboutToShow();
  EXPECT_EQ(enabled({form->CutPropPMItem, form->CopyPropPMItem, form->PastePropPMItem,
                     form->SelAll1PropPMItem}),
            "0000");
  row->show();
  // Moving the focus into the row is what turns the four items on.
  row->setFocus();
  QApplication::processEvents();
  emit form->PropPMenu->aboutToShow();
  EXPECT_EQ(enabled({form->CutPropPMItem, form->CopyPropPMItem, form->PastePropPMItem,
                     form->SelAll1PropPMItem}),
            "1111");
}

TEST_F(Menus, AShortcutFindsItsItemEnabledAsTheMenuWouldShowIt) {
  put(home() + "Default.key", sj("上書き保存=16467\r\n"));
  form->RebuildMenu(MenuKind::ShortCut);
  showActive();
  emit form->File1->aboutToShow();  // with no document: Save is disabled
  // This sets up a stale flag. The File menu is not opened again after the document arrives, so
  // the shortcut itself has to bring Save1 up to date.
  ASSERT_FALSE(form->Save1->isEnabled());
  put(home() + "site/a.html", sj("日本\r\n"));
  modal->fileAnswers.push_back({true, {platform::toQString(home() + "site/a.html")}, 1});
  form->Open1->trigger();
  documents().CurrentEditor->replaceSelection(sj("語"));
  ASSERT_TRUE(form->Savebtm->isEnabled());
  // Sends Ctrl+S (16467 is 0x4053) through Qt's shortcut handling instead of triggering Save1. Qt
  // passes over the shortcut of a disabled action, so a stale flag would make this return false.
  EXPECT_TRUE(qt_sendShortcutOverrideEvent(documents().CurrentEditor, 0, Qt::Key_S,
                                           Qt::ControlModifier, QStringLiteral("s"), false, 1));
  EXPECT_FALSE(documents().CurrentEditor->modified()) << "saved";
}

TEST_F(Menus, WordWrapSwitchesEveryEditorWithoutMarkingIt) {
  ASSERT_TRUE(form->WordWrapMenu->isChecked());
  // Two documents, because one could not show that the switch reaches an editor other than the
  // current one.
  form->New1->trigger();
  form->New1->trigger();
  form->WordWrapMenu->trigger();
  EXPECT_FALSE(form->WordWrapMenu->isChecked());
  EXPECT_FALSE(program.settings.WordWrap);
  for (auto* e : documents().DocumentList) {
    EXPECT_FALSE(e->wordWrap());
    EXPECT_FALSE(e->modified());
  }
  EXPECT_FALSE(form->Savebtm->isEnabled());
  // The window is still open, so the setting is stored at the switch and not first on closing.
  EXPECT_EQ(platform::RegistryKey(platform::RegistryKey::defaultPath()).readString("Editor", "WordWrap"),
            "0");
}

TEST_F(Menus, HelpOpensThePagesAtTheirTopics) {
  fs::create_directories(platform::toOsPath(home() + "help"));
  // Of the three pages expected below this is the one that exists; the others are handed to the
  // opener all the same.
  put(home() + "help/index.html", "x");
  opened.clear();
  // The opener is shared beyond this test, so the earlier one is kept and put back after the last
  // click.
  auto previous = platform::setUrlOpener(recordUrl);
  form->ContentsHelp->trigger();
  form->TopicHelp->trigger();
  emit form->Help1->aboutToShow();
  EXPECT_FALSE(form->FeelHelp->isEnabled()) << "no tag in the inspector";
  form->inspector().setHeader("A", "", 80);  // as a refresh that found a tag sets it
  emit form->Help1->aboutToShow();
  EXPECT_TRUE(form->FeelHelp->isEnabled());
  form->FeelHelp->trigger();
  platform::setUrlOpener(previous);
  ASSERT_EQ(opened.size(), 3u);
  std::string pages = platform::toOsPath(home()) + "help/";
  EXPECT_EQ(opened[0].toLocalFile().toStdString(), pages + "index.html");
  EXPECT_EQ(opened[1].toLocalFile().toStdString(), pages + "keywords.html");
  EXPECT_EQ(opened[2].toLocalFile().toStdString(), pages + "topics.html");
  // The 80 given to setHeader comes back as the anchor within the topics page.
  EXPECT_EQ(opened[2].fragment(), QStringLiteral("topic-80"));
  EXPECT_TRUE(modal->messages.empty());
}
