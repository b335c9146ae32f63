// The tag set editor opened from the Tag menu: its three dialogs worked as a user works
// them, and the tag file, the live set, the palette, the Tag menus and the shortcuts it
// leaves behind.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>

#include "app/qt/controls.h"
#include "app/qt/main_window.h"
#include "platform/paths.h"
#include "platform/qt/help.h"
#include "platform/qt/modal.h"
#include "platform/qt/sjis_qt.h"
#include "platform/registry.h"
#include "platform/sjis_codec.h"
#include "support/qt/form_parts.h"
#include "support/row_drag.h"
#include "support_files/list_rows.h"
#include "support_files/sjis_files.h"
#include "tags/qt/tag_edit.h"
#include "tags/tag_file.h"
#include "tags/tag_sets.h"

using namespace app;
using platform::sj;
namespace fs = std::filesystem;
using Names = std::vector<std::string>;
using tags::TTagEditForm;
using tags::TTagEditForm1;
using tags::TTagEditForm2;
using tags::TTagEditForm3;

namespace {

// The folder comes back ready for a file name to be appended directly. Strings built from it are
// in the program's own encoding, so the tests put them through toOsPath before handing them to
// std::filesystem.
std::string home() { return platform::programFolder(); }
const std::string kAssets = std::string(QM_SOURCE_DIR) + "/assets/";
QString q(const char* utf8) { return QString::fromUtf8(utf8); }

// A failed read is a non-fatal failure that names the file, and the caller still gets a set it can
// dereference.
std::unique_ptr<tags::TTagSet> fileSet(const std::string& name) {
  auto set = std::make_unique<tags::TTagSet>();
  EXPECT_TRUE(tags::ReadTagFile(*set, home(), name)) << name;
  return set;
}

// The element name is derived from the definition, so tagOf("二", "<I>") yields ElemName "I"; the
// drag test tells two tags of the same name apart by it. The definition doubles as the text to
// insert.
tags::TTag tagOf(const char* name, const char* define) {
  tags::TTag tag;
  tag.Name = sj(name);
  tag.Define = define;
  tag.ElemName = tags::ElemNameOf(define);
  tag.Format = define;
  return tag;
}

// Overwrites the named file in the program folder. To have the main window start with such a set,
// call this before create().
void writeSet(const std::string& name,
              std::initializer_list<std::pair<const char*, std::vector<tags::TTag>>> pages) {
  auto set = std::make_unique<tags::TTagSet>();
  for (const auto& [pageName, tagList] : pages) {
    // The count is both the next free slot and the total: the first page lands in slot 0 and
    // leaves PageCount at 1. Tags are filled in the same way, and an empty list makes a page with
    // no tags. Capacity is not checked here, so callers must stay within it.
    tags::TPage& page = set->TagPages[set->PageCount++];
    page.Name = sj(pageName);
    for (const tags::TTag& tag : tagList) page.Tags[page.Count++] = tag;
  }
  tags::WriteTagFile(*set, home(), name);
}

// The event is delivered synchronously, so the widget has handled it when this returns. `held` is
// the button state after the event, which is why a release passes NoButton.
void press(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButtons held) {
  QMouseEvent e(type, QPointF(at), QPointF(w->mapToGlobal(at)), Qt::LeftButton, held, Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}

// The pointer's place over a row of a list, in the viewport of `from`.
QPoint overRow(QListWidget* from, QListWidget* list, int row) {
  // Aims at the middle of the row, 20 pixels in: row 1 lies one and a half row heights down. This
  // holds for rows of equal height in a list that is not scrolled. Going through global
  // coordinates lets a row of another list be given in `from`'s terms, even outside its bounds.
  QPoint inList(20, row * support::kListRowHeight + support::kListRowHeight / 2);
  return from->viewport()->mapFromGlobal(list->viewport()->mapToGlobal(inList));
}

// A real drag with the mouse: a press on row `row` of `from`, moves to row `to` of
// `onto` (one movement per row passed), a release there.
void dragRow(QListWidget* from, int row, QListWidget* onto, int to) {
  QWidget* v = from->viewport();
  QPoint start = overRow(from, from, row);
  // Every event goes to the source viewport, even once the pointer is over the other list, because
  // Qt keeps sending mouse events to the widget where the button went down.
  press(v, QEvent::MouseButtonPress, start, Qt::LeftButton);
  press(v, QEvent::MouseMove, start + QPoint(0, 6), Qt::LeftButton);
  // The point is the same in all 22 moves. With one row passed per movement, a drag over more than
  // 22 rows would need a higher count.
  for (int i = 0; i < 22; ++i) press(v, QEvent::MouseMove, overRow(from, onto, to), Qt::LeftButton);
  press(v, QEvent::MouseButtonRelease, overRow(from, onto, to), Qt::NoButton);
}

// Goes straight to the widget whether or not it has the focus. There is no matching release, so
// this suits handlers that act on the press.
void key(QWidget* w, int qtKey) {
  QKeyEvent down(QEvent::KeyPress, qtKey, Qt::NoModifier);
  QApplication::sendEvent(w, &down);
}

// Each test prepares files, calls create(), queues answers for the dialogs to come and then runs
// the editor. Members are destroyed in reverse order: the form goes before the ProgramState it was
// built on, and the scripted modal outlives both.
class TagEditor : public ::testing::Test {
 protected:
  platform::ScopedScriptedModal modal;
  ProgramState program;
  std::unique_ptr<THTMLMainForm> form;
  std::map<QString, QRect> shownAt;  // where each dialog was first shown

  // The main window is not built here, so that a test can still replace the tag file or add a key
  // file first. copy_file throws if its target exists, so the program folder must start without a
  // Quilmar.tag. The Image folder is copied without its subfolders.
  void SetUp() override {
    fs::copy_file(kAssets + "Quilmar.tag", platform::toOsPath(home() + "Quilmar.tag"));
    fs::copy(kAssets + "Image", platform::toOsPath(home() + "Image"));
  }
  void create() {
    form = std::make_unique<THTMLMainForm>(program);
    form->show();
  }

  // The answer that shows a dialog and works it as `script` says.
  template <class Form>
  std::function<int(QDialog&)> worked(std::function<void(Form&)> script) {
    // The script is captured by value because the answer is stored in a queue and runs after this
    // function has returned.
    return [this, script](QDialog& d) {
      // The cast is unchecked, so answers must be queued in the order in which the dialogs open. A
      // script that meets a dialog of another type has undefined behaviour.
      auto& f = static_cast<Form&>(d);
      // emplace keeps an existing entry, so a dialog opened twice under one object name leaves the
      // position of its first showing.
      shownAt.emplace(f.objectName(), f.frameGeometry());
      // show() does not block. The script works the dialog on this same call stack, and the result
      // returned below is whatever its click on OK or Cancel set.
      f.show();
      script(f);
      f.hide();
      return f.result();
    };
  }
  // Works the editor, opened from the Tag menu; the dialogs that it opens take the
  // answers queued after it.
  void runEditor(std::function<void(TTagEditForm&)> script) {
    // Goes to the front because the editor opens first, although tests queue the answers of its
    // inner dialogs before calling this.
    modal->formAnswers.push_front(worked(script));
    // trigger() runs the whole session before returning, so the caller can check files and menus
    // on its next line. It also makes capturing the test's locals by reference sound.
    form->TagEditMItem->trigger();
  }
  template <class Form>
  void next(std::function<void(Form&)> script) {
    // Joins the back of the queue. A running script may call this too, as long as it does so
    // before the click that opens the dialog.
    modal->formAnswers.push_back(worked(script));
  }
  void nextFile(const std::string& sjisPath) {
    // Queue the choice before clicking the button that asks for a file, since the click consumes
    // it at once.
    modal->fileAnswers.push_back({true, {QString::fromStdString(platform::toOsPath(sjisPath))}, 1});
  }
  // Texts are turned back into Shift-JIS so that they compare directly with sj() literals.
  std::vector<std::string> messages() {
    std::vector<std::string> texts;
    for (const platform::MessageRequest& r : modal->messages) texts.push_back(platform::fromQString(r.text));
    return texts;
  }
  std::string storedTagFile() {
    platform::RegistryKey key(platform::RegistryKey::defaultPath());
    return key.readString("AppInfo", "TagFile").value_or("<none>");
  }
  // Both indexes count from zero, as in the tag set: the submenu of a page sits at the page's own
  // index.
  QAction* menuItem(int page, int tag) {
    return form->TagMenuItem->actions()[page]->menu()->actions()[tag];
  }
  // A page of the palette as its buttons' names.
  Names buttonsOf(int page) {
    Names names;
    for (QToolButton* b : form->TagbtnPg->widget(page)->findChildren<QToolButton*>())
      names.push_back(b->objectName().toStdString());
    return names;
  }
};

// Follows one new tag through all three dialogs, then checks the file, the live set, the palette,
// the menu and the inserted text.
TEST_F(TagEditor, ATagWithTwoAttributesAndAPictureReachesTheFilePaletteAndMenus) {
  // Must exist before create(). The entry ties the caption, not a position, to a key, so the tag
  // added later under that caption is expected to get F2.
  qmtest::put(home() + "Default.key", sj("画像つき=113\r\n"));
  create();
  // The count before the addition is also the index that the appended tag will have.
  const int before = form->tagSet().get().TagPages[0].Count;
  auto shipped = fileSet("Quilmar.tag");

  next<TTagEditForm2>([&](TTagEditForm2& t) {
    EXPECT_EQ(t.windowTitle(), q("タグ編集 - タグ"));
    EXPECT_EQ(t.focusWidget(), t.TagNameEdit);
    EXPECT_FALSE(t.TagColfixbrm->isEnabled()) << "disabled at first";
    EXPECT_FALSE(t.TagColDelbtm->isEnabled());
    t.TagNameEdit->setText(q("画像つき"));
    t.TagDefineEdit->setText("<IMG>");
    t.TagFormatEdit->setPlainText("<IMG SRC=\"\">\n<BR>");
    t.HintEdit->setText(q("画像を置きます"));
    nextFile(home() + "Image/i.png");
    t.Button1->click();
    EXPECT_EQ(t.NewImageName(), "i.png");
    EXPECT_FALSE(t.Viewbtm->icon().isNull()) << "the picture is shown on the button";
    // Each click opens an attribute dialog and returns when it has closed, so the two answers
    // queued below are used in turn: SRC, then NOWRAP.
    t.TagColAddbtm->click();
    t.TagColAddbtm->click();
    EXPECT_EQ(qmtest::rowsOf(t.TagColList), (Names{"SRC", "NOWRAP"}));
    t.TagOkbtm->click();
  });
  next<TTagEditForm3>([](TTagEditForm3& a) {
    EXPECT_EQ(a.windowTitle(), q("タグ編集 - 属性"));
    EXPECT_EQ(a.focusWidget(), a.TagColFmtEdit);
    a.TagColFmtEdit->setText("SRC");
    a.TagColKindCB->setCurrentIndex(2);
    a.TagColOkbtm->click();
  });
  next<TTagEditForm3>([](TTagEditForm3& a) {
    a.TagColFmtEdit->setText("NOWRAP");
    a.TagColKindCB->setCurrentIndex(1);
    // Qt emits activated() only for a choice made by the user, not for setCurrentIndex, so the
    // test emits it to make the dialog enable the fields for the new kind.
    a.TagColKindCB->activated(1);
    EXPECT_TRUE(a.ListREdit->isEnabled());
    a.ListREdit->setPlainText("a\nb");
    // The list typed under the previous kind must not survive this change: the stored attribute is
    // checked below to have an empty List.
    a.TagColKindCB->setCurrentIndex(4);
    a.TagColKindCB->activated(4);
    EXPECT_FALSE(a.ListREdit->isEnabled());
    EXPECT_FALSE(a.TagColKugiCB->isEnabled());
    a.TagColOkbtm->click();
  });
  runEditor([&](TTagEditForm& f) {
    EXPECT_EQ(f.windowTitle(), q("タグ編集 - ページ"));
    // Clicking in the tag list makes it the active one, so the Add button adds a tag. With the
    // page list active it would add a page.
    qmtest::clickRow(f.AllTagList, 0);
    f.TagAddbtm->click();
    EXPECT_EQ(qmtest::rowsOf(f.AllTagList).back(), sj("画像つき"));
    EXPECT_EQ(f.editor().set().PageCount, shipped->PageCount);
    f.AllTagOkbtm->click();
  });
  EXPECT_EQ(modal->unscripted, 0);
  EXPECT_EQ(modal->forms, (std::vector<QString>{"TagEditForm", "TagEditForm2", "TagEditForm3", "TagEditForm3"}));
  // shownAt has three entries here, because both attribute dialogs share one object name. The
  // limit of 4 is the horizontal and vertical offsets added together.
  for (const auto& [name, r] : shownAt)  // centred, to the rounding of odd sizes
    EXPECT_LE((r.center() - form->frameGeometry().center()).manhattanLength(), 4);

  // The file holds the shipped set and the new tag; the live set is read from it.
  auto written = fileSet("Quilmar.tag");
  // The new tag is copied from the written set into the expected one, so this comparison proves
  // that everything else is unchanged. The tag's own fields are checked one by one below.
  shipped->TagPages[0].Tags[before] = written->TagPages[0].Tags[before];
  ++shipped->TagPages[0].Count;
  EXPECT_EQ(qmtest::firstDifference(*written, *shipped), "");
  EXPECT_EQ(qmtest::firstDifference(form->tagSet().get(), *written), "");
  const tags::TTag& added = written->TagPages[0].Tags[before];
  EXPECT_EQ(added.ElemName, "IMG");
  // Line ends are stored as "|", one after each line including the last: two lines give two bars.
  // Inserting the tag turns the inner bar into CR LF and drops the final one, as the editor text
  // at the end shows.
  EXPECT_EQ(added.Format, "<IMG SRC=\"\">|<BR>|");
  EXPECT_EQ(added.Image, "i.png");
  ASSERT_EQ(added.ColCount, 2);
  EXPECT_EQ(added.Cols[0].Kind, tags::okUrl);
  EXPECT_EQ(added.Cols[1].Kind, tags::okNoValue);
  EXPECT_EQ(added.Cols[1].Quote, tags::oqBare);
  EXPECT_EQ(added.Cols[1].List, "");

  // Its button and its menu item, with the key the key file gives that caption.
  std::string name = tags::PaletteButtonName(0, before);
  EXPECT_EQ(buttonsOf(0).back(), name);
  auto* button = form->TagbtnPg->findChild<QToolButton*>(QString::fromStdString(name));
  // Fatal, since the button is dereferenced next.
  ASSERT_NE(button, nullptr);
  EXPECT_FALSE(button->icon().isNull());
  QAction* item = menuItem(0, before);
  EXPECT_EQ(platform::fromQString(item->text()), sj("画像つき"));
  EXPECT_EQ(item->shortcut(), QKeySequence(Qt::Key_F2));

  // Starts from a new document, so that the editor's text is exactly what the button inserts.
  form->NewFilebtm->click();
  button->click();
  EXPECT_EQ(std::string(form->documents().CurrentEditor->text()), "<IMG SRC=\"\">\r\n<BR>");
}

// The editor works on a set of its own: a page is added and a tag deleted there, yet Cancel must
// leave the file byte for byte the same and the live set, palette and menu as shipped.
TEST_F(TagEditor, CancelDropsEveryChangeAndRebuildsFromTheFile) {
  create();
  auto shipped = fileSet("Quilmar.tag");
  std::string file = qmtest::bytesOf(home() + "Quilmar.tag");
  next<TTagEditForm1>([](TTagEditForm1& p) {
    EXPECT_EQ(p.windowTitle(), q("タグ編集"));
    EXPECT_EQ(p.focusWidget(), p.PageNameEdit);
    p.TagOkbtm->click();  // an empty name is refused
    EXPECT_TRUE(p.isVisible());
    p.PageNameEdit->setText(q("新しいページ"));
    p.TagOkbtm->click();
  });
  runEditor([&](TTagEditForm& f) {
    f.TagAddbtm->click();  // the page list is active: a page
    EXPECT_EQ(qmtest::rowsOf(f.TagPageList).back(), sj("新しいページ"));
    // Rows count from zero, so with n pages before the addition the new one is selected at row n.
    EXPECT_EQ(f.TagPageList->currentRow(), shipped->PageCount);
    EXPECT_TRUE(qmtest::rowsOf(f.AllTagList).empty());
    qmtest::clickRow(f.TagPageList, 0);
    qmtest::clickRow(f.AllTagList, 0);
    key(f.AllTagList, Qt::Key_Delete);
    f.AllTagCanbtm->click();
  });
  // A single message is expected, which also shows that deleting the tag with the Delete key asks
  // for no confirmation.
  EXPECT_EQ(messages(), (Names{sj("\r\n名前が空白では登録できません")}));
  EXPECT_EQ(qmtest::bytesOf(home() + "Quilmar.tag"), file);
  EXPECT_EQ(qmtest::firstDifference(form->tagSet().get(), *shipped), "");
  EXPECT_EQ(form->TagbtnPg->count(), shipped->PageCount);
  // The menu holds one submenu per page and two further entries.
  EXPECT_EQ(form->TagMenuItem->actions().size(), shipped->PageCount + 2);
}

// Reading a file fills the editor at once, but the setting, the registry and the live set follow
// only on OK. The same read is done twice, first ended by Cancel and then by OK.
TEST_F(TagEditor, AReadFileBecomesTheTagFileOnlyWithOk) {
  writeSet("other.tag", {{"他", {tagOf("段落", "<P>")}}});
  create();
  auto shipped = fileSet("Quilmar.tag");
  auto other = fileSet("other.tag");

  // Read, then Cancel: nothing changes.
  runEditor([&](TTagEditForm& f) {
    nextFile(home() + "other.tag");
    f.SetRedbtm->click();
    EXPECT_EQ(qmtest::rowsOf(f.TagPageList), Names{sj("他")});
    EXPECT_EQ(qmtest::rowsOf(f.AllTagList), Names{sj("段落")});
    f.AllTagCanbtm->click();
  });
  EXPECT_EQ(program.settings.TagFile, "Quilmar.tag");
  EXPECT_EQ(qmtest::firstDifference(form->tagSet().get(), *shipped), "");
  ASSERT_FALSE(modal->fileDialogs.empty());
  EXPECT_EQ(modal->fileDialogs[0].folder, platform::toQString(home()));
  EXPECT_EQ(modal->fileDialogs[0].fileName, QString());

  // Read, then OK: the read file is the tag file, stored, and written back.
  runEditor([&](TTagEditForm& f) {
    nextFile(home() + "other.tag");
    f.SetRedbtm->click();
    // Queued from inside the editor's script, just before the Add click that opens the tag dialog.
    next<TTagEditForm2>([](TTagEditForm2& t) {
      t.TagNameEdit->setText("BR");
      t.TagDefineEdit->setText("<BR>");
      t.TagOkbtm->click();
    });
    qmtest::clickRow(f.AllTagList, 0);
    f.TagAddbtm->click();
    f.AllTagOkbtm->click();
  });
  EXPECT_EQ(program.settings.TagFile, "other.tag");
  // The bare file name is stored, not the full path that was chosen.
  EXPECT_EQ(storedTagFile(), "other.tag");
  // One tag came from the file that was read and one was added before OK.
  EXPECT_EQ(fileSet("other.tag")->TagPages[0].Count, 2);
  EXPECT_EQ(form->tagSet().get().TagPages[0].Tags[1].ElemName, "BR");
  EXPECT_EQ(qmtest::firstDifference(*fileSet("Quilmar.tag"), *shipped), "") << "the old file is left";
  EXPECT_EQ(form->TagbtnPg->count(), 1);
}

TEST_F(TagEditor, ReadingRefusesAFileOutsideTheProgramFolderAndOneThatIsNoTagFile) {
  create();
  fs::create_directories(platform::toOsPath(home() + "elsewhere"));
  // A byte copy of a valid tag file, so its folder is the one thing that can get it refused.
  qmtest::put(home() + "elsewhere/x.tag", qmtest::bytesOf(home() + "Quilmar.tag"));
  // Carries a //Page// line, which alone must not be enough to pass for a tag file.
  qmtest::put(home() + "notes.tag", "not a tag file\r\n//Page//\r\nname\r\nmany\r\n");
  const std::string notes = qmtest::bytesOf(home() + "notes.tag");
  auto shipped = fileSet("Quilmar.tag");
  runEditor([&](TTagEditForm& f) {
    nextFile(home() + "elsewhere/x.tag");
    f.SetRedbtm->click();
    nextFile(home() + "notes.tag");
    f.SetRedbtm->click();
    EXPECT_EQ(qmtest::rowsOf(f.TagPageList).size(), std::size_t(shipped->PageCount));
    f.AllTagOkbtm->click();
  });
  ASSERT_EQ(modal->messages.size(), 2u);
  std::string refusal = messages()[0];
  // rfind with position 0 matches only at the start, so this is a prefix test: the message opens
  // with the rule and the program folder's path.
  EXPECT_EQ(refusal.rfind(sj("\r\nTagﾌｧｲﾙは、") + home(), 0), 0u) << refusal;
  EXPECT_NE(refusal.find(sj("と同じパスに置いてください")), std::string::npos);
  EXPECT_EQ(modal->messages[0].icon, platform::MessageIcon::Error);
  EXPECT_EQ(messages()[1], tags::NotATagFileMessage());
  // OK writes the set to the tag file it had, never over the file that was refused.
  EXPECT_EQ(program.settings.TagFile, "Quilmar.tag");
  EXPECT_EQ(qmtest::bytesOf(home() + "notes.tag"), notes);
  EXPECT_EQ(qmtest::firstDifference(form->tagSet().get(), *shipped), "");
}

// Only the name of the chosen file counts: elsewhere/copy.tag is written as copy.tag in the
// program folder.
TEST_F(TagEditor, SavingWritesIntoTheProgramFolderWhateverFolderWasChosen) {
  create();
  fs::create_directories(platform::toOsPath(home() + "elsewhere"));
  writeSet("kept.tag", {{"kept", {}}});
  const std::string kept = qmtest::bytesOf(home() + "kept.tag");
  runEditor([&](TTagEditForm& f) {
    nextFile(home() + "elsewhere/copy.tag");
    f.SetSavebtm->click();
    // A file of that name in the program folder is asked about, and No keeps it.
    nextFile(home() + "elsewhere/kept.tag");
    // Answers the program's own question. The chosen folder holds no kept.tag, so the clash exists
    // just in the program folder.
    modal->messageAnswers.push_back(platform::AnswerNo);
    f.SetSavebtm->click();
    f.AllTagCanbtm->click();
  });
  ASSERT_EQ(modal->fileDialogs.size(), 2u);
  EXPECT_EQ(modal->fileDialogs[0].fileName, "*.tag");
  EXPECT_TRUE(modal->fileDialogs[0].overwritePrompt);
  EXPECT_TRUE(fs::exists(platform::toOsPath(home() + "copy.tag")));
  EXPECT_FALSE(fs::exists(platform::toOsPath(home() + "elsewhere/copy.tag")));
  EXPECT_EQ(qmtest::firstDifference(*fileSet("copy.tag"), *fileSet("Quilmar.tag")), "");
  EXPECT_EQ(qmtest::bytesOf(home() + "kept.tag"), kept);
  // The one message is the question about kept.tag; copy.tag was new and was saved without asking.
  EXPECT_EQ(modal->messages.size(), 1u);
  // Saving a copy does not make it the current tag file.
  EXPECT_EQ(program.settings.TagFile, "Quilmar.tag");
}

TEST_F(TagEditor, ATagDraggedOntoAnotherPageEmptiesItsPageWhichCanThenBeDeleted) {
  // Replaces the shipped file before the window reads it. The two tags named 二 differ only in
  // their definition, so a move that went by name could pick the wrong one.
  writeSet("Quilmar.tag", {{"A", {tagOf("一", "<A>")}}, {"B", {tagOf("二", "<B>"), tagOf("二", "<I>")}}});
  create();
  runEditor([&](TTagEditForm& f) {
    qmtest::clickRow(f.TagPageList, 1);
    f.TagDelbtm->click();  // refused: the page has tags
    // Both tags named 二 go to page A, one after the other, by the mouse.
    dragRow(f.AllTagList, 1, f.TagPageList, 0);
    EXPECT_EQ(f.TagPageList->currentRow(), 1) << "the page shown is selected again";
    dragRow(f.AllTagList, 0, f.TagPageList, 0);
    EXPECT_TRUE(qmtest::rowsOf(f.AllTagList).empty());
    // Makes the page list active again with the emptied page selected, so that Delete removes the
    // page.
    qmtest::clickRow(f.TagPageList, 1);
    key(f.TagPageList, Qt::Key_Delete);
    EXPECT_EQ(qmtest::rowsOf(f.TagPageList), Names{"A"});
    EXPECT_EQ(qmtest::rowsOf(f.AllTagList), (Names{sj("一"), sj("二"), sj("二")}));
    f.AllTagOkbtm->click();
  });
  EXPECT_EQ(messages(), Names{sj("\r\n中身が空のページだけが削除できます")});
  const tags::TTagSet& live = form->tagSet().get();
  ASSERT_EQ(live.PageCount, 1);
  ASSERT_EQ(live.TagPages[0].Count, 3);
  EXPECT_EQ(live.TagPages[0].Tags[1].ElemName, "I") << "each keeps its own definition";
  EXPECT_EQ(live.TagPages[0].Tags[2].ElemName, "B");
  EXPECT_EQ(form->TagbtnPg->count(), 1);
}

TEST_F(TagEditor, TheTagDialogRefusesWhatItCannotStoreAndKeepsThePreviousPicture) {
  fs::create_directories(platform::toOsPath(home() + "pictures"));
  fs::copy_file(kAssets + "Image/i.png", platform::toOsPath(home() + "pictures/x.png"));
  create();
  // A copy, not a reference, because OK reloads the live set before the last check uses this tag.
  const tags::TTag first = form->tagSet().get().TagPages[0].Tags[0];
  next<TTagEditForm2>([&](TTagEditForm2& t) {
    EXPECT_EQ(platform::fromQString(t.TagNameEdit->text()), first.Name);
    nextFile(home() + "pictures/x.png");
    t.Button1->click();
    // A picture from outside the Image folder is refused, and no new image name is taken up.
    EXPECT_EQ(t.NewImageName(), "");
    t.TagNameEdit->clear();
    t.TagOkbtm->click();
    EXPECT_EQ(t.focusWidget(), t.TagNameEdit);
    t.TagNameEdit->setText("N");
    t.TagKindCom->setCurrentIndex(0);
    t.TagKindCom->activated(0);
    EXPECT_TRUE(t.OptGBox->isEnabled());
    // A second "<" before the first is closed makes the definition malformed. Each refusal moves
    // the focus to the field at fault.
    t.TagDefineEdit->setText("<A<B>");
    t.TagOkbtm->click();
    EXPECT_EQ(t.focusWidget(), t.TagDefineEdit);
    t.TagDefineEdit->setText("<P>");
    // The bar is refused because the file uses it to mark line ends in this text.
    t.TagFormatEdit->setPlainText("a|b");
    t.TagOkbtm->click();
    EXPECT_EQ(t.focusWidget(), t.TagFormatEdit);
    // A sixteenth attribute definition is refused before its dialog opens.
    for (int i = 0; i < tags::kMaxCols; ++i) {
      // `i` is captured by value since the script runs later, at the click below. Queuing one
      // answer per click keeps the queue in step with the dialogs.
      next<TTagEditForm3>([i](TTagEditForm3& a) {
        a.TagColFmtEdit->setText(QString::number(i));
        a.TagColOkbtm->click();
      });
      t.TagColAddbtm->click();
    }
    // No answer is queued for this click, as no dialog may open; the last of the expected messages
    // comes from it.
    t.TagColAddbtm->click();
    t.TagCanbtm->click();
  });
  runEditor([&](TTagEditForm& f) {
    // Return in the page list moves the focus to the tag list; Return there opens the selected tag
    // for editing.
    key(f.TagPageList, Qt::Key_Return);
    EXPECT_EQ(f.focusWidget(), f.AllTagList);
    key(f.AllTagList, Qt::Key_Return);
    f.AllTagOkbtm->click();
  });
  // The order matters: the messages follow the refusals in the order in which the script provokes
  // them.
  EXPECT_EQ(messages(), (Names{sj("\r\nbmpﾌｧｲﾙは、Imageﾃﾞｨﾚｸﾄﾘに置いてください"),
                               sj("\r\n名前が空白では登録できません"), sj("\r\n書式が間違っています"),
                               sj("\r\n挿入するテキストの中に | を使うことはできません"),
                               sj("\r\nこれ以上タグの要素を増やせません")}));
  EXPECT_EQ(qmtest::firstDifference(form->tagSet().get(), *fileSet("Quilmar.tag")), "");
  EXPECT_EQ(form->tagSet().get().TagPages[0].Tags[0].Image, first.Image) << "cancelled";
}

TEST_F(TagEditor, ScreenReadersReadTheListsAndFieldsByTheirLabels) {
  create();
  next<TTagEditForm2>([](TTagEditForm2& t) {
    // The element type is spelled out because the widgets are of different classes, from which no
    // common type could be deduced.
    for (QWidget* w : std::initializer_list<QWidget*>{t.TagNameEdit, t.TagKindCom, t.TagDefineEdit,
                                                      t.TagShowCom, t.HintEdit, t.TagFormatEdit,
                                                      t.TagColList, t.Viewbtm})
      EXPECT_FALSE(QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name).isEmpty())
          << w->objectName().toStdString();
    EXPECT_EQ(t.TagFormatEdit->accessibleName(), q("挿入するテキスト(F)"));
    t.TagCanbtm->click();
  });
  runEditor([](TTagEditForm& f) {
    EXPECT_EQ(f.TagPageList->accessibleName(), q("ページ(P)"));
    EXPECT_EQ(f.AllTagList->accessibleName(), q("タグ(T)"));
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(f.TagPageList);
    EXPECT_EQ(list->role(), QAccessible::List);
    // One child per page of the shipped set, so this number has to follow if pages are added to
    // that file.
    EXPECT_EQ(list->childCount(), 9);
    qmtest::clickRow(f.AllTagList, 1);
    f.AllTagList->setFocus();
    f.TagFixbtm->click();
    f.AllTagCanbtm->click();
  });
}

}  // namespace

namespace {

// At namespace scope because recordHelp is a free function with no fixture to write to. The test
// clears it before use.
std::vector<QUrl> helpOpened;
// Reports success without opening anything, so no browser starts during the test.
bool recordHelp(const QUrl& url) {
  helpOpened.push_back(url);
  return true;
}

TEST_F(TagEditor, EachDialogsHelpOpensItsOwnTopic) {
  fs::create_directories(platform::toOsPath(home() + "help"));
  // The content is irrelevant, since the opener records the address and does not read the page.
  qmtest::put(home() + "help/index.html", "x");
  create();
  helpOpened.clear();
  platform::UrlOpener previous = platform::setUrlOpener(recordHelp);
  next<TTagEditForm2>([&](TTagEditForm2& t) {
    t.Helpbtm->click();
    next<TTagEditForm3>([](TTagEditForm3& a) {
      a.Helpbtm->click();
      a.TagColCanbtm->click();
    });
    t.TagColAddbtm->click();
    t.TagCanbtm->click();
  });
  runEditor([](TTagEditForm& f) {
    f.Helpbtm->click();
    qmtest::clickRow(f.AllTagList, 0);
    f.TagAddbtm->click();
    f.AllTagCanbtm->click();
  });
  // The opener is global state, so it is put back before the checks for the sake of later tests.
  platform::setUrlOpener(previous);
  std::vector<std::string> topics;
  for (const QUrl& url : helpOpened) topics.push_back(url.fragment().toStdString());
  // Topics come in the order of the clicks: the editor's script presses Help before it opens the
  // tag dialog, which in turn does so before opening the attribute dialog.
  EXPECT_EQ(topics, (Names{"topic-80", "topic-81", "topic-82"}));
}

}  // namespace
