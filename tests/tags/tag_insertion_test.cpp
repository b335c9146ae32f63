// What a tag inserts and where the caret goes; the names of the palette's buttons.
#include "tags/tag_insertion.h"

#include <gtest/gtest.h>

#include "platform/sjis_codec.h"
#include "tags/live_tag_set.h"

using namespace tags;
using platform::sj;

namespace {

// Sets just the kind and the format, the fields these cases vary; the others keep their defaults.
TTag tagOf(std::int32_t kind, const std::string& format) {
  TTag tag;
  tag.Kind = kind;
  tag.Format = format;
  return tag;
}

TEST(TagInsertion, TheCaretGoesWhereCurStateSays) {
  // The caret is a byte offset into the finished text, in which a bar has become CR LF. In
  // "<B>|</B>" the opening tag takes 3 bytes, the line break 2 and the closing tag 4, so the caret
  // is at 5 inside the element and at 9 behind the text.
  struct Case {
    const char* why;
    std::int32_t kind;
    std::string format;
    std::uint8_t curState;
    std::string text;
    std::size_t caret;
  };
  // Inside a tag the caret goes behind the second character, at 2 for "<A"; a double-byte
  // character there makes it 1 + 2 = 3. If a second < comes before the first >, the caret stays at
  // the end.
  const Case cases[] = {
      {"after the closing tag", tkTag, "<B>|</B>", csAfterText, "<B>\r\n</B>", 9},
      {"after the opening tag's line break", tkTag, "<B>|</B>", csInsideElement, "<B>\r\n</B>", 5},
      {"right after the opening tag", tkTag, "<B></B>", csInsideElement, "<B></B>", 3},
      {"after the first >, not a later one", tkTag, "<A HREF=\"\">|</A>", csInsideElement,
       "<A HREF=\"\">\r\n</A>", 13},
      {"inside the opening tag", tkTag, "<A HREF=\"\"></A>", csInsideTag, "<A HREF=\"\"></A>", 2},
      {"a double-byte first character stays whole", tkTag, sj("<見出し></見出し>"), csInsideTag,
       sj("<見出し></見出し>"), 3},
      {"a second < before the first >", tkTag, "<A<B>|</B>", csInsideElement, "<A<B>\r\n</B>", 11},
      {"a second < before the first >", tkTag, "<A<B>", csInsideTag, "<A<B>", 5},
      {"a < right after the first character", tkTag, "x<B>", csInsideElement, "x<B>", 4},
      {"no > at all", tkTag, "<!-- ", csInsideTag, "<!--", 4},
      {"the search starts at the second character", tkTag, "a>b", csInsideElement, "a>b", 2},
      {"text never moves the caret", tkText, "<B>|</B>", csInsideElement, "<B>\r\n</B>", 9},
      {"text never moves the caret", tkText, "<B>|</B>", csInsideTag, "<B>\r\n</B>", 9},
      {"the trailing line break goes", tkTag, "  <P>|", csInsideElement, "<P>", 3},
      {"bars inside ポ are no line breaks", tkTag, sj("<B>ポ</B>"), csInsideElement, sj("<B>ポ</B>"), 3},
      {"another CurState leaves the caret after the text", tkTag, "<B></B>", 3, "<B></B>", 7},
      {"nothing to insert", tkTag, "", csInsideElement, "", 0},
  };
  for (const Case& c : cases) {
    // The format is turned into UTF-8 so that a failure's trace is readable.
    SCOPED_TRACE(std::string(c.why) + ": " + platform::sjisToUtf8(c.format));
    TagInsertion plan = PlanTagInsertion(tagOf(c.kind, c.format), c.curState);
    EXPECT_EQ(plan.text, c.text);
    EXPECT_EQ(plan.caret, c.caret);
  }
}

TEST(TagInsertion, AButtonsNameNamesItsSlot) {
  EXPECT_EQ(PaletteButtonName(3, 12), "T0312");
  EXPECT_EQ(PaletteButtonName(0, 0), "T0000");
  EXPECT_EQ(PaletteButtonName(19, 19), "T1919");
  // Values no name can give, so the checks below show that both were set.
  int page = -1, tag = -1;
  ASSERT_TRUE(PaletteButtonIndexes("T0312", page, tag));
  EXPECT_EQ(page, 3);
  EXPECT_EQ(tag, 12);
  // These fail on length, on the first letter and its case, or on a character that is no digit, a
  // minus sign included.
  for (const char* other : {"", "T031", "T03120", "X0312", "T03a2", "t0312", "T-312"})
    EXPECT_FALSE(PaletteButtonIndexes(other, page, tag)) << other;
}

TEST(TagInsertion, OnlySlotsWithinTheCountsAreTags) {
  LiveTagSet live;
  EXPECT_EQ(live.tagAt(0, 0), nullptr) << "no pages";
  TTagSet& set = live.get();
  // Page 0 keeps a count of 0 and page 1 gets two tags, so the indexes below can be out of range
  // by page, by tag or below zero.
  set.PageCount = 2;
  set.TagPages[1].Count = 2;
  set.TagPages[1].Tags[1].Name = "B";
  ASSERT_NE(live.tagAt(1, 1), nullptr);
  EXPECT_EQ(live.tagAt(1, 1)->Name, "B");
  EXPECT_EQ(live.tagAt(0, 0), nullptr) << "a page without tags";
  EXPECT_EQ(live.tagAt(1, 2), nullptr);
  EXPECT_EQ(live.tagAt(2, 0), nullptr);
  EXPECT_EQ(live.tagAt(-1, 0), nullptr);
  EXPECT_EQ(live.tagAt(1, -1), nullptr);
}

}  // namespace
