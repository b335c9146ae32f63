/*
 * Keeps titles and paths as two parallel lists and tracks which row is selected, being modified or
 * being dragged. Dialog events change this state first, and the form then redraws from it. Changes
 * of the selection go through select(), which keeps it at -1 or a valid row. A modification is
 * begun by beginModify() and finished by acceptEntry(), which relies on the mode and row
 * remembered in between.
 */
#include "custom/entry_list.h"

#include <utility>

#include "platform/paths.h"
#include "platform/virtual_keys.h"
#include "support/row_drag.h"
#include "support/start_program.h"

namespace custom {

std::string BaseNameOf(const std::string& path) {
  std::string name = platform::fileNamePart(path);
  return name.substr(0, name.size() - platform::extensionPart(name).size());
}

bool entryPathExists(EntryKind kind, const std::string& path) {
  if (kind == EntryKind::Template) return platform::fileExists(path);
  return support::splitCommandLine(platform::toOsPath(path)).has_value();
}

EntryListEditor::EntryListEditor(EntryKind kind, std::vector<std::string> titles,
                                 std::vector<std::string> paths, int capacity)
    : kind_(kind), titles_(std::move(titles)), paths_(std::move(paths)), capacity_(capacity) {
  // Gives every title a path, empty if need be, and drops surplus paths: the other methods index
  // both lists with one row number.
  paths_.resize(titles_.size());
}

void EntryListEditor::select(int row) { selected_ = row >= 0 && row < count() ? row : -1; }

void EntryListEditor::click() { modifyEnabled_ = deleteEnabled_ = true; }

EntryListEditor::KeyAction EntryListEditor::keyDown(int key) const {
  if (selected_ < 0) return KeyAction::None;
  if (key == platform::vk::Return) return KeyAction::Modify;
  if (key == platform::vk::Delete && deleteEnabled_) return KeyAction::Delete;
  return KeyAction::None;
}

void EntryListEditor::startDrag() { dragFrom_ = selected_; }

bool EntryListEditor::dragOver(int y) {
  if (dragFrom_ < 0) return false;
  select(support::DragSelectionStep(selected_, y, kRowHeight));  // past the last row: none
  // With nothing selected a drop would have no row to go to.
  return selected_ >= 0 && selected_ != dragFrom_ && support::WithinRows(y, count(), kRowHeight);
}

void EntryListEditor::dragDrop() {
  int a = selected_, b = dragFrom_;
  // The selected row is known to be in range, but rows may have been deleted since the drag began,
  // so b is checked against the count.
  if (a == b || a < 0 || b < 0 || b >= count()) return;
  std::string title = std::move(titles_[b]), path = std::move(paths_[b]);
  titles_.erase(titles_.begin() + b);
  paths_.erase(paths_.begin() + b);
  // The row ends at index a in either direction: with A B C D, b = 0 and a = 2, erasing leaves B C
  // D and inserting at 2 gives B C A D.
  titles_.insert(titles_.begin() + a, std::move(title));
  paths_.insert(paths_.begin() + a, std::move(path));
  select(a);
}

void EntryListEditor::beginAdd() { fixMode_ = false; }

std::optional<Entry> EntryListEditor::beginModify() {
  if (selected_ < 0) return std::nullopt;
  fixMode_ = true;
  fixIndex_ = selected_;
  return Entry{titles_[selected_], paths_[selected_]};
}

void EntryListEditor::deleteSelected() {
  int r = selected_;
  if (r < 0) return;
  titles_.erase(titles_.begin() + r);
  paths_.erase(paths_.begin() + r);
  if (count() > 0) {
    // Deleting row 0 selects the row that moves up into its place.
    select(r > 0 ? r - 1 : 0);
  } else {
    select(-1);
    modifyEnabled_ = deleteEnabled_ = false;
  }
}

EntryRefusal EntryListEditor::acceptEntry(std::string title, const std::string& path) {
  if (path.empty()) return EntryRefusal::EmptyPath;
  if (!entryPathExists(kind_, path)) return EntryRefusal::NoSuchPath;
  if (title.empty()) title = BaseNameOf(path);
  // An entry without a title is dropped when the lists are read back from the store
  // (".profile", a command line ending in "/"): the title falls back to more of the path.
  if (title.empty()) title = platform::fileNamePart(path);
  if (title.empty()) title = path;
  int row;
  // A remembered row that no longer exists is not written to; the entry is then added at the end.
  if (fixMode_ && fixIndex_ >= 0 && fixIndex_ < count()) {
    titles_[fixIndex_] = std::move(title);
    paths_[fixIndex_] = path;
    row = fixIndex_;
  } else {
    titles_.push_back(std::move(title));
    paths_.push_back(path);
    row = count() - 1;
  }
  select(row);
  modifyEnabled_ = deleteEnabled_ = true;
  return EntryRefusal::None;
}

}  // namespace custom
