// The tools and templates dialogs run from the main window, what they leave in the
// store and the menus, and the Tools menu's and the template submenu's items.
#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>

#include "app/qt/main_window.h"
#include "custom/qt/entry_forms.h"
#include "platform/paths.h"
#include "platform/qt/modal.h"
#include "platform/qt/sjis_qt.h"
#include "platform/registry.h"
#include "platform/sjis_codec.h"
#include "support_files/sjis_files.h"

using namespace app;
using platform::sj;
namespace fs = std::filesystem;
using Strings = std::vector<std::string>;
using qmtest::put;

namespace {

// Ends in a separator, so names are simply appended. The path is in the program's own encoding and
// goes through toOsPath before std::filesystem uses it.
std::string home() { return platform::programFolder(); }

// The two configurations: the tools and the templates, as the window shows and stores them.
struct Side {
  const char* name;
  MenuKind kind;
  // Pointers to members let the table be built before any window or list exists; the fixture
  // applies them to its own form and program.lists.
  QAction* THTMLMainForm::*command;
  StringList ProgramLists::*titles;
  StringList ProgramLists::*paths;
  const char* section;
  const char* titleValue;
  QMenu* THTMLMainForm::*menu;
  Strings fixedItems;  // the menu's own items below the built ones; "(-)" a hidden line
};

const Side kSides[] = {
    {"Tools", MenuKind::Tool, &THTMLMainForm::KR2, &ProgramLists::ToolTitles,
     &ProgramLists::ToolPaths, "Tool", "Title", &THTMLMainForm::ToolsMenu,
     {"-", "外部ﾂｰﾙ編集(&E)..."}},
    {"Templates", MenuKind::Templete, &THTMLMainForm::K11, &ProgramLists::TemplateNames,
     &ProgramLists::TemplatePaths, "Templete", "Name", &THTMLMainForm::TempMItem, {}},
};

// googletest finds this by argument-dependent lookup; without it a failing parameter would be
// printed as raw bytes.
void PrintTo(const Side& s, std::ostream* os) { *os << s.name; }

class ToolsAndTemplates : public ::testing::TestWithParam<Side> {
 protected:
  platform::ScopedScriptedModal modal;
  ProgramState program;
  // Built from program, so it must stay declared below it.
  std::unique_ptr<THTMLMainForm> form = std::make_unique<THTMLMainForm>(program);
  const Side& side = GetParam();

  StringList& titles() { return program.lists.*side.titles; }
  StringList& paths() { return program.lists.*side.paths; }
  QMenu* menu() { return form.get()->*side.menu; }

  // A file the side's entries can name: a program for a tool, a text for a template.
  std::string existing(const std::string& name) {
    std::string path = home() + "files/" + name;
    qmtest::putExecutable(path, "#!/bin/sh\n");
    return path;
  }
  // Entries stored as a dialog's OK would store them, and their menu built.
  void stored(const Strings& t, const Strings& p) {
    titles().Clear();
    paths().Clear();
    for (std::size_t i = 0; i < t.size(); ++i) {
      titles().Add(t[i]);
      paths().Add(p[i]);
    }
    // The dialog reads its lists back from the store, so entries held only in memory would be lost
    // when it runs.
    SettingsIO(SettingsMode::Write, program.settings, program.lists, *form, program.programFolder);
    form->RebuildMenu(side.kind);
  }
  std::string storedValue(const std::string& name) {
    platform::RegistryKey key(platform::RegistryKey::defaultPath());
    return key.readString(side.section, name).value_or("<none>");
  }
  // The menu's captions, "-" for a visible line and "(-)" for a hidden one.
  Strings menuItems() {
    Strings c;
    for (QAction* a : menu()->actions())
      c.push_back(a->isSeparator() ? (a->isVisible() ? "-" : "(-)") : platform::fromQString(a->text()));
    return c;
  }
  // The fixed captions are UTF-8 in the table and are converted here to match what menuItems
  // returns; the line markers are left as they are. With lineShown false the visible line is
  // expected as a hidden one. Templates have no fixed items, so for them the flag changes nothing.
  Strings withFixedItems(Strings built, bool lineShown = true) {
    for (std::string item : side.fixedItems) {
      if (item == "-" && !lineShown) item = "(-)";
      built.push_back(item == "-" || item == "(-)" ? item : platform::utf8ToSjis(item));
    }
    return built;
  }
  // Runs the side's dialog; `script` works the list dialog as the user would. The entry
  // dialogs it opens take the answers queued before with nextEntry.
  void runDialog(std::function<void(custom::EntryListForm&)> script) {
    // The list dialog opens before the entry dialogs, so its answer goes in front of those
    // nextEntry has already queued. Its result is whatever the script's clicks left, so a script
    // that clicks neither OK nor Cancel stands for a dialog simply closed.
    modal->formAnswers.push_front([script](QDialog& d) {
      auto& f = static_cast<custom::EntryListForm&>(d);
      script(f);
      return f.result();
    });
    (form.get()->*side.command)->trigger();
    EXPECT_EQ(modal->unscripted, 0);
  }
  void nextEntry(const std::string& title, const std::string& path) {
    // Captured by value, because the answer runs later, when the caller's strings may be gone.
    modal->formAnswers.push_back([=](QDialog& d) {
      auto& e = static_cast<custom::EntryForm&>(d);
      e.titleEdit->setText(platform::toQString(title));
      e.pathEdit->setText(platform::toQString(path));
      e.okButton->click();
      return e.result();
    });
  }
  void selectRow(custom::EntryListForm& f, int row) { f.list->setCurrentRow(row); }
};

// googletest appends this to the test names, so each name has to be unique and made of letters and
// digits.
std::string sideName(const ::testing::TestParamInfo<Side>& info) { return info.param.name; }

}  // namespace

TEST_P(ToolsAndTemplates, AnEntryWithoutATitleIsNamedAfterItsFileAndListedAfterOk) {
  const bool tools = side.kind == MenuKind::Tool;
  // The title is the file name without folder and extension: "ftp.exe" gives "ftp", "base.html"
  // gives "base".
  std::string path = existing(tools ? "ftp.exe" : "base.html");
  std::string base = tools ? "ftp" : "base";
  QRect main = form->frameGeometry(), shownAt;
  nextEntry("", path);
  runDialog([&](custom::EntryListForm& f) {
    // Taken while the dialog is open, for comparison with the window's own frame after it has
    // closed.
    shownAt = f.frameGeometry();
    f.addButton->click();
    f.okButton->click();
  });
  EXPECT_EQ(shownAt.center(), main.center()) << "centred over the main window";
  EXPECT_EQ(titles().items(), Strings{base});
  EXPECT_EQ(paths().items(), Strings{path});
  EXPECT_EQ(menuItems(), withFixedItems({base}));
  EXPECT_EQ(storedValue("Count"), "1");
  EXPECT_EQ(storedValue(std::string(side.titleValue) + "00"), base);
  EXPECT_EQ(storedValue("Path00"), path);
  // The names are in order of opening: the list dialog, then the entry dialog its Add button
  // brought up.
  EXPECT_EQ(modal->forms, (std::vector<QString>{tools ? "ToolForm" : "TempForm",
                                                tools ? "RegToolForm" : "RegTempForm"}));
}

TEST_P(ToolsAndTemplates, CancelDropsTheDialogsEdits) {
  stored({"one"}, {"/p1"});
  std::string added = existing("added");
  nextEntry("two", added);
  runDialog([&](custom::EntryListForm& f) {
    f.addButton->click();
    selectRow(f, 0);
    f.deleteButton->click();
    // One entry added and one deleted leaves one, which shows that the dialog really had edits to
    // drop. A failed ASSERT returns from this script alone, not from the test.
    ASSERT_EQ(f.list->count(), 1);
    f.cancelButton->click();
  });
  EXPECT_EQ(titles().items(), Strings{"one"});
  EXPECT_EQ(paths().items(), Strings{"/p1"});
  EXPECT_EQ(menuItems(), withFixedItems({"one"}));
  // Closed by the system menu: the same. The lists are those of the store, even where
  // memory held others.
  titles().Add("unstored");
  paths().Add("/u");
  // The answer queued for the first run has been used up, so the second Add needs its own.
  nextEntry("two", added);
  runDialog([&](custom::EntryListForm& f) { f.addButton->click(); });
  EXPECT_EQ(titles().items(), Strings{"one"});
  EXPECT_EQ(paths().items(), Strings{"/p1"});
}

TEST_P(ToolsAndTemplates, TheThirdDraggedToTheFirstRowIsStoredFirst) {
  stored({"a", "b", "c"}, {"/pa", "/pb", "/pc"});
  runDialog([&](custom::EntryListForm& f) {
    selectRow(f, 2);
    f.ListStartDrag();
    // "c" has two rows to pass on its way from row 2 to row 0, and the drag is reported twice at
    // the same position and accepted both times.
    for (int step = 0; step < 2; ++step) EXPECT_TRUE(f.ListDragOver(4));
    f.ListDragDrop();
    f.okButton->click();
  });
  EXPECT_EQ(menuItems(), withFixedItems({"c", "a", "b"}));
  EXPECT_EQ(storedValue(std::string(side.titleValue) + "00"), "c");
  EXPECT_EQ(storedValue("Path00"), "/pc");
  EXPECT_EQ(storedValue("Path02"), "/pb");
  // Titles and paths are separate lists joined only by index, so a move must shift both alike. The
  // other two entries keep their order.
  EXPECT_EQ(paths().items(), (Strings{"/pc", "/pa", "/pb"}));
}

TEST_P(ToolsAndTemplates, DeletingTheOnlyEntryLeavesAnEmptyMenu) {
  stored({"only"}, {"/p"});
  EXPECT_EQ(menuItems(), withFixedItems({"only"}));
  std::string enabled;
  runDialog([&](custom::EntryListForm& f) {
    selectRow(f, 0);
    f.deleteButton->click();
    // Three facts in one string, read while the dialog is open: the row count, then 1 or 0 for
    // Modify and for Delete. "000" means no rows and both buttons disabled.
    enabled = std::to_string(f.list->count()) + (f.modifyButton->isEnabled() ? "1" : "0") +
              (f.deleteButton->isEnabled() ? "1" : "0");
    f.okButton->click();
  });
  EXPECT_EQ(enabled, "000");
  EXPECT_EQ(menuItems(), withFixedItems({}, false)) << "the Tools line hidden";
  EXPECT_EQ(storedValue("Count"), "0");
}

TEST_P(ToolsAndTemplates, OnlyTheToolsDialogGivesItsItemsTheirKeysAgain) {
  stored({"grep"}, {"/p"});
  // The key is matched to the item by its caption. 16455 is 0x4047: 0x47 is the letter G, which
  // leaves 0x4000 for Ctrl.
  put(home() + "Default.key", "grep=16455\r\n");  // Ctrl+G
  form->RebuildMenu(MenuKind::ShortCut);
  ASSERT_EQ(menu()->actions().front()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_G));
  // Even an OK without any edit renews the menu: the template's item loses its key, while the
  // tool's has it again afterwards.
  runDialog([](custom::EntryListForm& f) { f.okButton->click(); });
  QKeySequence after = menu()->actions().front()->shortcut();
  if (side.kind == MenuKind::Tool)
    EXPECT_EQ(after, QKeySequence(Qt::CTRL | Qt::Key_G));
  else
    EXPECT_TRUE(after.isEmpty()) << "until the keys are applied again";
}

TEST_P(ToolsAndTemplates, ReadingBackKeepsWhatTheWindowShowsOfOtherSettings) {
  stored({"one"}, {"/p1"});
  // Changed after the store was last written, as when that write failed.
  program.settings.WordWrap = !program.settings.WordWrap;
  // With WordWrap flipped above, two settings now differ from the store. Cancel reads the lists
  // back from there, and the comparison with before would fail if that reading replaced the other
  // settings too.
  program.settings.KanjiRead = 3;
  Settings before = program.settings;
  // Added after the store was written, so a history taken from the store would lack it. The file
  // exists because writing the settings drops history entries whose files are gone.
  program.lists.HistoryList.Add(existing("recent.html"));
  StringList history = program.lists.HistoryList;
  nextEntry("two", existing("two"));
  runDialog([&](custom::EntryListForm& f) {
    f.addButton->click();
    f.cancelButton->click();
  });
  EXPECT_EQ(titles().items(), Strings{"one"});
  EXPECT_TRUE(program.settings == before);
  EXPECT_EQ(program.lists.HistoryList, history);
}

// Runs each of the tests above once for the tools and once for the templates.
INSTANTIATE_TEST_SUITE_P(BothConfigurations, ToolsAndTemplates, ::testing::ValuesIn(kSides),
                         sideName);

// ---- The items of the menus ---------------------------------------------------------

namespace {

class MenuItems : public ::testing::Test {
 protected:
  platform::ScopedScriptedModal modal;
  ProgramState program;
  std::unique_ptr<THTMLMainForm> form = std::make_unique<THTMLMainForm>(program);
  DocumentSet& documents() { return form->documents(); }
  std::string lastMessage() {
    return modal->messages.empty() ? "<none>" : platform::fromQString(modal->messages.back().text);
  }
};

fs::path waitFor(const fs::path& p) {
  // Waits at most 500 times 10 ms, about five seconds, for a program that runs on its own. If the
  // file never comes the path is returned all the same, and the caller's comparison fails.
  for (int i = 0; i < 500 && !fs::exists(p); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  // The shell creates the output file before printf writes to it, so its existence does not yet
  // mean it has its contents.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  return p;
}

}  // namespace

TEST_F(MenuItems, AToolStartsItsCommandLineOrSaysItCouldNot) {
  // The path holds Japanese text and a space, and the command line built from it is not quoted.
  // The arguments must be split off after the second space, not the first.
  std::string script = home() + sj("道具/記録 する");
  fs::path ran = fs::path(platform::toOsPath(home())) / "ran";
  // Prints one argument to a line, so the single line expected below also shows that nothing else
  // was passed. The shell opens the output itself and so needs the path in the system's encoding.
  qmtest::putExecutable(script, "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + ran.string() + "'\n");
  program.lists.ToolTitles.Add(sj("記録"));
  program.lists.ToolPaths.Add(script + " a.html");
  program.lists.ToolTitles.Add(sj("消えた"));
  program.lists.ToolPaths.Add(home() + "gone/tool");
  form->RebuildMenu(MenuKind::Tool);

  form->ToolsMenu->actions()[0]->trigger();
  EXPECT_EQ(qmtest::readFile(waitFor(ran)), "a.html\n") << "its own arguments, no document";
  EXPECT_TRUE(modal->messages.empty());
  EXPECT_TRUE(documents().DocumentList.isEmpty());

  form->ToolsMenu->actions()[1]->trigger();
  ASSERT_EQ(modal->messages.size(), 1u);
  // The message names the tool by its title, not by its path.
  EXPECT_EQ(lastMessage(), sj("\r\n'消えた'の起動に失敗しました"));
  EXPECT_EQ(modal->messages[0].icon, platform::MessageIcon::Error);
  EXPECT_EQ(modal->messages[0].buttons, platform::ButtonOk);
}

TEST_F(MenuItems, ATemplateOpensANewUntitledDocumentEachTime) {
  std::string base = home() + "tpl/base.html";
  // The two bytes are あ in EUC-JP. The editor must hold it as 0x82 0xA0, the same character in
  // Shift-JIS, with the line end widened to CR LF.
  put(base, "<p>\xa4\xa2</p>\n");  // EUC
  program.lists.TemplateNames.Add("base");
  program.lists.TemplatePaths.Add(base);
  form->RebuildMenu(MenuKind::Templete);
  for (int i = 0; i < 2; ++i) form->TempMItem->actions()[0]->trigger();
  ASSERT_EQ(documents().DocumentList.size(), 2);
  for (int i = 0; i < 2; ++i) {
    editor::THtmlREdit* e = documents().DocumentList[i];
    EXPECT_EQ(e->text(), "<p>\x82\xa0</p>\r\n");
    EXPECT_FALSE(e->modified());
    EXPECT_EQ(e->FileCode, 3);
    // The document is named as a new untitled one in the program folder, numbered from 1, although
    // its text came from the template.
    EXPECT_EQ(e->FileName, home() + sj("無題") + std::to_string(i + 1) + ".html");
  }
  EXPECT_FALSE(form->Savebtm->isEnabled());
  EXPECT_EQ(program.lists.HistoryList.items(), Strings{base}) << "entered once";
  EXPECT_TRUE(modal->messages.empty());

  // The first save asks for a name: the template is not the document's file.
  form->Save1->trigger();
  // Were the document tied to the template's path, Save could write there without asking. The
  // file's bytes are compared as well, since a conversion would change them.
  ASSERT_EQ(modal->fileDialogs.size(), 1u);
  EXPECT_TRUE(modal->fileDialogs[0].overwritePrompt);
  EXPECT_EQ(qmtest::bytesOf(base), "<p>\xa4\xa2</p>\n");
}

TEST_F(MenuItems, AMissingTemplateLeavesTheNewDocumentAsItWasMade) {
  put(home() + "tpl/default.html", "default\r\n");
  program.settings.ReadTemplChk = true;
  // Both entries added below are called "same". The default takes the first, whose file exists,
  // while the menu's second item leads to the missing one.
  program.settings.ReadTemplName = "Same";
  for (const char* path : {"tpl/default.html", "tpl/gone.html"}) {
    program.lists.TemplateNames.Add("same");
    program.lists.TemplatePaths.Add(home() + path);
  }
  form->RebuildMenu(MenuKind::Templete);
  // The new document is made and filled with the default before the chosen template is looked for,
  // so the failure leaves a usable, unmodified document behind the message.
  form->TempMItem->actions()[1]->trigger();
  EXPECT_EQ(lastMessage(), sj("\r\ngone.htmlが存在しません"));
  ASSERT_EQ(documents().DocumentList.size(), 1);
  EXPECT_EQ(documents().CurrentEditor->text(), "default\r\n")
      << "the first template of the default's name, without regard to case";
  EXPECT_FALSE(documents().CurrentEditor->modified());

  // The default first, then the chosen template in its place.
  put(home() + "tpl/gone.html", "chosen\r\n");
  form->TempMItem->actions()[1]->trigger();
  EXPECT_EQ(documents().CurrentEditor->text(), "chosen\r\n");
  EXPECT_EQ(documents().DocumentList.size(), 2);
}
