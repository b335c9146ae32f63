#pragma once
// The values that the inspector's choosers give an attribute: a colour as #RRGGBB, and a
// chosen file as the URL that the settings URLStyle and URLChar ask for. Also the names
// of the row editors, which carry their attribute's kind.
#include <cstdint>
#include <string>
#include <string_view>

namespace inspector {

// The 16 colour names of a colour row's list, in their order.
inline constexpr const char* kColorNames[16] = {
    "Black", "Maroon", "Green", "Olive", "Navy",   "Purple",  "Teal", "Gray",
    "Silver", "Red",   "Lime",  "Yellow", "Blue", "Fuchsia", "Aqua", "White"};

std::string colorValue(int red, int green, int blue);

// URLStyle: 0 the path relative to the document's folder (with "../" for each level
// up), 1 the file name alone, 2 "file://" and the absolute path, 3 the absolute path.
// URLChar: 0 letters as they are, 1 lower case, 2 upper case. Folder names compare as
// this file system does, exactly. Both paths are absolute; documentFolder may end in a
// separator or not.
std::string urlValue(std::string_view file, std::string_view documentFolder,
                     std::uint8_t urlStyle, std::uint8_t urlChar);

// "TCKind", the row and the kind, in decimal; the kind is read back from the last byte.
std::string rowEditorName(int row, int kind);
int kindOfRowEditor(std::string_view name);

}  // namespace inspector
