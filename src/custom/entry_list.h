#pragma once
// The editing of a list of named entries, as the external tools and the templates
// dialogs share it: two lists (titles and paths) changed only in step, the selected
// row, the enabling of the modify and delete buttons, the keys, the dragging of rows,
// and the entry dialog's checks. Qt-free; the forms mirror it.
#include <optional>
#include <string>
#include <vector>

#include "support/row_drag.h"

namespace custom {

// The file name part of a path without its extension: "/tools/ftp.exe" gives "ftp",
// "a.b.c" gives "a.b", a name without a dot stays whole.
std::string BaseNameOf(const std::string& path);

// What the entries are: external tools (a path is a command line) or templates (a path
// names a text file).
enum class EntryKind { Tool, Template };

// Whether an entry's path names what it needs: for a tool the program of its command
// line, found as StartProgram finds it; for a template an existing file.
bool entryPathExists(EntryKind kind, const std::string& path);

// Why the entry dialog refuses what it was given.
enum class EntryRefusal { None, EmptyPath, NoSuchPath };

struct Entry {
  std::string title;
  std::string path;
};

class EntryListEditor {
 public:
  // Rows are taken as this many pixels high when rows are dragged; the list draws its
  // rows at this height too.
  static constexpr int kRowHeight = support::kListRowHeight;

  // `capacity`: the most entries the settings store keeps; adding stops there, since an
  // entry beyond it would be lost without a word once the lists are stored.
  EntryListEditor(EntryKind kind, std::vector<std::string> titles, std::vector<std::string> paths,
                  int capacity);

  EntryKind kind() const { return kind_; }
  const std::vector<std::string>& titles() const { return titles_; }
  const std::vector<std::string>& paths() const { return paths_; }
  int count() const { return static_cast<int>(titles_.size()); }

  // The selected row, -1 for none.
  int selected() const { return selected_; }
  // The user selected a row (-1 or a row out of range: none).
  void select(int row);

  bool addEnabled() const { return count() < capacity_; }
  bool modifyEnabled() const { return modifyEnabled_; }
  bool deleteEnabled() const { return deleteEnabled_; }

  // The entry dialog's mode: true while it modifies row fixIndex(), false while it adds.
  bool fixMode() const { return fixMode_; }
  int fixIndex() const { return fixIndex_; }
  // The row where the last drag started.
  int dragFrom() const { return dragFrom_; }

  // ---- The list
  void click();  // modify and delete become enabled
  enum class KeyAction { None, Modify, Delete };
  // What a key (a virtual-key code) pressed in the list does: only with a row selected,
  // Enter modifies and Delete deletes while deleting is enabled.
  KeyAction keyDown(int key) const;
  void startDrag();
  // The pointer is `y` pixels below the top of the list: the selection moves one row
  // towards it. True when a drop there would be accepted.
  bool dragOver(int y);
  // The dragged row moves to the selected row.
  void dragDrop();

  // ---- The buttons
  // Adding: the entry dialog starts empty.
  void beginAdd();
  // Modifying the selected row: the entry dialog's fields, nullopt when no row is
  // selected.
  std::optional<Entry> beginModify();
  // Deletes the selected row without asking; the row before it is selected next.
  void deleteSelected();

  // ---- The entry dialog's OK
  // Refuses an empty path or one that names nothing; otherwise puts the entry in (the
  // row being modified, or a new last row), selects it and enables the buttons. An
  // empty title becomes the path's base name.
  EntryRefusal acceptEntry(std::string title, const std::string& path);

 private:
  EntryKind kind_;
  std::vector<std::string> titles_, paths_;
  int capacity_;
  int selected_ = -1;
  bool modifyEnabled_ = false, deleteEnabled_ = false;
  bool fixMode_ = false;
  int fixIndex_ = 0;
  int dragFrom_ = -1;
};

}  // namespace custom
