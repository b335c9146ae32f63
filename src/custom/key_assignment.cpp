/*
 * Turns the main menu into a flat list of command names and keeps a shortcut text for each at the
 * same index. Reading converts the numbers of a key file into texts, and writing converts the
 * texts back into numbers. Both directions match commands by name, so the order of lines in the
 * file does not matter.
 */
#include "custom/key_assignment.h"

#include "custom/key_file.h"
#include "custom/key_names.h"
#include "platform/atomic_file.h"
#include "platform/sjis_codec.h"
#include "text/line_list.h"

namespace custom {

std::optional<std::string> commandName(std::string_view caption) {
  if (caption == "-") return std::nullopt;
  std::string name = BehaviourName(caption);
  if (name.find('&') != std::string::npos) return std::nullopt;
  return name;
}

std::vector<std::string> commandList(const std::vector<MenuNode>& topMenus) {
  std::vector<std::string> commands;
  auto leaf = [&](const MenuNode& node) {
    if (!node.items.empty()) return;
    if (auto name = commandName(node.caption)) commands.push_back(std::move(*name));
  };
  for (const MenuNode& top : topMenus) {
    leaf(top);
    for (const MenuNode& item : top.items) {
      leaf(item);
      // Items below the third level are not visited, and a third-level item that has items adds
      // nothing itself.
      for (const MenuNode& sub : item.items) leaf(sub);
    }
  }
  return commands;
}

KeyAssignments::KeyAssignments(std::vector<std::string> commands)
    : BehaviourList(std::move(commands)), KeyList(BehaviourList.size()) {}

int KeyAssignments::indexOf(std::string_view command) const {
  for (std::size_t i = 0; i < BehaviourList.size(); ++i)
    if (platform::sameTextIgnoringCase(BehaviourList[i], command)) return static_cast<int>(i);
  return -1;
}

void KeyAssignments::ReadKeyFile(const std::string& osPath) {
  // Read before the assignments are cleared, so that a failure here leaves them as they were.
  KeyFileLines file = KeyFileLines::read(osPath);
  KeyList.assign(BehaviourList.size(), std::string());
  for (std::string_view line : file.lines()) {
    std::string_view name = KeyFileLines::nameOf(line);
    // Here an empty value is no integer either: a blank line ends the reading.
    std::string text = KeyNameOf(shortcutFromText(file.valueOf(name)));
    int i = indexOf(name);
    if (i >= 0) KeyList[static_cast<std::size_t>(i)] = std::move(text);
  }
}

std::vector<std::string> KeyAssignments::keyFileLines() const {
  std::vector<std::string> lines;
  // Both lists are public and can differ in length, hence the two bounds.
  for (std::size_t i = 0; i < BehaviourList.size() && i < KeyList.size(); ++i)
    if (!KeyList[i].empty())
      lines.push_back(BehaviourList[i] + "=" + std::to_string(KeyValueOf(KeyList[i])));
  return lines;
}

void KeyAssignments::WriteKeyFile(const std::string& osPath) const {
  text::TLightStrings list;
  for (const std::string& line : keyFileLines()) list.Add(line);
  platform::SaveToFile(list, osPath);
}

}  // namespace custom
