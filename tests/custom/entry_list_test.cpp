// The editing of the tools' and the templates' lists, for both kinds of entry.
#include "custom/entry_list.h"

#include <gtest/gtest.h>

#include "platform/paths.h"
#include "platform/sjis_codec.h"
#include "platform/virtual_keys.h"
#include "support_files/sjis_files.h"

using namespace custom;
using platform::sj;
using Strings = std::vector<std::string>;

namespace {

std::string home() { return platform::programFolder(); }

// A file the kind's entry can name: an executable program for a tool, a text file for a
// template.
std::string existing(EntryKind kind, const std::string& name) {
  // The entry's file keeps the given name, so a test can predict the title derived from it.
  std::string path = home() + "files/" + name;
  if (kind == EntryKind::Tool)
    qmtest::putExecutable(path, "#!/bin/sh\n");
  else
    qmtest::put(path, "text\r\n");
  return path;
}

// Each TEST_P below runs once per kind, through the instantiation at the end.
class EntryLists : public ::testing::TestWithParam<EntryKind> {
 protected:
  EntryKind kind() const { return GetParam(); }
  // An editor of three entries a, b, c.
  EntryListEditor three() {
    // These paths need not exist: the lists are taken over as given, and the path check comes with
    // acceptEntry. The last argument is the number of entries at which adding stops.
    return EntryListEditor(kind(), {"a", "b", "c"}, {"/pa", "/pb", "/pc"}, 100);
  }
};

// Becomes the suffix of the test's name, where GoogleTest accepts only letters, digits and
// underscores and needs each suffix to be unique.
std::string kindName(const ::testing::TestParamInfo<EntryKind>& info) {
  return info.param == EntryKind::Tool ? "Tools" : "Templates";
}

}  // namespace

TEST(BaseNameOf, IsTheFileNameWithoutItsExtension) {
  // Only the part after the last "/" counts, and it loses what follows its last dot: "a.b.c" gives
  // "a.b", the dot in "/web.d/" is ignored, and ".profile" leaves nothing. A backslash does not
  // separate folders here, so the "C:\bin\" row keeps its front part.
  const struct {
    std::string path, base;
  } cases[] = {
      {"/bin/ftp.exe", "ftp"},
      {"a.b.c", "a.b"},
      {"/usr/bin/make", "make"},
      {"/web.d/base", "base"},
      {"/x/.profile", ""},
      {"/tmp/", ""},
      // 表 and ソ end in 0x5C, which is no separator inside a character.
      {sj("/ツール/表.exe"), sj("表")},
      {sj("ソフト"), sj("ソフト")},
      {"C:\\bin\\ftp.exe", "C:\\bin\\ftp"},
  };
  for (const auto& c : cases) EXPECT_EQ(BaseNameOf(c.path), c.base) << c.path;
}

TEST(EntryPaths, AToolIsItsCommandLinesProgramATemplateIsAFile) {
  // The space in the name is deliberate: the program has to be found both as a bare path and with
  // arguments after it, without being cut at its own space.
  std::string program = existing(EntryKind::Tool, "edit tool");
  std::string text = existing(EntryKind::Template, "base.html");
  EXPECT_TRUE(entryPathExists(EntryKind::Tool, program));
  EXPECT_TRUE(entryPathExists(EntryKind::Tool, program + " --new " + text));
  EXPECT_TRUE(entryPathExists(EntryKind::Tool, "sh -c true")) << "found along PATH";
  EXPECT_FALSE(entryPathExists(EntryKind::Tool, text)) << "not a program";
  EXPECT_FALSE(entryPathExists(EntryKind::Tool, home() + "files/gone"));
  EXPECT_TRUE(entryPathExists(EntryKind::Template, text));
  EXPECT_FALSE(entryPathExists(EntryKind::Template, home() + "files"));
  // A template's path is not searched for along PATH, unlike a tool's program.
  EXPECT_FALSE(entryPathExists(EntryKind::Template, "sh"));
}

TEST_P(EntryLists, AnEntryWithoutATitleIsNamedAfterItsPath) {
  EntryListEditor lists(kind(), {}, {}, 100);
  std::string ftp = existing(kind(), "ftp.exe");
  // beginAdd comes before acceptEntry, so that the entry is appended and not written over an
  // existing row.
  lists.beginAdd();
  EXPECT_EQ(lists.acceptEntry("", ftp), EntryRefusal::None);
  EXPECT_EQ(lists.titles(), Strings{"ftp"});
  EXPECT_EQ(lists.paths(), Strings{ftp});
  EXPECT_EQ(lists.selected(), 0);
  EXPECT_TRUE(lists.modifyEnabled() && lists.deleteEnabled());

  // A name that is all extension would give an entry the store drops on reading.
  std::string hidden = existing(kind(), ".profile");
  lists.beginAdd();
  lists.acceptEntry("", hidden);
  // BaseNameOf gives an empty text for this path, so the title falls back to the whole file name.
  EXPECT_EQ(lists.titles().back(), ".profile");
  lists.beginAdd();
  lists.acceptEntry(sj("設定"), hidden);
  EXPECT_EQ(lists.titles().back(), sj("設定"));
  EXPECT_EQ(lists.selected(), 2);
}

TEST_P(EntryLists, TheEntryDialogRefusesAnEmptyOrMissingPath) {
  EntryListEditor lists = three();
  lists.beginAdd();
  EXPECT_EQ(lists.acceptEntry("x", ""), EntryRefusal::EmptyPath);
  EXPECT_EQ(lists.acceptEntry("x", home() + "files/gone.exe"), EntryRefusal::NoSuchPath);
  // A tool names a program; a folder is neither kind's.
  existing(kind(), "here");
  // The file made just before only ensures that files/ exists, so the refusal is due to its being
  // a folder and not to its absence.
  EXPECT_EQ(lists.acceptEntry("x", home() + "files"), EntryRefusal::NoSuchPath);
  // A refusal leaves the lists and the selection as they were.
  EXPECT_EQ(lists.titles(), (Strings{"a", "b", "c"}));
  EXPECT_EQ(lists.selected(), -1);
  EXPECT_FALSE(lists.modifyEnabled());
}

TEST_P(EntryLists, ModifyingChangesTheSelectedRowInBothLists) {
  EntryListEditor lists = three();
  EXPECT_FALSE(lists.beginModify()) << "no row selected";
  lists.select(1);
  std::optional<Entry> fields = lists.beginModify();
  ASSERT_TRUE(fields);
  EXPECT_EQ(fields->title, "b");
  EXPECT_EQ(fields->path, "/pb");
  EXPECT_TRUE(lists.fixMode());
  // The row is remembered separately from the selection, which is why the select(2) below does not
  // redirect the change.
  EXPECT_EQ(lists.fixIndex(), 1);
  lists.select(2);  // the row the dialog changes is the one it was opened for
  std::string p = existing(kind(), "new.txt");
  EXPECT_EQ(lists.acceptEntry("", p), EntryRefusal::None);
  // The empty title is replaced by the base name of new.txt, as when adding.
  EXPECT_EQ(lists.titles(), (Strings{"a", "new", "c"}));
  EXPECT_EQ(lists.paths(), (Strings{"/pa", p, "/pc"}));
  EXPECT_EQ(lists.selected(), 1);
  // Leaves modify mode; otherwise the next accepted entry would replace row 1 again.
  lists.beginAdd();
  EXPECT_FALSE(lists.fixMode());
}

TEST_P(EntryLists, DeletingSelectsTheRowBeforeAndTheLastDisablesTheButtons) {
  EntryListEditor lists = three();
  lists.deleteSelected();  // nothing selected: nothing happens
  EXPECT_EQ(lists.count(), 3);
  lists.select(2);
  lists.click();
  lists.deleteSelected();
  EXPECT_EQ(lists.titles(), (Strings{"a", "b"}));
  EXPECT_EQ(lists.paths(), (Strings{"/pa", "/pb"}));
  EXPECT_EQ(lists.selected(), 1);
  lists.select(0);
  lists.deleteSelected();
  EXPECT_EQ(lists.titles(), Strings{"b"});
  // There is no row before the first, so the selection stays at 0, where "b" has moved up.
  EXPECT_EQ(lists.selected(), 0) << "row 0 when the first went";
  EXPECT_TRUE(lists.modifyEnabled() && lists.deleteEnabled());
  lists.deleteSelected();
  EXPECT_EQ(lists.count(), 0);
  EXPECT_TRUE(lists.paths().empty());
  EXPECT_EQ(lists.selected(), -1);
  EXPECT_FALSE(lists.modifyEnabled());
  EXPECT_FALSE(lists.deleteEnabled());
}

TEST_P(EntryLists, EnterModifiesAndDeleteDeletesOnlyWithARowSelected) {
  using Action = EntryListEditor::KeyAction;
  EntryListEditor lists = three();
  // Clicking with no row selected makes neither key act. Once a row is selected below, Delete
  // answers without a further click.
  lists.click();
  EXPECT_EQ(lists.keyDown(platform::vk::Return), Action::None);
  EXPECT_EQ(lists.keyDown(platform::vk::Delete), Action::None);
  lists.select(0);
  EXPECT_EQ(lists.keyDown(platform::vk::Return), Action::Modify);
  EXPECT_EQ(lists.keyDown(platform::vk::Delete), Action::Delete);
  EXPECT_EQ(lists.keyDown(platform::vk::Space), Action::None);
  // Selected by the handlers, without a click: deleting is not enabled yet.
  EntryListEditor fresh = three();
  fresh.select(1);
  EXPECT_EQ(fresh.keyDown(platform::vk::Delete), Action::None);
  // Return needs only a selected row, whereas Delete also needs deleting to be enabled.
  EXPECT_EQ(fresh.keyDown(platform::vk::Return), Action::Modify);
}

TEST_P(EntryLists, DraggingMovesTheSelectionOneRowPerStepAndDropsThere) {
  EntryListEditor lists = three();
  lists.select(2);
  lists.startDrag();
  // The row being dragged is fixed here, while the selection moves on as the drop target.
  EXPECT_EQ(lists.dragFrom(), 2);
  EXPECT_FALSE(lists.dragOver(30)) << "still over its own row";
  EXPECT_EQ(lists.selected(), 2);
  // The argument is a vertical position: 2 lies over row 0 and 30 over row 2. The pointer is
  // already at the top, yet the selection goes 2, 1, 0 over successive calls.
  EXPECT_TRUE(lists.dragOver(2));
  EXPECT_EQ(lists.selected(), 1) << "one row per step";
  EXPECT_TRUE(lists.dragOver(2));
  EXPECT_EQ(lists.selected(), 0);
  EXPECT_TRUE(lists.dragOver(2));
  EXPECT_EQ(lists.selected(), 0) << "row 0 is the top";
  lists.dragDrop();
  // The dragged row is taken out and put in at the selected row, so "a" and "b" each move down by
  // one, with their paths.
  EXPECT_EQ(lists.titles(), (Strings{"c", "a", "b"}));
  EXPECT_EQ(lists.paths(), (Strings{"/pc", "/pa", "/pb"}));
  EXPECT_EQ(lists.selected(), 0);

  // Down again, past the last row: beyond it nothing is selected and nothing accepted.
  lists.startDrag();
  EXPECT_TRUE(lists.dragOver(14));
  EXPECT_EQ(lists.selected(), 1);
  // From row 1, two steps at 45 lead past row 2 to no selection, and a third starts again at row
  // 0. All three are refused as drop places.
  EXPECT_FALSE(lists.dragOver(45));
  EXPECT_FALSE(lists.dragOver(45));
  EXPECT_EQ(lists.selected(), -1);
  EXPECT_FALSE(lists.dragOver(45));
  EXPECT_EQ(lists.selected(), 0) << "counted again from the top";
  lists.dragDrop();
  EXPECT_EQ(lists.titles(), (Strings{"c", "a", "b"})) << "dropped on its own row";
}

TEST_P(EntryLists, ADragFromNoRowIsRefused) {
  EntryListEditor lists = three();
  lists.startDrag();
  EXPECT_EQ(lists.dragFrom(), -1);
  EXPECT_FALSE(lists.dragOver(20));
  EXPECT_EQ(lists.selected(), -1);
  lists.dragDrop();
  EXPECT_EQ(lists.titles(), (Strings{"a", "b", "c"}));
  // A drop with nothing selected (the pointer at the very top) goes nowhere.
  lists.select(1);
  lists.startDrag();
  // Takes away the drop target while the drag is under way; the drop must then leave the order
  // alone.
  lists.select(-1);
  EXPECT_FALSE(lists.dragOver(0));
  lists.dragDrop();
  EXPECT_EQ(lists.titles(), (Strings{"a", "b", "c"}));
}

TEST_P(EntryLists, AddingStopsAtWhatTheStoreKeeps) {
  EntryListEditor lists(kind(), {"a"}, {"/pa"}, 2);
  EXPECT_TRUE(lists.addEnabled());
  lists.beginAdd();
  lists.acceptEntry("b", existing(kind(), "b"));
  EXPECT_FALSE(lists.addEnabled());
  // Removes "b", which was selected by being added. The count falls from the limit of 2 to 1, so
  // adding is possible again.
  lists.deleteSelected();
  EXPECT_TRUE(lists.addEnabled());
}

INSTANTIATE_TEST_SUITE_P(BothKinds, EntryLists,
                         ::testing::Values(EntryKind::Tool, EntryKind::Template), kindName);
