// The live tag set at the main window: read at start-up, shown as the palette and the
// Tag menus, and inserted into the current document from either.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QTabBar>
#include <QTableWidget>
#include <QToolButton>

#include <filesystem>
#include <functional>
#include <future>
#include <memory>

#include "app/qt/controls.h"
#include "app/qt/main_window.h"
#include "platform/paths.h"
#include "platform/qt/error_report.h"
#include "platform/qt/modal.h"
#include "platform/qt/sjis_qt.h"
#include "platform/registry.h"
#include "platform/sjis_codec.h"
#include "support_files/shortcut_keys.h"
#include "support_files/sjis_files.h"
#include "tags/bar_encoding.h"
#include "tags/bare_name.h"
#include "tags/tag_file.h"

using namespace app;
using platform::sj;
namespace fs = std::filesystem;
using qmtest::put;

namespace {

// Builds the main window from tag files written on the spot or from the shipped set, and checks
// that the palette, the Tag menu and the pop-up menu show the set and insert its texts. Files and
// stored settings must be in place before the window is constructed, because its constructor reads
// them. Palette and menus are flattened into short strings, so that two windows, or a window and
// an expected layout, compare in one step. Later tests cover parts built after the first frame, a
// tag file read ahead of the window, and files or names that are refused.
std::string home() { return platform::programFolder(); }
// Already a path for std::filesystem, unlike home(), which goes through toOsPath first.
const std::string kAssets = std::string(QM_SOURCE_DIR) + "/assets/";

// For comparison with this source's own literals, which are UTF-8. Where the expected text is in
// the program's encoding the tests use platform::fromQString instead.
std::string utf8(const QString& s) { return s.toStdString(); }

// Takes UTF-8 literals and stores them in the encoding of the tag file. The hint repeats the name,
// and no picture is set; a test that needs one fills in Image itself.
tags::TTag tagOf(const char* name, const char* format, std::int32_t show = tags::tsShown,
                 std::int32_t kind = tags::tkTag) {
  tags::TTag tag;
  tag.Name = sj(name);
  tag.Kind = kind;
  tag.Format = sj(format);
  tag.Show = show;
  tag.Hint = sj(name);
  return tag;
}

// Writes the tag file of the program folder with these pages.
void writeTagFile(std::initializer_list<std::pair<const char*, std::vector<tags::TTag>>> pages) {
  auto set = std::make_unique<tags::TTagSet>();
  for (const auto& [name, tagList] : pages) {
    // The slots exist already, so a page is added by filling slot PageCount and counting it in the
    // same step. Tags are added to their page in the same way.
    tags::TPage& page = set->TagPages[set->PageCount++];
    page.Name = sj(name);
    for (const tags::TTag& tag : tagList) page.Tags[page.Count++] = tag;
  }
  tags::WriteTagFile(*set, home(), "Quilmar.tag");
}

// Copies the pictures too, since the buttons take theirs from Image in the program folder. Both
// calls throw on failure, and copy_file also does so when the target exists, so this runs once per
// test and before the window is built.
void installShippedSet() {
  fs::copy_file(kAssets + "Quilmar.tag", platform::toOsPath(home() + "Quilmar.tag"));
  fs::copy(kAssets + "Image", platform::toOsPath(home() + "Image"));
}

// "page: button button | page: …", each button by name.
std::string paletteShape(const THTMLMainForm& form) {
  std::string shape;
  for (int p = 0; p < form.TagbtnPg->count(); ++p) {
    shape += (p ? " | " : "") + utf8(form.TagbtnPg->tabText(p)) + ":";
    // A button is named after its page and tag, two digits each, counted from 0: T0101 is the
    // second tag of the second page.
    for (QToolButton* b : form.TagbtnPg->widget(p)->findChildren<QToolButton*>())
      shape += " " + utf8(b->objectName());
  }
  return shape;
}

// "submenu[its number]: item(its number) … | - | item", a hidden separator as "(-)".
std::string menuShape(QMenu* menu) {
  std::string shape;
  for (QAction* a : menu->actions()) {
    if (!shape.empty()) shape += " | ";
    if (a->isSeparator()) {
      shape += a->isVisible() ? "-" : "(-)";
    } else if (QMenu* sub = a->menu()) {
      // The numbers are the Tag properties, which give the place in the set and not in the menu. A
      // hidden tag therefore shows as a jump, as in H1(0) H3(2).
      shape += utf8(a->text()) + "[" + std::to_string(a->property("Tag").toInt()) + "]:";
      for (QAction* item : sub->actions())
        shape += " " + utf8(item->text()) + "(" + std::to_string(item->property("Tag").toInt()) + ")";
    } else {
      shape += utf8(a->text());
    }
  }
  return shape;
}

// Runs the event loop until the condition holds or five seconds have passed. A timeout is not
// reported here, so the caller has to assert the result afterwards.
void waitFor(const std::function<bool()>& done) {
  QElapsedTimer t;
  t.start();
  while (!done() && t.elapsed() < 5000) QApplication::processEvents(QEventLoop::AllEvents, 10);
}

// form stays null until a test has written its files and settings and builds the window. program
// and modal are declared before it and so outlive it.
class TagCommands : public ::testing::Test {
 protected:
  platform::ScopedScriptedModal modal;
  ProgramState program;
  std::unique_ptr<THTMLMainForm> form;

  // On a second call the new window is complete before the old one is destroyed, because the
  // assignment comes after the construction.
  void create() { form = std::make_unique<THTMLMainForm>(program); }
  DocumentSet& documents() { return form->documents(); }
  // Needs an open document, as it reads through CurrentEditor.
  std::string text() { return std::string(documents().CurrentEditor->text()); }
  // Gives null while no button of that name has been built.
  QToolButton* button(const char* name) {
    return form->TagbtnPg->findChild<QToolButton*>(QLatin1String(name));
  }
  // Here tag counts the items on show, not the places in the set. If a page's first tag is hidden,
  // number 1 is its third tag.
  QAction* item(QMenu* menu, int page, int tag) {
    return menu->actions()[page]->menu()->actions()[tag];
  }
};

TEST_F(TagCommands, ASetWithoutPagesGivesNoTabsAndNoSubmenus) {
  // A version line alone is a valid tag file with no pages, hence no message.
  put(home() + "Quilmar.tag", "Version 1.13\r\n");
  create();
  EXPECT_EQ(form->TagbtnPg->count(), 0);
  EXPECT_EQ(menuShape(form->TagMenuItem), "(-) | ﾀｸﾞ編集(&E)...");
  EXPECT_EQ(menuShape(form->PopTagsMItem), "");
  EXPECT_TRUE(modal->messages.empty());
}

TEST_F(TagCommands, HiddenTagsHaveNeitherButtonsNorItemsAndLeaveNoGap) {
  // The second page has nothing but hidden tags. It still gets its tab and its submenu, both
  // empty.
  writeTagFile({{"見出し", {tagOf("H1", "<H1>"), tagOf("H2", "<H2>", tags::tsHidden), tagOf("H3", "<H3>")}},
                {"隠し", {tagOf("A", "<A>", tags::tsHidden), tagOf("B", "<B>", tags::tsHidden)}}});
  create();
  EXPECT_EQ(paletteShape(*form), "見出し: T0000 T0002 | 隠し:");
  // Buttons are 25 wide and start at 1, so the second one shown stands at 1 + 25 = 26. Placed by
  // its number in the set it would stand at 51.
  EXPECT_EQ(button("T0002")->x(), 26);
  EXPECT_EQ(menuShape(form->TagMenuItem), "見出し[0]: H1(0) H3(2) | 隠し[1]: | - | ﾀｸﾞ編集(&E)...");
  EXPECT_EQ(menuShape(form->PopTagsMItem), "見出し[0]: H1(0) H3(2) | 隠し[1]:");
  EXPECT_EQ(form->tagSet().get().TagPages[1].Count, 2) << "the hidden tags stay known";

  // Built again from another set, nothing of the old one is left.
  writeTagFile({{"表", {tagOf("TABLE", "<TABLE>")}}});
  // The set has to be read first, since the palette and the menus are built from it.
  form->ReadTagFile();
  form->BuildTagPalette();
  form->RebuildMenu(MenuKind::Tags);
  QApplication::processEvents();  // the old controls are gone once their events are over
  EXPECT_EQ(paletteShape(*form), "表: T0000");
  EXPECT_EQ(menuShape(form->TagMenuItem), "表[0]: TABLE(0) | - | ﾀｸﾞ編集(&E)...");
  EXPECT_EQ(menuShape(form->PopTagsMItem), "表[0]: TABLE(0)");
  // Searches the whole window and not just the palette's pages, so a button that had merely lost
  // its page would be found as well.
  EXPECT_EQ(form->findChildren<QToolButton*>(QStringLiteral("T0002")).size(), 0);
}

TEST_F(TagCommands, TheShippedSetShowsEveryTagWithItsPictureHintAndName) {
  installShippedSet();
  create();
  ASSERT_TRUE(modal->messages.empty());
  // A second reading, straight from the assets, serves as the reference for counts and texts.
  auto shipped = std::make_unique<tags::TTagSet>();
  ASSERT_TRUE(tags::ReadTagFile(*shipped, kAssets, "Quilmar.tag"));
  // Without a lower bound, an empty set would let the loops below pass without checking anything.
  ASSERT_GE(shipped->PageCount, 8);
  ASSERT_EQ(form->TagbtnPg->count(), shipped->PageCount);
  // The two extra actions are the separator and the edit item, which the pop-up menu does not
  // have.
  ASSERT_EQ(form->TagMenuItem->actions().size(), shipped->PageCount + 2);
  EXPECT_TRUE(form->TagBarMItem->isVisible());
  ASSERT_EQ(form->PopTagsMItem->actions().size(), shipped->PageCount);
  for (int p = 0; p < shipped->PageCount; ++p) {
    const tags::TPage& page = shipped->TagPages[p];
    SCOPED_TRACE(platform::sjisToUtf8(page.Name));
    EXPECT_EQ(platform::fromQString(form->TagbtnPg->tabText(p)), page.Name);
    QList<QToolButton*> buttons = form->TagbtnPg->widget(p)->findChildren<QToolButton*>();
    // Equal counts mean that no shipped tag is hidden, so one index t serves for the tag, its
    // button and its menu items.
    ASSERT_EQ(buttons.size(), page.Count);
    for (QMenu* menu : {form->TagMenuItem, form->PopTagsMItem}) {
      EXPECT_EQ(platform::fromQString(menu->actions()[p]->text()), page.Name);
      ASSERT_EQ(menu->actions()[p]->menu()->actions().size(), page.Count);
    }
    for (int t = 0; t < page.Count; ++t) {
      const tags::TTag& tag = page.Tags[t];
      QToolButton* b = buttons[t];
      // Buttons stand side by side from x = 1: the third, t = 2, is at 51.
      EXPECT_EQ(b->geometry(), QRect(1 + 25 * t, 0, 25, 25));
      EXPECT_FALSE(b->icon().isNull()) << tag.Image;
      EXPECT_EQ(platform::fromQString(b->toolTip()), tag.Hint);
      QAccessibleInterface* a = QAccessible::queryAccessibleInterface(b);
      // The button shows a picture, so the name has to reach a screen reader through the
      // accessibility interface.
      EXPECT_EQ(platform::fromQString(a->text(QAccessible::Name)), tag.Name);
      EXPECT_EQ(platform::fromQString(a->text(QAccessible::Description)), tag.Hint);
      for (QMenu* menu : {form->TagMenuItem, form->PopTagsMItem})
        EXPECT_EQ(platform::fromQString(item(menu, p, t)->text()), tag.Name);
    }
  }
}

TEST_F(TagCommands, ScreenReaderUsersInsertEveryShippedTagFromThePalette) {
  installShippedSet();
  create();
  form->show();
  form->New1->trigger();
  auto shipped = std::make_unique<tags::TTagSet>();
  ASSERT_TRUE(tags::ReadTagFile(*shipped, kAssets, "Quilmar.tag"));
  QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(form->TagbtnPg->tabBar());
  std::vector<QAccessibleInterface*> tabs;
  // A tab bar's accessible children include its scroll buttons, so the tabs are picked out by
  // their role.
  for (int i = 0; i < bar->childCount(); ++i)
    if (bar->child(i)->role() == QAccessible::PageTab) tabs.push_back(bar->child(i));
  ASSERT_EQ(tabs.size(), std::size_t(shipped->PageCount));
  std::string expected;
  for (int p = 0; p < shipped->PageCount; ++p) {
    // The tab is pressed first because the buttons of a page that is not current are not visible,
    // which the check in the loop requires.
    tabs[p]->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    ASSERT_EQ(form->TagbtnPg->currentIndex(), p);
    const tags::TPage& page = shipped->TagPages[p];
    for (int t = 0; t < page.Count; ++t) {
      QToolButton* b = button(tags::PaletteButtonName(p, t).c_str());
      ASSERT_TRUE(b && b->isVisible());
      QAccessible::queryAccessibleInterface(b)->actionInterface()->doAction(
          QAccessibleActionInterface::pressAction());
      // A bar in a format stands for a line break in the inserted text, so the raw format cannot
      // be compared directly.
      expected += tags::BarsToLineBreaks(page.Tags[t].Format);
    }
    // Each press lets its button go a moment later; the caret stays after each text.
    waitFor([&] { return text().size() >= expected.size(); });
    // expected grows from page to page, so this compares the whole document so far and would also
    // show a text put in the wrong place.
    ASSERT_EQ(text(), expected) << "page " << p;
  }
}

TEST_F(TagCommands, ButtonsAndBothMenusInsertIntoTheCurrentDocument) {
  writeTagFile({{"基本", {tagOf("段落", "<P>")}},
                {"文字", {tagOf("隠し", "<S>", tags::tsHidden), tagOf("太字", "<B>|</B>"),
                          tagOf("空白", "&nbsp;", tags::tsShown, tags::tkText)}}});
  platform::RegistryKey key(platform::RegistryKey::defaultPath());
  key.writeString("AppInfo", "Version", "1.13");
  // With this value the caret ends at the bar of an inserted tag, as the selStart check below
  // shows. The palette test above leaves it unset and finds the caret after the whole text.
  key.writeString("Editor", "CurState", "1");
  // The key is closed before the window is built and reads the settings.
  key.close();
  create();
  button("T0101")->click();
  // The page's first tag is hidden, so its first item is 太字, the same tag as button T0101.
  form->TagMenuItem->actions()[1]->menu()->actions()[0]->trigger();
  EXPECT_TRUE(documents().DocumentList.isEmpty()) << "no document, nothing happens";

  form->New1->trigger();
  documents().CurrentEditor->replaceSelection(sj("日本語"));
  // Positions count bytes of the Shift-JIS text: 日本 is 4 bytes, and the caret stands before 語.
  documents().CurrentEditor->setSelStart(sj("日本").size());
  button("T0101")->click();
  EXPECT_EQ(text(), sj("日本<B>\r\n</B>語"));
  // The caret is where the bar was: 4 bytes of 日本, 3 of <B> and 2 of the line break make 9.
  EXPECT_EQ(documents().CurrentEditor->selStart(), sj("日本<B>\r\n").size());
  item(form->TagMenuItem, 1, 1)->trigger();  // 空白, a text: the caret stays after it
  EXPECT_EQ(text(), sj("日本<B>\r\n&nbsp;</B>語"));
  // The pop-up menu inserts at the caret the last insertion left, so <P> follows &nbsp; directly.
  item(form->PopTagsMItem, 0, 0)->trigger();
  EXPECT_EQ(text(), sj("日本<B>\r\n&nbsp;<P></B>語"));
  EXPECT_TRUE(form->Savebtm->isEnabled());
  EXPECT_TRUE(form->Undobtn->isEnabled());
  EXPECT_TRUE(documents().CurrentEditor->modified());
}

TEST_F(TagCommands, KeyAssignmentsReachTheTagItemsOfTheMainMenu) {
  writeTagFile({{"基本", {tagOf("段落", "<P>"), tagOf("改行", "<BR>")}}});
  // A tag's item is found by the tag's name, just as a fixed item is by its own. 113 is 0x71, the
  // F2 key.
  put(home() + "Default.key", sj("改行=113\r\n新規作成=16462\r\n"));
  create();
  EXPECT_EQ(item(form->TagMenuItem, 0, 1)->shortcut(), QKeySequence(Qt::Key_F2));
  // Both menus hold an item for 改行. With the same shortcut on both, Qt would find the key
  // ambiguous and trigger neither.
  EXPECT_TRUE(item(form->PopTagsMItem, 0, 1)->shortcut().isEmpty()) << "popup menus keep none";
  EXPECT_TRUE(item(form->TagMenuItem, 0, 0)->shortcut().isEmpty());
}

TEST_F(TagCommands, AWindowShownBeforeItsHiddenPartsAreBuiltEndsAsOneBuiltAtOnce) {
  installShippedSet();
  put(home() + "Default.key", sj("新規作成=16462\r\n"));
  create();
  // The window built in one go is the reference. Its shapes are kept as strings because the window
  // itself is replaced next.
  const std::string palette = paletteShape(*form), tagMenu = menuShape(form->TagMenuItem),
                    popup = menuShape(form->PopTagsMItem);
  const std::string firstPage = palette.substr(0, palette.find(" | "));
  form.reset();
  form = std::make_unique<THTMLMainForm>(program, std::vector<std::string>{}, nullptr,
                                         HiddenParts::AfterFirstFrame);
  // The three extra characters take in " | ", so this also shows that the first page ends there
  // and has no further button.
  EXPECT_EQ(paletteShape(*form).substr(0, firstPage.size() + 3), firstPage + " | ")
      << "the page on show is whole in the first frame";
  form->show();
  // The remaining parts arrive through the event loop once the window has been drawn, so the test
  // has to let it run.
  waitFor([&] { return paletteShape(*form) == palette; });
  EXPECT_EQ(paletteShape(*form), palette);
  EXPECT_EQ(menuShape(form->TagMenuItem), tagMenu);
  EXPECT_EQ(menuShape(form->PopTagsMItem), popup);
  EXPECT_EQ(form->New1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_N));
  // The inspector's grid has taken its stand-in's place, sized with the panel.
  QWidget* panel = form->inspector().ProperPanel;
  QTableWidget* grid = form->inspector().ProperSg;
  ASSERT_NE(grid, nullptr);
  EXPECT_TRUE(grid->isVisible());
  // The grid keeps 4 pixels free at the left, right and bottom and 26 at the top, which gives
  // width - 8 and height - 30.
  EXPECT_EQ(grid->geometry(), QRect(4, 26, panel->width() - 8, panel->height() - 30));
  EXPECT_EQ(panel->findChildren<QAbstractScrollArea*>(Qt::FindDirectChildrenOnly),
            QList<QAbstractScrollArea*>{grid});
  EXPECT_TRUE(modal->messages.empty());
}

TEST_F(TagCommands, AKeyPressedBeforeTheFirstFrameReachesItsItem) {
  writeTagFile({{"基本", {tagOf("段落", "<P>")}}, {"文字", {tagOf("太字", "<B>|</B>")}}});
  put(home() + "Default.key", sj("新規作成=113\r\n"));
  form = std::make_unique<THTMLMainForm>(program, std::vector<std::string>{}, nullptr,
                                         HiddenParts::AfterFirstFrame);
  form->setUpdatesEnabled(false);  // shown, but not drawn yet
  form->show();
  form->activateWindow();
  QApplication::processEvents();
  // The key has to arrive while parts are still missing, or the test would show nothing.
  ASSERT_TRUE(form->TagbtnPg->widget(1)->findChildren<QToolButton*>().isEmpty())
      << "the second page is still to be built";
  // F2 is the 113 of the key file. A true result means that a shortcut took the key.
  EXPECT_TRUE(qt_sendShortcutOverrideEvent(form.get(), 0, Qt::Key_F2, Qt::NoModifier, QString(), false, 1));
  EXPECT_EQ(documents().DocumentList.size(), 1);
  // The test has run no event loop since it found the second page empty, so handling the key has
  // built the missing parts.
  EXPECT_EQ(paletteShape(*form), "基本: T0000 | 文字: T0100");
}

TEST_F(TagCommands, ADocumentOpenedAtStartUpFindsTheWindowWhole) {
  installShippedSet();
  put(home() + "a.html", sj("<P>段落</P>\r\n"));
  form = std::make_unique<THTMLMainForm>(program, std::vector<std::string>{platform::toOsPath(home() + "a.html")},
                                         nullptr, HiddenParts::AfterFirstFrame);
  // Built in one go from the same files, as the reference. It need not be shown to be compared.
  auto whole = std::make_unique<THTMLMainForm>(program);
  form->show();  // opens the document before the first frame
  ASSERT_EQ(documents().DocumentList.size(), 1);
  // There is no waiting here: the parts must be complete by the time show() returns.
  EXPECT_EQ(paletteShape(*form), paletteShape(*whole));
  EXPECT_EQ(menuShape(form->TagMenuItem), menuShape(whole->TagMenuItem));
  EXPECT_NE(form->inspector().RowEditors[0], nullptr);
  EXPECT_TRUE(modal->messages.empty());
}

TEST_F(TagCommands, AFileThatIsNoTagFileIsReportedAndStartUpGoesOn) {
  // The version line is the one that passes on its own in the first test, so the refusal comes
  // from what follows it.
  put(home() + "Quilmar.tag", "Version 1.13\r\n//Page//\r\nP\r\n1\r\n//Tag//\r\nB\r\n0\r\n");
  // Gives a later step of the start-up a visible result: New1 gets its shortcut even though the
  // tag file was refused.
  put(home() + "Default.key", sj("新規作成=16462\r\n"));
  create();
  ASSERT_EQ(modal->messages.size(), 1u);
  EXPECT_EQ(platform::fromQString(modal->messages[0].text), tags::NotATagFileMessage());
  EXPECT_EQ(modal->messages[0].icon, platform::MessageIcon::Error);
  EXPECT_EQ(form->TagbtnPg->count(), 0);
  EXPECT_FALSE(form->TagBarMItem->isVisible());
  EXPECT_EQ(form->New1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_N)) << "the later steps ran";
}

// The set read ahead is marked, so that the window shows whether it took it.
std::optional<TagFileRead> markedReadAhead() {
  std::optional<TagFileRead> read =
      readTagFileAhead(platform::programFolderChoice().folder, platform::RegistryKey::defaultPath());
  // The name changes in memory and not in the file. A window that takes this set shows 先読み, one
  // that reads the file shows the file's own page name. An invalid read is left as it is.
  if (read && read->valid) read->set->TagPages[0].Name = sj("先読み");
  return read;
}

// Wraps a finished read as the future the window expects. A deferred launch runs the lambda when
// the result is first asked for, in the asking thread, so no second thread makes the timing vary.
// The lambda is mutable because its capture would otherwise be const and could not be moved out.
TagFileAhead aheadOf(std::optional<TagFileRead> read) {
  return TagFileAhead(std::async(std::launch::deferred, [r = std::move(read)]() mutable {
    return std::move(r);
  }));
}

TEST_F(TagCommands, StartUpTakesTheSetReadAheadOnlyWhileItIsTheFileItReads) {
  struct Case {
    const char* what;
    // Runs between the read ahead and the building of the window, the stretch in which the file or
    // the setting can change.
    std::function<void()> after;
    const char* palette;
  };
  const Case cases[] = {
      {"unchanged", [] {}, "先読み: T0000"},
      {"written since", [] { writeTagFile({{"新", {tagOf("段落", "<P>")}}}); }, "新: T0000"},
      {"another file named since",
       [] {
         // Other.tag has the same contents, so the difference lies in the name alone. The expected
         // 基本 shows that the window read the file again.
         fs::copy_file(platform::toOsPath(home() + "Quilmar.tag"),
                       platform::toOsPath(home() + "Other.tag"));
         platform::RegistryKey key(platform::RegistryKey::defaultPath());
         key.writeString("AppInfo", "Version", "1.13");
         key.writeString("AppInfo", "TagFile", "Other.tag");
         key.close();
       },
       "基本: T0000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one settings store, so a tag file named by one must not reach the next.
    fs::remove(platform::RegistryKey::defaultPath());
    writeTagFile({{"基本", {tagOf("段落", "<P>")}}});
    // The read must follow the writing of this case's file and come before the change made by
    // after().
    program.tagFileAhead = aheadOf(markedReadAhead());
    c.after();
    create();
    EXPECT_EQ(utf8(form->TagbtnPg->tabText(0)) + ": " +
                  utf8(form->TagbtnPg->widget(0)->findChild<QToolButton*>()->objectName()),
              c.palette);
    EXPECT_TRUE(modal->messages.empty());
    form.reset();
  }
}

TEST_F(TagCommands, AFileReadAheadThatIsNoTagFileIsReportedAtTheSamePoint) {
  put(home() + "Quilmar.tag", "Version 1.13\r\n//Page//\r\nP\r\n1\r\n//Tag//\r\nB\r\n0\r\n");
  put(home() + "Default.key", sj("新規作成=16462\r\n"));
  std::optional<TagFileRead> read = markedReadAhead();
  // The optional has a value although the read is not valid: a bad file is a result of its own,
  // different from having none.
  ASSERT_TRUE(read && !read->valid);
  program.tagFileAhead = aheadOf(std::move(read));
  create();
  // Reading ahead and building the window together give one message, not one each.
  ASSERT_EQ(modal->messages.size(), 1u);
  EXPECT_EQ(platform::fromQString(modal->messages[0].text), tags::NotATagFileMessage());
  EXPECT_EQ(form->TagbtnPg->count(), 0);
  EXPECT_FALSE(form->TagBarMItem->isVisible());
  EXPECT_EQ(form->New1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_N)) << "the later steps ran";
}

TEST_F(TagCommands, AFileThatCannotBeReadGoesToTheErrorReportAndTheSetStays) {
  writeTagFile({{"基本", {tagOf("段落", "<P>")}}});
  create();
  // A folder in the file's place exists but cannot be read as a file. The failure is thus one of
  // reading and not of contents, and its message must differ from the one for a bad tag file.
  fs::remove(platform::toOsPath(home() + "Quilmar.tag"));
  fs::create_directory(platform::toOsPath(home() + "Quilmar.tag"));
  platform::guarded([&] { form->ReadTagFile(); });
  ASSERT_EQ(modal->messages.size(), 1u);
  EXPECT_EQ(modal->messages[0].icon, platform::MessageIcon::Error);
  EXPECT_NE(platform::fromQString(modal->messages[0].text), tags::NotATagFileMessage());
  // The page read by create() is still there, so the failed read has not emptied the set.
  EXPECT_EQ(form->tagSet().PageCount(), 1);
}

TEST_F(TagCommands, ATagFileNamedWithAFolderIsRefusedAndNothingIsCreatedOutside) {
  // One name leads out of the program folder, the other into a folder below it. Both are refused,
  // as a bare file name is required.
  for (const char* name : {"../outside.tag", "sub/x.tag"}) {
    SCOPED_TRACE(name);
    platform::RegistryKey key(platform::RegistryKey::defaultPath());
    key.writeString("AppInfo", "Version", "1.13");
    key.writeString("AppInfo", "TagFile", name);
    key.close();
    // The modal lasts for the whole test, so the first name's message would otherwise be counted
    // with the second's.
    modal->messages.clear();
    create();
    ASSERT_EQ(modal->messages.size(), 1u);
    EXPECT_EQ(platform::fromQString(modal->messages[0].text), tags::BareNameRefusal(name));
    EXPECT_EQ(modal->messages[0].icon, platform::MessageIcon::Error);
    EXPECT_FALSE(fs::exists(platform::toOsPath(home() + name)));
    EXPECT_EQ(form->TagbtnPg->count(), 0);
  }
}

TEST_F(TagCommands, PicturesNamedWithAFolderAreRefusedOnceAndThePaletteIsWhole) {
  tags::TTag a = tagOf("A", "<A>"), b = tagOf("B", "<B>");
  // Both tags name the same picture, so a single message shows that the refusal is not repeated
  // for each button.
  a.Image = b.Image = "../x.png";
  writeTagFile({{"P", {a, b}}});
  create();
  ASSERT_EQ(modal->messages.size(), 1u);
  EXPECT_EQ(platform::fromQString(modal->messages[0].text), tags::BareNameRefusal("../x.png"));
  // A refused picture gives a warning, where a refused tag file gives an error: both buttons are
  // still built.
  EXPECT_EQ(modal->messages[0].icon, platform::MessageIcon::Warning);
  EXPECT_EQ(paletteShape(*form), "P: T0000 T0001");
}

}  // namespace
