/*
 * Checks that a tag is written anew from the values in the inspector's grid while attributes
 * without a row stay as they were. A tag is analysed, its grid is filled by gridOf, some values
 * are replaced, and rebuildTag makes the new text and moves the selection's spans along with it.
 * Fixed cases show the form of single edits; a property test then reads randomly built tags back
 * after rewriting. Values must be in Shift-JIS before they enter the grid, and analysis must come
 * first, since grid and spans are taken from it.
 */
#include "inspector/tag_rewrite.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

#include "inspector/tag_rows.h"
#include "platform/sjis_codec.h"

using namespace inspector;
using platform::sj;
using qmtest::Row, qmtest::definitionOf, qmtest::gridOf, qmtest::piecesWithoutRow;

namespace {

// The tag rebuilt after the rows named in `edits` took their values.
std::string rewritten(const std::string& tag, const std::vector<Row>& rows,
                      const std::map<std::string, std::string>& edits) {
  // Caret 1 lies just after the "<", so tag must begin with it. gridOf keeps the order of rows,
  // which is why grid[i] belongs to rows[i]. An edit whose name matches no row is dropped without
  // a failure, so a misspelt key leaves the tag's own value in place.
  const tags::TTag def = definitionOf(rows);
  TAllSel sel = analyseTagIn(tag, 1);
  std::vector<GridRow> grid = gridOf(def, sel);
  for (std::size_t i = 0; i < rows.size(); ++i)
    if (auto e = edits.find(rows[i].name); e != edits.end()) grid[i].Value = e->second;
  return rebuildTag(sel, def, grid);
}

// What is left out takes Row's defaults, text and quoted. kNowrap is therefore a quoted row too,
// but its kind decides and it is written as a bare name.
const Row kHref{"HREF", tags::okUrl}, kTarget{"TARGET", tags::okList}, kName{"NAME"},
    kAlt{"ALT"}, kSrc{"SRC", tags::okUrl}, kNowrap{"NOWRAP", tags::okNoValue},
    kAlign{"ALIGN", tags::okList}, kWidth{"WIDTH", tags::okText, tags::oqBare},
    kColor{"BGCOLOR", tags::okColor};

struct RewriteCase {
  const char* label;
  std::string tag;
  std::vector<Row> rows;
  // Rows not listed here keep the value read from the tag, yet are still written in their row's
  // form.
  std::map<std::string, std::string> edits;
  std::string expected;
};

void PrintTo(const RewriteCase& k, std::ostream* os) { *os << k.label; }

class Rewrite : public ::testing::TestWithParam<RewriteCase> {};

TEST_P(Rewrite, GivesTheTagItsNewForm) {
  const RewriteCase& k = GetParam();
  std::map<std::string, std::string> edits;
  // Only the values are converted. The keys are compared with Row names as they stand, so both
  // have to be spelled with the same bytes.
  for (const auto& [name, value] : k.edits) edits[name] = platform::utf8ToSjis(value);
  EXPECT_EQ(rewritten(platform::utf8ToSjis(k.tag), k.rows, edits), platform::utf8ToSjis(k.expected));
}

// An empty value, or False in a no-value row, takes the attribute out together with the space or
// line break in front of it. What follows keeps its own separator, or takes over the removed one
// if it had none: HREF="x"TARGET="y" without HREF becomes <A TARGET="y">. An attribute not yet in
// the tag is added before the ">" after one space, in row order. One already there keeps its place
// and the spelling of its name.
INSTANTIATE_TEST_SUITE_P(
    Cases, Rewrite,
    ::testing::Values(
        RewriteCase{"a bare value gets its quotes", "<A HREF=a.html TARGET=_top>", {kHref, kTarget},
                    {{"TARGET", "main"}}, "<A HREF=\"a.html\" TARGET=\"main\">"},
        RewriteCase{"nothing edited, every row in its form", "<A HREF=a.html>", {kHref}, {},
                    "<A HREF=\"a.html\">"},
        RewriteCase{"emptying takes the space in front", "<A HREF=\"a\" NAME=\"n\">", {kHref, kName},
                    {{"NAME", ""}}, "<A HREF=\"a\">"},
        RewriteCase{"emptying the first keeps the rest apart", "<A HREF=\"a\" NAME=\"n\">",
                    {kHref, kName}, {{"HREF", ""}}, "<A NAME=\"n\">"},
        RewriteCase{"emptying one that starts a line takes the CR LF",
                    "<IMG SRC=\"a.gif\"\r\nALT=\"x\">", {kSrc, kAlt}, {{"ALT", ""}},
                    "<IMG SRC=\"a.gif\">"},
        RewriteCase{"emptying the one after the name's line break",
                    "<IMG\r\nSRC=\"a.gif\"\r\nALT=\"x\">", {kSrc, kAlt}, {{"SRC", ""}},
                    "<IMG\r\nALT=\"x\">"},
        RewriteCase{"switching a no-value attribute off", "<TD NOWRAP ALIGN=\"left\">",
                    {kNowrap, kAlign}, {{"NOWRAP", "False"}}, "<TD ALIGN=\"left\">"},
        RewriteCase{"and on again: appended before the >", "<TD ALIGN=\"left\">", {kNowrap, kAlign},
                    {{"NOWRAP", "True"}}, "<TD ALIGN=\"left\" NOWRAP>"},
        RewriteCase{"a no-value attribute kept on is written bare", "<TD NOWRAP=x WIDTH=5>",
                    {kNowrap, kWidth}, {{"NOWRAP", "True"}}, "<TD NOWRAP WIDTH=5>"},
        RewriteCase{"switching off one that starts a line leaves no lone CR",
                    "<TD ALIGN=\"left\"\r\nNOWRAP>", {kNowrap, kAlign}, {{"NOWRAP", "False"}},
                    "<TD ALIGN=\"left\">"},
        RewriteCase{"a new attribute has the definition's name", "<a href=\"x\">", {kHref, kTarget},
                    {{"TARGET", "_top"}}, "<a href=\"x\" TARGET=\"_top\">"},
        RewriteCase{"a bare row writes the value as it is", "<IMG WIDTH=\"10\" ALT=\"A B\">",
                    {kWidth, Row{"ALT", tags::okText, tags::oqBare}}, {{"WIDTH", "20"}},
                    "<IMG WIDTH=20 ALT=\"A B\">"},
        RewriteCase{"a quoted row, a value with spaces", "<IMG ALT=\"A B\">", {kAlt},
                    {{"ALT", "C D"}}, "<IMG ALT=\"C D\">"},
        RewriteCase{"attributes without a row stay as written",
                    "<A onClick='go( 1 )'  HREF=a\r\n  Style=\"x: y\" TARGET=b>", {kHref, kTarget},
                    {{"HREF", "b"}, {"TARGET", ""}}, "<A onClick='go( 1 )'  HREF=\"b\"\r\n  Style=\"x: y\">"},
        RewriteCase{"emptying the second of two without a space between", "<A HREF=\"x\"TARGET=\"y\">",
                    {kHref, kTarget}, {{"TARGET", ""}}, "<A HREF=\"x\">"},
        RewriteCase{"emptying the first of two without a space between", "<A HREF=\"x\"TARGET=\"y\">",
                    {kHref, kTarget}, {{"HREF", ""}}, "<A TARGET=\"y\">"},
        RewriteCase{"only the first of a name written twice", "<A HREF=x HREF=y>", {kHref},
                    {{"HREF", "z"}}, "<A HREF=\"z\" HREF=y>"},
        RewriteCase{"a colour row, Japanese values", "<BODY BGCOLOR=Red ALT=\"表\">", {kColor, kAlt},
                    {{"BGCOLOR", "#FF4500"}, {"ALT", "ソ ポ"}}, "<BODY BGCOLOR=\"#FF4500\" ALT=\"ソ ポ\">"},
        RewriteCase{"a tag without attributes", "<BR>", {kName, kNowrap},
                    {{"NAME", "x"}, {"NOWRAP", "True"}}, "<BR NAME=\"x\" NOWRAP>"},
        RewriteCase{"a tag over two lines keeps its line", "<IMG\r\nSRC=a.gif>", {kSrc, kAlt},
                    {{"ALT", "y"}}, "<IMG\r\nSRC=\"a.gif\" ALT=\"y\">"}),
    [](const auto& info) {
      std::string name;
      for (char c : std::string(info.param.label)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return name;
    });

// Shares only its name with the fixture above: the parameterized tests run as Cases/Rewrite, this
// one as Rewrite.
TEST(Rewrite, ARowWithoutCaptionIsPassedOver) {
  const tags::TTag def = definitionOf({kHref});
  TAllSel sel = analyseTagIn("<A HREF=x>", 1);
  // HREF stays unquoted because the grid has no row for it; having it in the definition is not
  // enough.
  EXPECT_EQ(rebuildTag(sel, def, {{"  ", ""}}), "<A HREF=x>");
  TAllSel none;
  EXPECT_EQ(rebuildTag(none, def, {{" HREF", "y"}}), "");
}

// A definition that names an attribute in two rows: once the first row has taken it out
// of the tag, the second does not find it there again.
TEST(Rewrite, AnAttributeTakenOutIsNotFoundAgain) {
  const tags::TTag def = definitionOf({kHref, kHref, kName});
  TAllSel sel = analyseTagIn("<A HREF=x NAME=n>", 1);
  // The first row removes HREF=x, so the second finds none and adds HREF="y" at the end. NAME is
  // rewritten where it stands and so comes first, although its row is the last.
  EXPECT_EQ(rebuildTag(sel, def, {{" HREF", ""}, {" HREF", "y"}, {" NAME", "n"}}),
            "<A NAME=\"n\" HREF=\"y\">");
}

TEST(Rewrite, SpansFollowTheAttributes) {
  const tags::TTag def = definitionOf({kHref, kName});
  TAllSel sel = analyseTagIn("<A X=1 HREF=a Y=2 NAME=n Z=3>", 1);
  // rebuildTag changes sel as well. HREF grows from 6 to 17 bytes, so Y=2 moves from Start 15 to
  // 26. Z=3 moves by 11 but loses the 7 bytes of " NAME=n", going from 26 to 30.
  const std::string t = rebuildTag(sel, def, {{" HREF", "long value"}, {" NAME", ""}});
  EXPECT_EQ(t, "<A X=1 HREF=\"long value\" Y=2 Z=3>");
  // X, Y and Z have no row. Their values are bare, so name, "=" and value joined must equal the
  // raw piece.
  for (int j : {0, 2, 4}) {
    const std::string piece = t.substr(sel.Spans[j].Start - 1, sel.Spans[j].Length);
    EXPECT_EQ(piece, sel.Names[j] + "=" + sel.Values[j]);
  }
  EXPECT_EQ(t.substr(sel.Spans[1].Start - 1, sel.Spans[1].Length), "HREF=\"long value\"");
  // A removed attribute keeps its slot with length 0, so the indexes of those after it do not
  // shift.
  EXPECT_EQ(sel.Spans[3].Length, 0);
}

TEST(SameTagText, OnlyTheCaseOfSingleByteLettersIsIgnored) {
  const std::vector<Row> rows = {kAlign};
  EXPECT_TRUE(sameTagText(rewritten("<P ALIGN=\"left\">", rows, {{"ALIGN", "LEFT"}}),
                          "<P ALIGN=\"left\">"));
  // Folding case byte by byte would make these two equal, since the second bytes 61 and 41 are the
  // codes of "a" and "A".
  EXPECT_FALSE(sameTagText(sj("<P ALT=\"ヂ\">"), sj("<P ALT=\"ア\">")));  // 83 61, 83 41
  EXPECT_FALSE(sameTagText("<P>", "<P >"));
}

// ---- Random tags and random values ----------------------------------------------------

class RandomTags {
 public:
  // The seed named in a failure's trace repeats the case only with the same standard library, as
  // the results of uniform_int_distribution are left to the implementation.
  explicit RandomTags(unsigned seed) : rng_(seed) {}
  // Gives 0 to n - 1, and n must be at least 1. As a condition, below(3) holds two times in three.
  int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
  // Returns a reference into v, which must not be empty. Callers that pass a temporary vector have
  // to copy the result within the same expression.
  template <typename T>
  const T& pick(const std::vector<T>& v) { return v[below(static_cast<int>(v.size()))]; }

  // A value that the form of `row` writes back so that it reads the same: no quote, CR,
  // "<" or ">"; spaces only where the row quotes it.
  std::string value(const Row& row) {
    if (row.kind == tags::okNoValue) return below(2) ? "True" : "False";
    static const std::vector<std::string> words = {
        "a", "left", "LEFT", "#FF4500", "../img/a.gif", "10%", "x=y", "True", "", "",
        sj("表"), sj("ソフト"), sj("ポ|ア"), "http://a/?q=1&r=2"};
    std::string v = pick(words);
    // The blanks at both ends must survive the round trip, and a value of blanks alone still
    // counts as one, so its attribute is not removed.
    if (row.quote == tags::oqQuoted && below(3) == 0) v += " " + pick(words) + " ";
    // A bare row writes the value unchanged, so a blank in it needs quotes of its own, and those
    // come back as part of the value.
    if (row.quote == tags::oqBare && below(4) == 0 && !v.empty()) v = "\"" + v + " b\"";
    return v;
  }

  // An attribute as a document may write it.
  std::string attribute(const std::string& name) {
    // The default covers 3, 4 and 5, so half of the attributes are quoted.
    switch (below(6)) {
      case 0: return name;
      case 1: return name + "=";
      case 2: return name + "=" + pick(std::vector<std::string>{"a", "1", sj("表"), "\"\""});
      default: return name + "=\"" + pick(std::vector<std::string>{"x y", "", sj("ソ ポ"), " z "}) + "\"";
    }
  }

  std::string separator() { return pick(std::vector<std::string>{" ", "  ", "\r\n", " \r\n  "}); }

 private:
  std::mt19937 rng_;
};

TEST(RewriteProperty, ReadingTheNewTagGivesTheGridBackAndLeavesTheRestAlone) {
  const std::vector<std::string> rowNames = {"HREF", "ALT", "SRC", "NOWRAP", "Width", sj("表示")};
  const std::vector<std::string> otherNames = {"onClick", "id", "data-x", "style", sj("ポ")};
  for (unsigned seed = 1; seed <= 3000; ++seed) {
    SCOPED_TRACE(seed);
    RandomTags r(seed);
    // The definition: some of the names, each once, of any kind and quoting.
    std::vector<Row> rows;
    for (const std::string& name : rowNames)
      if (r.below(3))
        rows.push_back({name, static_cast<std::uint8_t>(r.below(5)), r.below(2)});
    const tags::TTag def = definitionOf(rows);
    // The tag: row names at most once each (in any case), others as often as they come.
    std::string tag = r.pick(std::vector<std::string>{"<IMG", "<a", "<TD"});
    // At most 9 written and 6 appended: the new tag holds no more than 15, and both fit
    // the window.
    const int attributes = r.below(10);
    std::vector<std::string> unused = rowNames;
    for (int n = 0; n < attributes; ++n) {
      std::string name;
      if (!unused.empty() && r.below(2)) {
        int u = r.below(static_cast<int>(unused.size()));
        name = unused[u];
        // Keeps a row name from coming twice. Rewriting changes only the first of two, while a
        // later one without a value would decide what the row reads.
        unused.erase(unused.begin() + u);
        if (r.below(2)) name = platform::lowerCaseLetters(name);
      } else {
        name = r.pick(otherNames);
      }
      tag += r.separator() + r.attribute(name);
    }
    if (r.below(3) == 0) tag += r.separator();
    tag += ">";
    const std::string text = "<P>" + std::string(r.below(400), 'x') + tag + "</P>";
    const std::size_t at = text.find(tag, 3);

    // Gives offsets from just after the "<" to just before the ">": for "<TD>" at 3 that is 4, 5
    // or 6.
    TAllSel sel = analyseTagIn(text, at + 1 + r.below(static_cast<int>(tag.size()) - 1));
    ASSERT_EQ(sel.TagText, tag);
    std::vector<GridRow> grid = gridOf(def, sel);
    for (std::size_t i = 0; i < rows.size(); ++i)
      if (r.below(2) || rows[i].kind == tags::okNoValue) grid[i].Value = r.value(rows[i]);
    // Taken before rebuildTag, which moves the spans these pieces are cut by.
    const std::vector<std::string> before = piecesWithoutRow(sel, def);
    const std::string rebuilt = rebuildTag(sel, def, grid);

    TAllSel again = analyseTagIn("<P>" + rebuilt + "</P>", 4);
    ASSERT_EQ(again.TagText, rebuilt) << tag;
    std::vector<std::string> values;
    // The grid itself is the expectation: a row left empty has its attribute removed, and a
    // missing attribute reads as empty again.
    for (const GridRow& g : grid) values.push_back(g.Value);
    EXPECT_EQ(rowValues(def, again), values) << tag << "\n" << rebuilt;
    EXPECT_EQ(piecesWithoutRow(again, def), before) << tag << "\n" << rebuilt;
  }
}

}  // namespace
