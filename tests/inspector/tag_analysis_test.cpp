/*
 * Pins down how the tag around a caret in a Shift-JIS text is found and cut into attributes, and
 * how the result is matched with a tag definition and turned into row values. The cases are
 * written in UTF-8 and converted first, so expected offsets and sizes count Shift-JIS bytes. Text
 * and caret go through analyseTagIn, and the TAllSel it returns is compared directly or handed on
 * to tagStillAt and rowValues. The search window and the look-up by name are also tested by
 * themselves, on padded texts and small tag sets built here.
 */
#include "inspector/tag_analysis.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/sjis_codec.h"

using namespace inspector;
using platform::sj;

namespace {

// A text with "^" where the caret is.
struct Caret {
  std::string text;
  // Byte offset from 0: "ab<^A HREF=x>" gives 3, the place right after the "<".
  std::size_t caret;
};
// Takes out the first "^" byte and returns its offset. The text must hold one, and no Shift-JIS
// character in front of it may have 5E as its second byte, because the search goes by bytes.
Caret at(const std::string& marked) {
  std::size_t c = marked.find('^');
  return {marked.substr(0, c) + marked.substr(c + 1), c};
}

struct Attribute {
  std::string name, value;
  std::string piece;  // TagText at its span, spaces and all
};

struct AnalysisCase {
  const char* label;
  std::string text;  // UTF-8, "^" at the caret
  // When false, the fields below are not looked at; the result must equal a default TAllSel
  // instead.
  bool inTag;
  std::string tagText;
  int tagStart;
  std::string tagName;
  std::vector<Attribute> attributes;
};

void PrintTo(const AnalysisCase& k, std::ostream* os) { *os << k.label; }

class Analysis : public ::testing::TestWithParam<AnalysisCase> {};

TEST_P(Analysis, FindsTheTagAndItsAttributes) {
  const AnalysisCase& k = GetParam();
  // Conversion comes before the caret is located. In UTF-8 the character in front of "<IMG" in the
  // last case takes three bytes, in Shift-JIS two, and tagStart 2 relies on the latter.
  Caret c = at(platform::utf8ToSjis(k.text));
  TAllSel sel = analyseTagIn(c.text, c.caret);
  ASSERT_EQ(!sel.NotInTag, k.inTag);
  if (!k.inTag) {
    EXPECT_EQ(sel, TAllSel());  // nothing else is filled in
    return;
  }
  const std::string tagText = platform::utf8ToSjis(k.tagText);
  EXPECT_EQ(sel.TagText, tagText);
  EXPECT_EQ(sel.TagStart, k.tagStart);
  EXPECT_EQ(sel.TagEnd, k.tagStart + static_cast<int>(tagText.size()));
  EXPECT_EQ(sel.Caret, static_cast<int>(c.caret));
  EXPECT_EQ(sel.TagName, platform::utf8ToSjis(k.tagName));
  // Has to be an ASSERT: a larger Count would make the loop read past the end of k.attributes.
  ASSERT_EQ(sel.Count, static_cast<int>(k.attributes.size()));
  for (int i = 0; i < kMaxAttributes; ++i) {
    SCOPED_TRACE(i);
    // Slots from Count up to kMaxAttributes must be blank, so nothing is left in them when a tag
    // has fewer attributes.
    if (i >= sel.Count) {
      EXPECT_EQ(sel.Names[i], "");
      EXPECT_EQ(sel.Values[i], "");
      EXPECT_EQ(sel.Spans[i], TSpan());
      continue;
    }
    const Attribute& a = k.attributes[i];
    EXPECT_EQ(sel.Names[i], platform::utf8ToSjis(a.name));
    EXPECT_EQ(sel.Values[i], platform::utf8ToSjis(a.value));
    // Spans count from 1 within TagText, hence the - 1. In "<A HREF=x>" the attribute has Start 4
    // and Length 6, so substr(3, 6) gives "HREF=x".
    EXPECT_EQ(sel.TagText.substr(sel.Spans[i].Start - 1, sel.Spans[i].Length), platform::utf8ToSjis(a.piece));
  }
}

// One attribute more than firstFifteen() lists. The case using it inserts the "^" at 3, between
// the space after "<P" and A1.
std::string sixteenAttributes() {
  std::string tag = "<P";
  for (int i = 1; i <= 16; ++i) tag += " A" + std::to_string(i) + "=" + std::to_string(i);
  return tag + ">";
}
std::vector<Attribute> firstFifteen() {
  std::vector<Attribute> a;
  for (int i = 1; i <= 15; ++i)
    a.push_back({"A" + std::to_string(i), std::to_string(i), "A" + std::to_string(i) + "=" + std::to_string(i)});
  return a;
}

// A segment without "=" has the value True, and so has "=x", which is a name as a whole; "W=" has
// an empty value. A name written twice reads the first value both times, yet the second span still
// covers "href=y". A closing quote ends its segment, so X="1"Y=2 makes two, and a CR ends one even
// between quotes. Tabs around an attribute stay in its span but not in its name or value.
INSTANTIATE_TEST_SUITE_P(
    Tags, Analysis,
    ::testing::Values(
        AnalysisCase{"after a closing tag, before the next", "<B>x</B>^<I>", false, "", 0, "", {}},
        AnalysisCase{"in the text between tags", "<B>te^xt</B>", false, "", 0, "", {}},
        AnalysisCase{"at the start of the text", "^<B>", false, "", 0, "", {}},
        AnalysisCase{"just after the <", "ab<^A HREF=x>", true, "<A HREF=x>", 2, "A",
                     {{"HREF", "x", "HREF=x"}}},
        AnalysisCase{"just before the >", "<A HREF=x^>cd", true, "<A HREF=x>", 0, "A",
                     {{"HREF", "x", "HREF=x"}}},
        AnalysisCase{"a tag without its >", "<A HREF=^x", false, "", 0, "", {}},
        AnalysisCase{"a < before the >", "<A ^HREF=x <B>", false, "", 0, "", {}},
        AnalysisCase{"a tag over two lines", "<IMG\r\nSRC=a.gif^\r\nALT=x>", true,
                     "<IMG\r\nSRC=a.gif\r\nALT=x>", 0, "IMG",
                     {{"SRC", "a.gif", "SRC=a.gif"}, {"ALT", "x", "ALT=x"}}},
        AnalysisCase{"a quoted value with a space is one attribute", "<IMG ALT=\"A B\" ^SRC=b>",
                     true, "<IMG ALT=\"A B\" SRC=b>", 0, "IMG",
                     {{"ALT", "\"A B\"", "ALT=\"A B\""}, {"SRC", "b", "SRC=b"}}},
        AnalysisCase{"a quote closes its segment", "<A X=\"1\"Y=2^>", true, "<A X=\"1\"Y=2>", 0,
                     "A", {{"X", "\"1\"", "X=\"1\""}, {"Y", "2", "Y=2"}}},
        AnalysisCase{"a CR cuts even inside quotes", "<A ALT=\"a\r\nb c\"^>", true,
                     "<A ALT=\"a\r\nb c\">", 0, "A",
                     {{"ALT", "\"a", "ALT=\"a"}, {"b", "True", "b"}, {"c\"", "True", "c\""}}},
        AnalysisCase{"no value, no name, empty value", "<TD NOWRAP =x W=^>", true,
                     "<TD NOWRAP =x W=>", 0, "TD",
                     {{"NOWRAP", "True", "NOWRAP"}, {"=x", "True", "=x"}, {"W", "", "W="}}},
        AnalysisCase{"spaces and tabs around an attribute", "<TD  \tW=1\t  ^>", true,
                     "<TD  \tW=1\t  >", 0, "TD", {{"W", "1", "\tW=1\t"}}},
        AnalysisCase{"a name written twice takes the first value", "<A HREF=x href=y ^NAME=z>",
                     true, "<A HREF=x href=y NAME=z>", 0, "A",
                     {{"HREF", "x", "HREF=x"}, {"href", "x", "href=y"}, {"NAME", "z", "NAME=z"}}},
        AnalysisCase{"a comment", "a<!-- 注意 ^-->b", true, "<!-- 注意 -->", 1, "!--",
                     {{"注意", "True", "注意"}, {"--", "True", "--"}}},
        AnalysisCase{"only the first 15 of 16 attributes", sixteenAttributes().insert(3, "^"), true,
                     sixteenAttributes(), 0, "P", firstFifteen()},
        AnalysisCase{"a tag without attributes", "<B^R>", true, "<BR>", 0, "BR", {}},
        AnalysisCase{"an empty tag", "<^>", true, "<>", 0, "", {}},
        AnalysisCase{"the name ends at CR, not at a tab", "<A\tB=1^>", true, "<A\tB=1>", 0,
                     "A\tB=1", {}},
        AnalysisCase{"Japanese bytes, among them 5C and 7C", "表<IMG ALT=\"ソ ポ\" ^SRC=表.gif>", true,
                     "<IMG ALT=\"ソ ポ\" SRC=表.gif>", 2, "IMG",
                     {{"ALT", "\"ソ ポ\"", "ALT=\"ソ ポ\""}, {"SRC", "表.gif", "SRC=表.gif"}}}),
    [](const auto& info) {
      // GoogleTest accepts only letters, digits and underscores in these names and wants them
      // unique, so two labels must differ in more than their punctuation. The cast is needed
      // because isalnum is undefined for negative char values.
      std::string name;
      for (char c : std::string(info.param.label)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return name;
    });

// A text of `length` bytes with "<" at `open` and ">" at `close`, nothing else but x.
std::string paddedTag(std::size_t length, std::size_t open, std::size_t close) {
  // Both offsets must be below length, as the writes by index are not range-checked.
  std::string text(length, 'x');
  text[open] = '<';
  text[close] = '>';
  return text;
}

struct WindowCase {
  std::size_t caret, open, close;
  bool inTag;
};

class Window : public ::testing::TestWithParam<WindowCase> {};

TEST_P(Window, SeesNoFurtherThanItsLimits) {
  const WindowCase& k = GetParam();
  // 1200 bytes reach far beyond the last offset tested, 550, so the end of the text plays no part
  // in these limits.
  const std::string text = paddedTag(1200, k.open, k.close);
  TAllSel sel = analyseTagIn(text, k.caret);
  ASSERT_EQ(!sel.NotInTag, k.inTag);
  if (!k.inTag) return;
  EXPECT_EQ(sel.TagStart, static_cast<int>(k.open));
  EXPECT_EQ(sel.TagEnd, static_cast<int>(k.close + 1));
  EXPECT_EQ(sel.TagText, text.substr(k.open, k.close - k.open + 1));
}

// The window starts at caret - 250, or at 0 if that would be negative, and runs for 500 bytes.
// Caret 300 sees 50 to 549; caret 100 sees 0 to 499, not just up to 349. With caret 0 the "<"
// comes after the caret, so there is no tag around it.
INSTANTIATE_TEST_SUITE_P(Limits, Window,
                         ::testing::Values(WindowCase{300, 50, 400, true},    // < at c - 250
                                           WindowCase{300, 49, 400, false},   // < at c - 251
                                           WindowCase{300, 100, 549, true},   // > at c + 249
                                           WindowCase{300, 100, 550, false},  // > at c + 250
                                           WindowCase{250, 0, 499, true},
                                           WindowCase{250, 0, 500, false},
                                           WindowCase{100, 0, 499, true},   // > at 499
                                           WindowCase{100, 0, 500, false},  // > at 500
                                           WindowCase{0, 0, 10, false}));

TEST(Window, IsCutShortWhereTheTextEnds) {
  const std::string text = std::string(600, 'x') + "<A HREF=x>";
  // 605 - 250 = 355, and only 255 of the 610 bytes are left from there, so the length is 255
  // instead of 500.
  const TagWindow w = windowAround(605, text.size());
  EXPECT_EQ(w.start, 355u);
  EXPECT_EQ(w.length, text.size() - 355);
  TAllSel sel = analyseTagIn(text, 605);
  EXPECT_EQ(sel.TagStart, 600);
  EXPECT_EQ(sel.TagEnd, static_cast<int>(text.size()));
  EXPECT_EQ(windowAround(0, 0).length, 0u);
  EXPECT_TRUE(analyseTagIn("", 0).NotInTag);
}

TEST(TagStillAt, OnlyTheSameBytesAtTheSamePlace) {
  TAllSel sel = analyseTagIn("ab<A HREF=x>", 4);
  EXPECT_TRUE(tagStillAt("<A HREF=x>", sel));
  EXPECT_FALSE(tagStillAt("<A HREF=y>", sel));
  EXPECT_FALSE(tagStillAt("<a href=x>", sel));
  // A selection outside a tag matches nothing, not even an empty text.
  EXPECT_FALSE(tagStillAt("", TAllSel()));
}

// ---- The match in the tag set ---------------------------------------------------------

std::unique_ptr<tags::TTagSet> setOf(const std::vector<std::vector<std::pair<std::string, int>>>& pages) {
  // The page and tag counts must fit the fixed places in TTagSet; nothing here checks them. Each
  // pair holds a name and its Show value.
  auto set = std::make_unique<tags::TTagSet>();
  set->PageCount = static_cast<int>(pages.size());
  for (std::size_t p = 0; p < pages.size(); ++p) {
    tags::TPage& page = set->TagPages[p];
    page.Count = static_cast<int>(pages[p].size());
    for (std::size_t t = 0; t < pages[p].size(); ++t) {
      page.Tags[t].ElemName = platform::utf8ToSjis(pages[p][t].first);
      page.Tags[t].Show = pages[p][t].second;
    }
  }
  return set;
}

TEST(Match, FirstByPageThenTagHiddenOnesIncludedCaseBlindOnLettersOnly) {
  auto set = setOf({{{"B", 0}, {"", 0}, {"a", tags::tsHidden}},
                    {{"A", 0}, {"TD", 0}, {"td", 0}, {"ア", 0}}});
  struct {
    const char* name;
    std::optional<TagMatch> match;
  } const cases[] = {
      {"A", TagMatch{0, 2}},  // the hidden one on the lower page wins
      {"a", TagMatch{0, 2}},
      {"Td", TagMatch{1, 1}},  // the lower tag index on one page
      {"ア", TagMatch{1, 3}},
      {"ヂ", std::nullopt},  // 83 61 is not 83 41 in another case
      {"", std::nullopt},    // the text tag's empty name matches nothing
      {"/A", std::nullopt},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    EXPECT_EQ(findTagDefinition(*set, sj(k.name)), k.match);
  }
  // Only the count changes. TD is still stored on page 1, so finding it would show that the search
  // ignores PageCount.
  set->PageCount = 1;  // pages beyond the count are not looked at
  EXPECT_EQ(findTagDefinition(*set, "TD"), std::nullopt);
}

// ---- The rows' values ------------------------------------------------------------------

TEST(RowValues, AsTheTagGivesThemByTheDefinition) {
  tags::TTag def;
  def.ColCount = 6;
  def.Cols[0] = {"ALT", tags::okText, tags::oqQuoted, "", ""};
  def.Cols[1] = {"WIDTH", tags::okText, tags::oqBare, "", ""};
  def.Cols[2] = {"NOWRAP", tags::okNoValue, tags::oqQuoted, "", ""};
  def.Cols[3] = {"BORDER", tags::okNoValue, tags::oqQuoted, "", ""};
  def.Cols[4] = {"HREF", tags::okUrl, tags::oqQuoted, "", ""};
  def.Cols[5] = {"NAME", tags::okText, tags::oqQuoted, "", ""};
  def.Cols[6] = {"UNUSED", tags::okText, tags::oqQuoted, "", ""};  // beyond ColCount
  // A quoted row drops a surrounding pair of quotes, while a bare row keeps them, so WIDTH shows
  // "10" with its quotes. A missing attribute reads as False in a no-value row and as empty
  // elsewhere. In the second tag the later HREF has no "=", so the row shows True and not a.
  struct {
    const char* tag;
    std::vector<std::string> values;
  } const cases[] = {
      {"<IMG alt=\"A B\" WIDTH=\"10\" nowrap>", {"A B", "\"10\"", "True", "False", "", ""}},
      {"<IMG ALT=x HREF=\"a\" HREF>", {"x", "", "False", "False", "True", ""}},  // the last decides
      {"<IMG ALT=\">", {"\"", "", "False", "False", "", ""}},  // one quote is no pair
      {"<IMG NAME=\"表\" ALT= >", {"", "", "False", "False", "", "表"}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.tag);
    std::vector<std::string> expected;
    for (const std::string& v : k.values) expected.push_back(platform::utf8ToSjis(v));
    // Comparing whole vectors also checks the number of rows: six values for ColCount 6, none for
    // UNUSED.
    EXPECT_EQ(rowValues(def, analyseTagIn(sj(k.tag), 1)), expected);
  }
  EXPECT_EQ(rowCaption(def.Cols[0]), " ALT");
}

TEST(HelpContext, ADecimalNumberOrZero) {
  // The whole string has to be digits, so a leading space, a sign or a trailing letter gives 0. So
  // does a number above the largest 32-bit int, 2147483647.
  struct {
    const char* helpNo;
    int context;
  } const cases[] = {{"120", 120}, {"0", 0}, {"", 0}, {"12a", 0}, {" 5", 0}, {"-3", 0},
                     {"2147483647", 2147483647}, {"2147483648", 0}};
  for (const auto& k : cases) EXPECT_EQ(helpContextOf(k.helpNo), k.context) << k.helpNo;
}

}  // namespace
