// The window-free rules of the editing commands: printed lines and pages.
#include "editor/editing_commands.h"

#include <gtest/gtest.h>

#include "platform/sjis_codec.h"

namespace {

using editor::pageStarts;
using editor::printedLine;
using platform::sj;

// 日本 takes four bytes, so four spaces follow it. A tab that already stands on a multiple of eight,
// as after abcdefgh, gives eight more.
TEST(EditingRules, ATabRunsToTheNextEighthColumnCountingBytes) {
  const struct {
    std::string line, printed;
  } cases[] = {
      {"\tx", "        x"},
      {"abc\tx", "abc     x"},
      {"abcdefgh\tx", "abcdefgh        x"},
      {sj("日本\t語"), sj("日本    語")},
      {"a\t\tb", "a               b"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(printedLine(c.line), c.printed) << c.line;
}

TEST(EditingRules, PagesTakeWholeLinesAndAtLeastOneEach) {
  // The result lists each page's first line, so 51 lines at 50 start at 0 and 50. No lines give no
  // page.
  EXPECT_EQ(pageStarts(0, 50), std::vector<std::size_t>{});
  EXPECT_EQ(pageStarts(50, 50), std::vector<std::size_t>{0});
  EXPECT_EQ(pageStarts(51, 50), (std::vector<std::size_t>{0, 50}));
  EXPECT_EQ(pageStarts(3, 0), (std::vector<std::size_t>{0, 1, 2})) << "a line taller than the page";
}

}  // namespace
