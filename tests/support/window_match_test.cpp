#include "support/window_match.h"

#include <gtest/gtest.h>

using namespace support;

TEST(WindowMatch, ExactTitleBeforePrefixThenFirstPrefixInOrder) {
  std::vector<WindowCandidate> windows = {
      {"Quillmark - a.html", "THTMLMainForm", 10},
      {"Quillmark - b.html", "TKeyForm", 10},
      {"Quillmark", "TKeyForm", 10},
      {"quillmark", "TKeyForm", 11},
  };
  struct Case {
    const char* title;
    const char* className;
    std::uint32_t pid;
    int found;
  } cases[] = {
      {"Quillmark", "", 0, 2},             // exact title wins over earlier prefixes
      {"Quillmark - ", "", 0, 0},          // no exact match: first prefix in order
      {"Quillmark - b", "", 0, 1},
      {"QUILLMARK", "", 0, -1},            // letter case counts
      {"quill", "", 0, 3},
      {"Quillmark", "THTMLMainForm", 0, 0},  // exact title of another class: prefix search
      {"", "TKeyForm", 0, 1},              // class alone, any title
      {"", "", 11, 3},                     // by process
      {"", "", 12, -1},
      {"Quillmark - c", "", 10, -1},       // a title is never matched by process
  };
  for (const auto& c : cases)
    EXPECT_EQ(findWindow(windows, c.title, c.className, c.pid), c.found)
        << '"' << c.title << "\" " << c.className << ' ' << c.pid;
}

TEST(WindowMatch, TitleIsReadUpTo255Bytes) {
  std::string longTitle(300, 'x');
  std::vector<WindowCandidate> windows = {{longTitle, "", 1}};
  EXPECT_EQ(findWindow(windows, std::string(255, 'x'), "", 0), 0);
  EXPECT_EQ(findWindow(windows, std::string(256, 'x'), "", 0), -1);
}
