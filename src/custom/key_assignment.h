#pragma once
// What the key assignment dialog edits: the commands of the main menu, each with the
// shortcut text assigned to it, read from and written to key files.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace custom {

// An item of the main menu as the command list sees it: its caption ("-" for a
// separator) and the items of its submenu.
struct MenuNode {
  std::string caption;
  std::vector<MenuNode> items;
};

// The command an item stands for in the dialog: its behaviour name, or none for a
// separator and for a caption whose name still holds "&" (the file history).
std::optional<std::string> commandName(std::string_view caption);

// The commands of the main menu, in order: down to the third level, each item without
// items of its own that names a command, every item followed by its submenu.
std::vector<std::string> commandList(const std::vector<MenuNode>& topMenus);

struct KeyAssignments {
  explicit KeyAssignments(std::vector<std::string> commands = {});

  // The position of a command (its first occurrence, without regard to case); -1 when
  // it is not in the list.
  int indexOf(std::string_view command) const;

  // Every assignment becomes the file's (OS path). A name the file gives twice counts
  // by its first line; names that are no command are passed over. Throws
  // platform::Error when the file cannot be read (nothing changes) or when a line's
  // value is not a decimal integer (the lines before it have been taken).
  void ReadKeyFile(const std::string& osPath);

  // Writes one line "command=value" per assigned command, in list order, with CR LF,
  // replacing the file; the assignments stay as they are. Throws platform::WriteError.
  void WriteKeyFile(const std::string& osPath) const;
  std::vector<std::string> keyFileLines() const;

  // The commands, and at the same position the shortcut text of each ("" for none).
  std::vector<std::string> BehaviourList;
  std::vector<std::string> KeyList;
};

}  // namespace custom
