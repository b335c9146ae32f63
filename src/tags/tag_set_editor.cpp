/*
 * Edits the pages and tags of a tag set in place, behind two lists: the pages, and the tags of the
 * page in shown_. The active list decides what add, fix and delete apply to. Adding or fixing
 * takes two steps: a begin call notes the mode and target slot and names the dialog to open, then
 * an accept call stores the result. During a drag the selections serve as drop targets, while the
 * starting rows are kept separately. Page selection and shown page can therefore differ until a
 * drop or enterPageList brings them together.
 */
#include "tags/tag_set_editor.h"

#include "platform/sjis_codec.h"
#include "platform/virtual_keys.h"
#include "support/row_drag.h"
#include "tags/slots.h"

namespace tags {

using platform::sj;

std::string EditRefusalMessage(EditRefusal refusal) {
  const char* text = nullptr;
  switch (refusal) {
    // Returns before `text` is used, as it is still null here.
    case EditRefusal::None: return {};
    case EditRefusal::TooManyPages: text = "これ以上ページを増やせません"; break;
    case EditRefusal::TooManyTags: text = "これ以上タグを増やせません"; break;
    case EditRefusal::PageNotEmpty: text = "中身が空のページだけが削除できます"; break;
    case EditRefusal::TargetPageFull: text = "ひとつのページにこれ以上のタグは増やせません"; break;
    case EditRefusal::EmptyPageName: text = "名前が空白では登録できません"; break;
  }
  return sj("\r\n") + sj(text);
}

void TagSetEditor::fill() {
  tagSelected_ = pageDragFrom_ = tagDragFrom_ = -1;
  EditTag = TTag{};
  // The page must be selected first, because enterPageList copies that selection into shown_. A
  // set without pages ends with no page and no tag selected.
  selectPage(0);
  enterPageList();
}

std::vector<std::string> TagSetEditor::pageNames() const {
  std::vector<std::string> names;
  for (int i = 0; i < set_.PageCount; ++i) names.push_back(set_.TagPages[i].Name);
  return names;
}

TPage* TagSetEditor::shownRecord() {
  return shown_ >= 0 && shown_ < set_.PageCount ? &set_.TagPages[shown_] : nullptr;
}

int TagSetEditor::tagCount() const {
  // Without a shown page the count is 0, so selectTag then clears the selection whatever row it is
  // given.
  return shown_ >= 0 && shown_ < set_.PageCount ? set_.TagPages[shown_].Count : 0;
}

std::vector<std::string> TagSetEditor::tagNames() const {
  std::vector<std::string> names;
  for (int i = 0; i < tagCount(); ++i) names.push_back(set_.TagPages[shown_].Tags[i].Name);
  return names;
}

void TagSetEditor::selectPage(int row) { pageSelected_ = row >= 0 && row < pageCount() ? row : -1; }
void TagSetEditor::selectTag(int row) { tagSelected_ = row >= 0 && row < tagCount() ? row : -1; }

void TagSetEditor::enterPageList() {
  active_ = EditList::Pages;
  shown_ = pageSelected_;
  // selectTag checks its row against the shown page, so shown_ has to be set before this call.
  selectTag(0);
}

void TagSetEditor::enterTagList() { active_ = EditList::Tags; }

bool TagSetEditor::fixEnabled() const {
  return (active_ == EditList::Pages ? pageSelected_ : tagSelected_) >= 0;
}

TagSetEditor::Begin TagSetEditor::beginAdd() {
  mode_ = EditMode::Add;
  // With nothing selected in either list a page is added, even while the tag list is active.
  bool page = (pageSelected_ < 0 && tagSelected_ < 0) || active_ == EditList::Pages;
  if (page) {
    if (pageCount() >= kMaxPages) return {EditRefusal::TooManyPages, Dialog::None};
    editPage_ = pageCount();
    return {EditRefusal::None, Dialog::PageName};
  }
  if (!shownRecord()) return {};
  if (tagCount() >= kMaxTags) return {EditRefusal::TooManyTags, Dialog::None};
  // Emptied so that nothing of a tag edited earlier, such as its attribute definitions, carries
  // over into the new one.
  EditTag = TTag{};
  editPage_ = shown_;
  editIndex_ = tagCount();
  return {EditRefusal::None, Dialog::Tag};
}

TagSetEditor::Dialog TagSetEditor::beginFix() {
  if (active_ == EditList::Pages) {
    if (pageSelected_ < 0) return Dialog::None;
    mode_ = EditMode::Fix;
    editPage_ = pageSelected_;
    return Dialog::PageName;
  }
  if (tagSelected_ < 0 || !shownRecord()) return Dialog::None;
  mode_ = EditMode::Fix;
  editPage_ = shown_;
  editIndex_ = tagSelected_;
  // A working copy: the set keeps its own record until acceptTag replaces it.
  EditTag = set_.TagPages[shown_].Tags[tagSelected_];
  return Dialog::Tag;
}

EditRefusal TagSetEditor::acceptPageName(const std::string& name) {
  if (name.empty()) return EditRefusal::EmptyPageName;
  if (mode_ == EditMode::Add) {
    TPage page;
    page.Name = name;
    if (!AppendSlot(set_.TagPages, set_.PageCount, std::move(page))) return EditRefusal::TooManyPages;
    // Taken from the new count, so that it names the slot AppendSlot really filled.
    editPage_ = pageCount() - 1;
  } else if (editPage_ >= 0 && editPage_ < pageCount()) {
    set_.TagPages[editPage_].Name = name;
  }
  selectPage(editPage_);
  enterPageList();
  return EditRefusal::None;
}

void TagSetEditor::acceptTag(TTag tag) {
  if (editPage_ < 0 || editPage_ >= pageCount()) return;
  TPage& page = set_.TagPages[editPage_];
  // A fix replaces the record in its slot and leaves the selection alone. If that slot is no
  // longer within the count, the tag is appended instead.
  if (mode_ == EditMode::Fix && editIndex_ < page.Count) {
    page.Tags[editIndex_] = std::move(tag);
    return;
  }
  int before = tagSelected_;
  if (AppendSlot(page.Tags, page.Count, std::move(tag))) selectTag(before < 0 ? 0 : before + 1);
}

EditRefusal TagSetEditor::deleteSelected() {
  if (active_ == EditList::Pages) {
    int row = pageSelected_;
    if (row < 0) return EditRefusal::None;
    // Only an empty page may go, because RemoveSlot would discard its tags with it.
    if (set_.TagPages[row].Count > 0) return EditRefusal::PageNotEmpty;
    RemoveSlot(set_.TagPages, set_.PageCount, row);
    selectPage(row > 0 ? row - 1 : 0);
    // The pages behind the deleted one have moved up, so shown_ is set again from the new
    // selection.
    enterPageList();
    return EditRefusal::None;
  }
  TPage* page = shownRecord();
  int row = tagSelected_;
  if (!page || row < 0) return EditRefusal::None;
  RemoveSlot(page->Tags, page->Count, row);
  selectTag(row > 0 ? row - 1 : 0);
  return EditRefusal::None;
}

TagSetEditor::KeyAction TagSetEditor::keyDown(EditList list, int key) const {
  if ((list == EditList::Pages ? pageSelected_ : tagSelected_) < 0) return KeyAction::None;
  if (key == platform::vk::Return) return list == EditList::Pages ? KeyAction::FocusTags : KeyAction::Fix;
  // deleteSelected works on the active list, so a Delete key from the other list must be ignored
  // or it would remove the wrong entry.
  if (key == platform::vk::Delete && list == active_) return KeyAction::Delete;
  return KeyAction::None;
}

void TagSetEditor::startDrag(EditList list) {
  if (list == EditList::Pages)
    pageDragFrom_ = pageSelected_;
  else
    tagDragFrom_ = tagSelected_;
}

bool TagSetEditor::dragOverPages(EditList source, int y) {
  int from = source == EditList::Pages ? pageDragFrom_ : tagDragFrom_;
  if (from < 0) return false;
  selectPage(support::DragSelectionStep(pageSelected_, y));
  // The row where a drop would change nothing: the dragged page itself, or for a dragged tag the
  // page it is already on.
  int unlike = source == EditList::Pages ? pageDragFrom_ : shown_;
  return pageSelected_ >= 0 && pageSelected_ != unlike && support::WithinRows(y, pageCount());
}

EditRefusal TagSetEditor::dropOnPages(EditList source) {
  int target = pageSelected_;
  if (target < 0) return EditRefusal::None;
  if (source == EditList::Pages) {
    int from = pageDragFrom_;
    if (from < 0 || from == target) return EditRefusal::None;
    // Pages between the two rows shift by one, and shown_ must follow. With page 2 shown, moving
    // page 1 to 3 makes shown_ 1, while moving page 3 to 1 makes it 3.
    MoveSlot(set_.TagPages, set_.PageCount, from, target);
    // The tag list goes on showing the page it showed, wherever that page went.
    if (shown_ == from)
      shown_ = target;
    else if (from < shown_ && shown_ <= target)
      --shown_;
    else if (target <= shown_ && shown_ < from)
      ++shown_;
    return EditRefusal::None;
  }
  TPage* page = shownRecord();
  int row = tagSelected_;
  if (!page || row < 0 || target == shown_) return EditRefusal::None;
  TPage& to = set_.TagPages[target];
  // Room is checked before the tag is taken out; otherwise AppendSlot could refuse a tag already
  // removed from its page, and it would be lost.
  if (to.Count >= kMaxTags) return EditRefusal::TargetPageFull;
  AppendSlot(to.Tags, to.Count, RemoveSlot(page->Tags, page->Count, row));
  // The page selection had moved to the drop target and now returns to the page whose tags are
  // shown.
  selectPage(shown_);
  // Selects the tag that closed up into the row. If the last one left, say row 4 of 5, the row is
  // now out of range and none is selected.
  selectTag(row);
  return EditRefusal::None;
}

bool TagSetEditor::dragOverTags(EditList source, int y) {
  // A page cannot be dropped on the tag list.
  if (source != EditList::Tags || tagDragFrom_ < 0) return false;
  selectTag(support::DragSelectionStep(tagSelected_, y));
  return tagSelected_ >= 0 && tagSelected_ != tagDragFrom_ && support::WithinRows(y, tagCount());
}

void TagSetEditor::dropOnTags() {
  // The drag may have crossed the page list and moved its selection, so that is restored even if
  // no tag moves.
  selectPage(shown_);
  TPage* page = shownRecord();
  if (!page || tagSelected_ < 0 || tagDragFrom_ < 0) return;
  // tagSelected_ is the row the drag reached, so the moved tag lands there and remains selected.
  MoveSlot(page->Tags, page->Count, tagDragFrom_, tagSelected_);
}

}  // namespace tags
