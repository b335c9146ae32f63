#pragma once
// The tag set editor without its windows: the page list and the tag list over the live
// set, which it edits in place, the list that acts, the enabling of modify and delete,
// adding, modifying and deleting, the keys, and the dragging of pages, of tags and of
// tags onto other pages. Every operation moves whole records, so entries that share a
// name stay distinct. The forms mirror it.
#include <string>
#include <vector>

#include "tags/tag_set.h"

namespace tags {

enum class EditList { Pages, Tags };
enum class EditMode { Add, Fix };

// Why an operation of the editor was refused.
enum class EditRefusal { None, TooManyPages, TooManyTags, PageNotEmpty, TargetPageFull, EmptyPageName };
// The warning, beginning with a line break; empty for None.
std::string EditRefusalMessage(EditRefusal refusal);

class TagSetEditor {
 public:
  // `set` is the live set; the page list holds its pages 0 to PageCount-1.
  explicit TagSetEditor(TTagSet& set) : set_(set) {}

  TTagSet& set() { return set_; }

  // The opening, and again after a tag file was read: the page list from the set, page
  // 0 selected, and the page list entered.
  void fill();

  std::vector<std::string> pageNames() const;
  // The tags of ShownPage, hidden ones included.
  std::vector<std::string> tagNames() const;
  int pageCount() const { return set_.PageCount; }
  int tagCount() const;
  int pageSelected() const { return pageSelected_; }
  int tagSelected() const { return tagSelected_; }
  // The user's choice of a row (-1 or a row out of range: none).
  void selectPage(int row);
  void selectTag(int row);

  // Entering or clicking a list. The page list shows its selected page's tags, the
  // first selected.
  void enterPageList();
  void enterTagList();
  EditList activeList() const { return active_; }
  int shownPage() const { return shown_; }
  // Modify and delete act on the active list's selection.
  bool fixEnabled() const;

  // What the add and modify buttons open.
  enum class Dialog { None, PageName, Tag };
  struct Begin {
    EditRefusal refusal = EditRefusal::None;
    Dialog dialog = Dialog::None;
  };
  // A page when nothing is selected in either list or the page list is active,
  // otherwise a tag of ShownPage; EditTag starts empty for a tag.
  Begin beginAdd();
  // The active list's selection; EditTag becomes a copy of a tag to modify.
  Dialog beginFix();
  EditMode editMode() const { return mode_; }
  int editPage() const { return editPage_; }
  int editIndex() const { return editIndex_; }
  // The tag being edited in the tag dialog, attribute definitions and all.
  TTag EditTag;

  // The page name dialog's OK: an added page starts without tags.
  EditRefusal acceptPageName(const std::string& name);
  // The tag dialog's OK: the tag goes into its slot. An added tag selects the entry after
  // the one selected before (the first when none was).
  void acceptTag(TTag tag);

  // Deletes the active list's selected entry; only an empty page can be deleted. The
  // entry before it is selected next.
  EditRefusal deleteSelected();

  enum class KeyAction { None, FocusTags, Fix, Delete };
  // A key (a virtual-key code) pressed in a list that has a selection: Enter goes from
  // the page list to the tag list and modifies in the tag list, Delete deletes.
  KeyAction keyDown(EditList list, int key) const;

  // Dragging. `y` is the pointer's place below the top of the list it is over; the
  // selection of that list moves one row towards it per movement.
  void startDrag(EditList list);
  bool dragOverPages(EditList source, int y);
  // A page moves to the selected place, or a tag of ShownPage goes to the selected page.
  EditRefusal dropOnPages(EditList source);
  bool dragOverTags(EditList source, int y);
  void dropOnTags();

  // The bare name of the tag file read during this opening; empty when none was.
  std::string ReadFileName;

 private:
  TPage* shownRecord();

  TTagSet& set_;
  int pageSelected_ = -1, tagSelected_ = -1;
  EditList active_ = EditList::Pages;
  int shown_ = -1;
  EditMode mode_ = EditMode::Add;
  int editPage_ = 0, editIndex_ = 0;
  int pageDragFrom_ = -1, tagDragFrom_ = -1;
};

}  // namespace tags
