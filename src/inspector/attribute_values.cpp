/*
 * Turns what a chooser returns, three colour parts or an absolute file path, into an attribute's
 * text, and packs a row's kind into its editor's name and back. The functions keep no state.
 */
#include "inspector/attribute_values.h"

#include <cstdio>
#include <vector>

#include "platform/paths.h"
#include "platform/sjis_codec.h"

namespace inspector {
namespace {

// The folder names of an absolute path's folders. The separator lies below 40
// hexadecimal, where no second byte of a double-byte character can be.
std::vector<std::string_view> folderNames(std::string_view folder) {
  std::vector<std::string_view> names;
  std::size_t i = 0;
  while (i < folder.size()) {
    std::size_t end = folder.find(platform::kPathSeparator, i);
    if (end == std::string_view::npos) end = folder.size();
    // Empty stretches give no name, so leading, doubled and trailing separators do not count as
    // levels.
    if (end > i) names.push_back(folder.substr(i, end - i));
    i = end + 1;
  }
  return names;
}

// With "/" as separator, /a/b/c.gif seen from /a/d shares one folder, leaves d by one "../" and
// gives ../b/c.gif.
std::string relativePath(std::string_view file, std::string_view documentFolder) {
  const std::size_t nameStart = platform::fileNameStart(file);
  const auto from = folderNames(documentFolder);
  const auto to = folderNames(file.substr(0, nameStart));
  std::size_t common = 0;
  while (common < from.size() && common < to.size() && from[common] == to[common]) ++common;
  std::string path;
  for (std::size_t i = common; i < from.size(); ++i) path += "../";
  for (std::size_t i = common; i < to.size(); ++i) {
    path += to[i];
    path += platform::kPathSeparator;
  }
  path += file.substr(nameStart);
  return path;
}

}  // namespace

std::string colorValue(int red, int green, int blue) {
  // Seven characters and the closing zero; the masks hold each part to two digits.
  char out[8];
  std::snprintf(out, sizeof out, "#%02X%02X%02X", red & 0xFF, green & 0xFF, blue & 0xFF);
  return out;
}

std::string urlValue(std::string_view file, std::string_view documentFolder,
                     std::uint8_t urlStyle, std::uint8_t urlChar) {
  std::string url;
  switch (urlStyle) {
    case 0: url = relativePath(file, documentFolder); break;
    case 1: url = platform::fileNamePart(file); break;
    case 2: url = "file://" + std::string(file); break;
    default: url = file; break;  // 3, and a stored value the settings dialog never gives
  }
  if (urlChar == 1) return platform::lowerCaseLetters(url);
  if (urlChar == 2) return platform::upperCaseLetters(url);
  return url;
}

std::string rowEditorName(int row, int kind) {
  return "TCKind" + std::to_string(row) + std::to_string(kind);
}

// "TCKind123", row 12 and kind 3, gives 3; a name without a final digit gives 0.
int kindOfRowEditor(std::string_view name) {
  return !name.empty() && name.back() >= '0' && name.back() <= '9' ? name.back() - '0' : 0;
}

}  // namespace inspector
