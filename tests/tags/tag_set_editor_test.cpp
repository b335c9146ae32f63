// The tag set editor's lists over the live set: adding, modifying, deleting, the keys,
// the dragging of pages and tags, the limits, and entries that share a name.
#include "tags/tag_set_editor.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/sjis_codec.h"
#include "platform/virtual_keys.h"
#include "support/row_drag.h"
#include "tags/slots.h"
#include "tags/tag_sets.h"

using namespace tags;
using platform::sj;
using Names = std::vector<std::string>;

namespace {

// A tag whose every field tells it apart, even from a tag of the same name.
TTag tagOf(const std::string& name, const std::string& mark) {
  TTag tag;
  tag.Name = name;
  tag.Define = "<" + mark + ">";
  tag.ElemName = mark;
  tag.Format = "<" + mark + "></" + mark + ">";
  tag.Image = mark + ".png";
  tag.Hint = sj("ヒント") + mark;
  // The length of the mark as text: H1 and H2 both get "2" and are told apart by the other fields.
  tag.HelpNo = std::to_string(mark.size());
  tag.ColCount = 1;
  tag.Cols[0].Name = mark;
  tag.Cols[0].Hint = mark;
  return tag;
}

// Appends to the set directly, past the editor, so the editor must be filled again afterwards. A
// free page slot with a count of 0 is required.
void addPage(TTagSet& set, const std::string& name, std::vector<TTag> tags) {
  TPage& page = set.TagPages[set.PageCount++];
  page.Name = name;
  for (TTag& tag : tags) page.Tags[page.Count++] = std::move(tag);
}

// The y of the middle of a row.
int rowY(int row) { return row * support::kListRowHeight + support::kListRowHeight / 2; }

// Gives each test an editor over a set of three pages. The editor works on the set itself, not on
// a copy, so the tests act through the editor and read the result from the set.
class Editor : public ::testing::Test {
 protected:
  // Declared before the editor, which is constructed from it: members are initialized in the order
  // of their declaration.
  std::unique_ptr<TTagSet> set = std::make_unique<TTagSet>();
  TagSetEditor editor{*set};
  const std::string heading = sj("見出し");

  // Page 0 holds two tags named alike, told apart by their fields.
  void SetUp() override {
    addPage(*set, sj("基本"), {tagOf(heading, "H1"), tagOf("B", "B"), tagOf(heading, "H2")});
    addPage(*set, sj("リスト"), {tagOf("UL", "UL")});
    addPage(*set, sj("空"), {});
    // Only now does the editor take up the pages, which were added after it was constructed.
    editor.fill();
  }

  // Refers to a slot, not to a certain page: once pages are reordered or deleted, the same index
  // gives another page.
  const TPage& page(int p) { return set->TagPages[p]; }

  // A row of a list pressed (it is selected and the list entered) and dragged.
  void pressPage(int row) {
    // Selecting alone does not make this the active list; entering does, and adding and deleting
    // act on the active list.
    editor.selectPage(row);
    editor.enterPageList();
  }
  void pressTag(int row) {
    editor.selectTag(row);
    editor.enterTagList();
  }
  // A tag of the shown page dragged onto a page; the pointer passes over the rows.
  EditRefusal dragTagToPage(int tag, int target) {
    pressTag(tag);
    editor.startDrag(EditList::Tags);
    // Several events over the same row, as a moving pointer gives them, must have the effect of
    // one.
    for (int i = 0; i < 4; ++i) editor.dragOverPages(EditList::Tags, rowY(target));
    // During the drag the target is the selected page, which tells the drop where the tag goes.
    EXPECT_EQ(editor.pageSelected(), target);
    return editor.dropOnPages(EditList::Tags);
  }
};

TEST(Slots, MoveRemoveAndAppendKeepWholeRecordsAndEmptyTheFreedSlot) {
  using Row = std::array<std::string, 5>;
  // The array has five slots of which four are in use, so index 4 exists but lies beyond the
  // count.
  struct Case {
    const char* why;
    int from, to;
    Row after;
  };
  const Case moves[] = {
      {"down", 0, 2, {"b", "c", "a", "d", ""}},
      {"up", 3, 1, {"a", "d", "b", "c", ""}},
      {"in place", 2, 2, {"a", "b", "c", "d", ""}},
      {"from beyond the count", 4, 0, {"a", "b", "c", "d", ""}},
      {"to beyond the count", 0, 4, {"a", "b", "c", "d", ""}},
  };
  for (const Case& c : moves) {
    Row slots{"a", "b", "c", "d", ""};
    // The target is the index the record has afterwards: moving 0 to 2 turns a, b, c, d into b, c,
    // a, d. An index beyond the count changes nothing.
    MoveSlot(slots, 4, c.from, c.to);
    EXPECT_EQ(slots, c.after) << c.why;
  }

  Row slots{"a", "b", "c", "d", ""};
  int count = 4;
  // The removed record is returned, those behind it move up, and the slot freed at the end is
  // emptied.
  EXPECT_EQ(RemoveSlot(slots, count, 1), "b");
  EXPECT_EQ(slots, (Row{"a", "c", "d", "", ""}));
  EXPECT_EQ(count, 3);
  // Three records are left, so index 3 is beyond them: an empty record comes back and the count
  // stays.
  EXPECT_EQ(RemoveSlot(slots, count, 3), "") << "beyond the count";
  EXPECT_EQ(count, 3);
  // The count goes from 3 to 5, which is the size of the array, so the third append is refused and
  // the slots stay as they are.
  EXPECT_TRUE(AppendSlot(slots, count, std::string("e")));
  EXPECT_TRUE(AppendSlot(slots, count, std::string("f")));
  EXPECT_FALSE(AppendSlot(slots, count, std::string("g"))) << "no slot is free";
  EXPECT_EQ(slots, (Row{"a", "c", "d", "e", "f"}));
}

TEST_F(Editor, OpensOnThePageListWithTheFirstPageAndItsFirstTag) {
  EXPECT_EQ(editor.pageNames(), (Names{sj("基本"), sj("リスト"), sj("空")}));
  EXPECT_EQ(editor.activeList(), EditList::Pages);
  EXPECT_EQ(editor.shownPage(), 0);
  EXPECT_EQ(editor.tagNames(), (Names{heading, "B", heading}));
  EXPECT_EQ(editor.tagSelected(), 0);
  EXPECT_TRUE(editor.fixEnabled());

  // Without pages nothing is selected and modifying is disabled, yet adding must still offer a
  // page, or an empty set could never be filled.
  auto none = std::make_unique<TTagSet>();
  TagSetEditor empty(*none);
  empty.fill();
  EXPECT_EQ(empty.pageSelected(), -1);
  EXPECT_TRUE(empty.tagNames().empty());
  EXPECT_FALSE(empty.fixEnabled());
  EXPECT_EQ(empty.beginAdd().dialog, TagSetEditor::Dialog::PageName) << "nothing selected";
}

TEST_F(Editor, TwoTagsNamedAlikeKeepTheirDefinitionsThroughReorderDeleteAndMove) {
  // Copies, because the slots they come from are overwritten by the steps below.
  const TTag h1 = page(0).Tags[0], b = page(0).Tags[1], h2 = page(0).Tags[2];
  // A second set changed by hand alongside the editor's; comparing whole sets also catches changes
  // in pages and slots that should not be touched.
  auto expected = std::make_unique<TTagSet>(*set);

  // The second of the two dragged to the top.
  pressTag(2);
  editor.startDrag(EditList::Tags);
  // The three events together must make one move: H1, B, H2 becomes H2, H1, B.
  for (int i = 0; i < 3; ++i) editor.dragOverTags(EditList::Tags, rowY(0));
  ASSERT_EQ(editor.tagSelected(), 0);
  editor.dropOnTags();
  expected->TagPages[0].Tags[0] = h2;
  expected->TagPages[0].Tags[1] = h1;
  expected->TagPages[0].Tags[2] = b;
  EXPECT_EQ(qmtest::firstDifference(*set, *expected), "");

  // The tag after them deleted.
  pressTag(2);
  EXPECT_EQ(editor.deleteSelected(), EditRefusal::None);
  // The freed slot must equal a new tag, not just lie beyond the count.
  expected->TagPages[0].Tags[2] = TTag{};
  expected->TagPages[0].Count = 2;
  EXPECT_EQ(qmtest::firstDifference(*set, *expected), "");
  // The deleted tag was the last, so the selection falls back to the one now at the end.
  EXPECT_EQ(editor.tagSelected(), 1);

  // The first of them moved to another page.
  EXPECT_EQ(dragTagToPage(0, 1), EditRefusal::None);
  expected->TagPages[0].Tags[0] = h1;
  expected->TagPages[0].Tags[1] = TTag{};
  expected->TagPages[0].Count = 1;
  // The moved tag goes behind the target page's own tag, into slot 1, and the tags left behind
  // close up.
  expected->TagPages[1].Tags[1] = h2;
  expected->TagPages[1].Count = 2;
  EXPECT_EQ(qmtest::firstDifference(*set, *expected), "");
  EXPECT_EQ(qmtest::unsettled(*set), "");
}

TEST_F(Editor, APageWithTagsIsDeletedOnlyOnceDraggingHasEmptiedIt) {
  pressPage(1);
  EXPECT_EQ(editor.deleteSelected(), EditRefusal::PageNotEmpty);
  EXPECT_EQ(editor.pageCount(), 3);

  // Its last tag goes to the first page: the page is left with an empty tag list.
  EXPECT_EQ(dragTagToPage(0, 0), EditRefusal::None);
  // The drag had selected page 0 as its target, but the tag list went on showing page 1, and after
  // the drop the selection returns there.
  EXPECT_EQ(editor.shownPage(), 1);
  EXPECT_EQ(editor.pageSelected(), 1) << "the page shown is selected again";
  EXPECT_TRUE(editor.tagNames().empty());
  EXPECT_EQ(editor.tagSelected(), -1);
  EXPECT_EQ(page(0).Count, 4);
  EXPECT_EQ(page(0).Tags[3].ElemName, "UL");

  // Pressed again to make the page list active, since the drag had entered the tag list and a
  // delete would act on that.
  pressPage(1);
  EXPECT_EQ(editor.deleteSelected(), EditRefusal::None);
  EXPECT_EQ(editor.pageNames(), (Names{sj("基本"), sj("空")}));
  EXPECT_EQ(editor.pageSelected(), 0) << "the page before";
  EXPECT_EQ(editor.shownPage(), 0);
  EXPECT_EQ(editor.tagCount(), 4);
  EXPECT_EQ(qmtest::unsettled(*set), "");
}

TEST_F(Editor, ATagDroppedOnItsOwnPageOrOffTheRowsStaysWhereItIs) {
  // A copy of the whole set, to show that none of the refused drags changed anything.
  auto before = std::make_unique<TTagSet>(*set);
  pressTag(1);
  editor.startDrag(EditList::Tags);
  EXPECT_FALSE(editor.dragOverPages(EditList::Tags, rowY(0))) << "its own page";
  // Dropping a tag on its own page is no error: it is not refused, and nothing moves.
  EXPECT_EQ(editor.dropOnPages(EditList::Tags), EditRefusal::None);
  EXPECT_FALSE(editor.dragOverPages(EditList::Tags, rowY(7))) << "below the last page";
  EXPECT_FALSE(editor.dragOverTags(EditList::Pages, rowY(0))) << "a page never drops on the tags";
  EXPECT_EQ(qmtest::firstDifference(*set, *before), "");
}

TEST_F(Editor, PagesReorderByDraggingAndTheTagListFollowsItsPage) {
  // Held by value, as the reordering puts another page into slot 0.
  const TPage first = page(0);
  pressPage(0);
  editor.startDrag(EditList::Pages);
  EXPECT_FALSE(editor.dragOverPages(EditList::Pages, rowY(0))) << "still over itself";
  // Pages 0, 1, 2 end up as 1, 2, 0, and both the selection and the shown page must follow the
  // dragged one to index 2.
  for (int i = 0; i < 3; ++i) editor.dragOverPages(EditList::Pages, rowY(2));
  EXPECT_EQ(editor.dropOnPages(EditList::Pages), EditRefusal::None);
  EXPECT_EQ(editor.pageNames(), (Names{sj("リスト"), sj("空"), sj("基本")}));
  EXPECT_EQ(editor.pageSelected(), 2);
  EXPECT_EQ(editor.shownPage(), 2);
  EXPECT_EQ(editor.tagNames(), (Names{heading, "B", heading}));
  // Deleting a tag now acts on the page the list shows.
  pressTag(1);
  // Tag B goes from the page now in slot 2, leaving its two headings. Had the editor kept the old
  // index 0, the only tag of the list page would be gone instead.
  editor.deleteSelected();
  EXPECT_EQ(page(2).Count, 2);
  EXPECT_EQ(page(0).Count, 1);
  EXPECT_EQ(page(2).Tags[1].ElemName, first.Tags[2].ElemName);
}

TEST_F(Editor, AddingActsOnTheActiveListAndANewPageNamedLikeAnotherStartsEmpty) {
  pressTag(1);
  TagSetEditor::Begin tag = editor.beginAdd();
  EXPECT_EQ(tag.dialog, TagSetEditor::Dialog::Tag);
  // Three tags exist, so a new one is meant for slot 3, the first free one.
  EXPECT_EQ(editor.editIndex(), 3);
  editor.acceptTag(tagOf("I", "I"));
  EXPECT_EQ(editor.tagNames(), (Names{heading, "B", heading, "I"}));
  // The selection moves from 1 to 2, not to the new tag at 3.
  EXPECT_EQ(editor.tagSelected(), 2) << "the entry after the one selected before";

  pressPage(1);
  TagSetEditor::Begin pageAdd = editor.beginAdd();
  EXPECT_EQ(pageAdd.dialog, TagSetEditor::Dialog::PageName) << "the page list is active";
  // The refusal leaves the add pending: the next name is accepted without another beginAdd.
  EXPECT_EQ(editor.acceptPageName(""), EditRefusal::EmptyPageName);
  EXPECT_EQ(editor.pageCount(), 3);
  EXPECT_EQ(editor.acceptPageName(sj("基本")), EditRefusal::None);
  EXPECT_EQ(editor.pageNames(), (Names{sj("基本"), sj("リスト"), sj("空"), sj("基本")}));
  // Unlike an added tag, an added page is selected itself, and its empty tag list is shown.
  EXPECT_EQ(editor.pageSelected(), 3);
  EXPECT_EQ(page(3).Count, 0);
  EXPECT_TRUE(editor.tagNames().empty());
  EXPECT_EQ(page(0).Count, 4) << "the page of that name is untouched";

  // Renaming the page keeps its tags.
  pressPage(1);
  // The same acceptPageName follows either beginAdd or beginFix, and the call before it decides
  // whether a page is appended or renamed.
  ASSERT_EQ(editor.beginFix(), TagSetEditor::Dialog::PageName);
  EXPECT_EQ(editor.acceptPageName("L"), EditRefusal::None);
  EXPECT_EQ(page(1).Name, "L");
  EXPECT_EQ(page(1).Tags[0].ElemName, "UL");
}

TEST_F(Editor, ModifyingATagEditsACopyUntilTheDialogsOk) {
  pressTag(2);
  ASSERT_EQ(editor.beginFix(), TagSetEditor::Dialog::Tag);
  EXPECT_EQ(editor.EditTag.ElemName, "H2");
  // Changes the editor's working copy, as the dialog would, while the live tag keeps its one
  // attribute.
  editor.EditTag.ColCount = 0;
  EXPECT_EQ(page(0).Tags[2].ColCount, 1) << "the live tag is untouched";
  TTag changed = tagOf("X", "X");
  // Replaces the tag in the slot the modification began with, so the count stays at 3.
  editor.acceptTag(changed);
  EXPECT_EQ(page(0).Count, 3);
  EXPECT_EQ(page(0).Tags[2].ElemName, "X");
  EXPECT_EQ(editor.tagSelected(), 2) << "the selection stays";

  // Selecting row -1 clears the selection, which leaves nothing to modify.
  pressTag(-1);
  EXPECT_EQ(editor.beginFix(), TagSetEditor::Dialog::None) << "nothing selected";
}

TEST_F(Editor, TheLimitsRefuseWithTheirWarnings) {
  // Pages 3 to 19 are added, so all the slots are in use.
  for (int p = set->PageCount; p < kMaxPages; ++p) addPage(*set, "P" + std::to_string(p), {});
  std::vector<TTag> full;
  for (int t = 0; t < kMaxTags; ++t) full.push_back(tagOf("T", "T" + std::to_string(t)));
  // The count is also the next free index in the loop below, so it is reset before the page is
  // filled to its limit.
  set->TagPages[2].Count = 0;
  for (TTag& t : full) set->TagPages[2].Tags[set->TagPages[2].Count++] = t;
  // The set was changed directly, so the editor has to take it up again; this also makes the page
  // list active for the next check.
  editor.fill();

  EXPECT_EQ(editor.beginAdd().refusal, EditRefusal::TooManyPages);

  // The full page has to be shown first, since the limit on tags is that of the page in the tag
  // list.
  pressPage(2);
  pressTag(0);
  EXPECT_EQ(editor.beginAdd().refusal, EditRefusal::TooManyTags);

  pressPage(0);
  auto before = std::make_unique<TTagSet>(*set);
  // The target already holds 20 tags. The drop must be refused before the tag leaves its own page,
  // or it would be lost.
  EXPECT_EQ(dragTagToPage(1, 2), EditRefusal::TargetPageFull);
  EXPECT_EQ(qmtest::firstDifference(*set, *before), "");

  EXPECT_EQ(EditRefusalMessage(EditRefusal::TooManyTags), sj("\r\nこれ以上タグを増やせません"));
  EXPECT_EQ(EditRefusalMessage(EditRefusal::TargetPageFull),
            sj("\r\nひとつのページにこれ以上のタグは増やせません"));
  EXPECT_EQ(EditRefusalMessage(EditRefusal::PageNotEmpty), sj("\r\n中身が空のページだけが削除できます"));
  EXPECT_EQ(EditRefusalMessage(EditRefusal::TooManyPages), sj("\r\nこれ以上ページを増やせません"));
}

TEST_F(Editor, KeysActOnAListWithASelection) {
  struct Case {
    EditList list;
    int key;
    TagSetEditor::KeyAction action;
  };
  const Case cases[] = {
      {EditList::Pages, platform::vk::Return, TagSetEditor::KeyAction::FocusTags},
      {EditList::Pages, platform::vk::Delete, TagSetEditor::KeyAction::Delete},
      {EditList::Tags, platform::vk::Return, TagSetEditor::KeyAction::Fix},
      {EditList::Tags, platform::vk::Delete, TagSetEditor::KeyAction::Delete},
      {EditList::Tags, platform::vk::Space, TagSetEditor::KeyAction::None},
  };
  for (const Case& c : cases) {
    // Gives the list a selection before each key. The page cases come first and leave page 0
    // shown, so the tag cases have a tag at row 0.
    if (c.list == EditList::Pages) pressPage(0); else pressTag(0);
    EXPECT_EQ(editor.keyDown(c.list, c.key), c.action) << c.key;
  }
  pressPage(2);  // a page without tags: the tag list has no selection
  EXPECT_EQ(editor.keyDown(EditList::Tags, platform::vk::Return), TagSetEditor::KeyAction::None);
}

}  // namespace
