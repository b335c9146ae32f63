#pragma once
// The topic numbers of the help file that the program's own windows open, by the window
// or settings page that opens them. The help pages keep one anchor per number here; a
// test holds the two together, so a window gets its number only through this table.
#include <string_view>

namespace platform {

struct HelpTopic {
  std::string_view window;  // the objectName of the form or settings page
  int number;
};

inline constexpr HelpTopic kHelpTopics[] = {
    {"TempForm", 74},     {"ToolForm", 76},     {"KeyForm", 78},
    {"TagEditForm", 80},  {"TagEditForm2", 81}, {"TagEditForm3", 82},
    {"BrowserTabS", 84},  {"ReLoadTabS", 85},   {"FileTabS", 86},
    {"EditTabS", 87},     {"EditTabS2", 67},    {"EmphTabS", 88},
    {"UrlTabS", 89},      {"ElseTabS", 90},
};

// The window's topic; a window missing from the table does not compile.
consteval int helpTopic(std::string_view window) {
  for (const HelpTopic& topic : kHelpTopics)
    if (topic.window == window) return topic.number;
  throw "a window without a help topic";
}

}  // namespace platform
