/*
 * Checks pieceEnds, which divides a range of a Shift_JIS line into pieces of limited length. It
 * returns the end of each piece as a position in the whole text, in rising order, with the end of
 * the range last; a piece starts where the one before it ended. The tests cover the length limit,
 * whole characters, preferred places to cut, a lower bound on the length, and ranges that are
 * short or empty.
 */
#include "richedit/line_pieces.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/sjis_codec.h"

using richedit::kPieceLimit;
using richedit::pieceEnds;

namespace {

std::string times(std::string_view s, std::size_t n) {
  std::string out;
  for (std::size_t i = 0; i < n; ++i) out += s;
  return out;
}

const std::string kAa = "\x88\x9F";  // a kanji whose second byte could also start one

// Collects the positions between characters by stepping from one to the next. from must itself be
// the start of a character: begun on a second byte, the walk would pair the bytes wrongly and
// allow cuts inside characters.
std::set<std::size_t> boundariesFrom(std::string_view t, std::size_t from) {
  std::set<std::size_t> b{from};
  for (std::size_t i = from; i < t.size();) b.insert(i += platform::sjisCharLength(t, i));
  return b;
}

}  // namespace

TEST(LinePieces, PiecesAreBoundedAndEndOnCharacters) {
  struct Case {
    const char* name;
    std::string text;
    std::size_t from;
  };
  const Case cases[] = {
      {"letters", std::string(10000, 'x'), 0},
      {"kanji", times(kAa, 5000), 0},
      {"kanji after one letter", "x" + times(kAa, 5000), 0},
      {"from inside", "x" + times(kAa, 5000), 1},
      {"markup", times("<a href=\"x\">" + kAa + kAa + "</a> ", 600), 0},
      {"broken bytes", times(std::string("\x81\x7F", 2) + kAa + "\xFC", 2000), 0},
  };
  // 2 is the smallest limit that can hold a double-byte character, so there pieces have no room to
  // spare.
  for (const Case& c : cases)
    for (std::size_t limit : {kPieceLimit, richedit::kWrappedPieceLimit, std::size_t{2}}) {
      SCOPED_TRACE(std::string(c.name) + ", limit " + std::to_string(limit));
      std::vector<std::size_t> ends = pieceEnds(c.text, c.from, c.text.size(), limit);
      std::set<std::size_t> ok = boundariesFrom(c.text, c.from);
      ASSERT_FALSE(ends.empty());
      EXPECT_EQ(ends.back(), c.text.size());
      std::size_t b = c.from;
      for (std::size_t e : ends) {
        // An empty piece would mean that the cutting made no progress.
        EXPECT_GT(e, b);
        EXPECT_LE(e - b, limit);
        EXPECT_TRUE(ok.count(e)) << "cut inside a character at " << e;
        b = e;
      }
    }
}

// The cut falls after the space or ">", which stays with the piece before it: 700 letters and a
// space end at 701. A space at 100 would make the first piece too short, so the limit decides
// instead. With one letter before the kanji, boundaries lie at odd positions only, hence
// kPieceLimit - 1.
TEST(LinePieces, CutsPreferSpacesAndTagEndsNearTheLimit) {
  struct Case {
    const char* name;
    std::string text;
    std::size_t firstEnd;
  };
  const std::string rest(3000, 'b');
  const Case cases[] = {
      {"after a space", std::string(700, 'a') + " " + rest, 701},
      {"after a tag", std::string(900, 'a') + ">" + rest, 901},
      {"the space before the kanji", std::string(600, 'a') + " " + times(kAa, 1000), 601},
      {"a space too early is passed over", std::string(100, 'a') + " " + rest, kPieceLimit},
      {"after a kanji", "a" + times(kAa, 1000), kPieceLimit - 1},
      {"a kanji at the limit stays whole", std::string(kPieceLimit - 1, 'a') + times(kAa, 600),
       kPieceLimit - 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::size_t> ends = pieceEnds(c.text, 0, c.text.size());
    ASSERT_GT(ends.size(), 1u);
    EXPECT_EQ(ends[0], c.firstEnd);
  }
}

// Filling the first piece to the limit would leave a single byte of a text of kPieceLimit + 1. The
// last two pieces must share what is left, so that none falls much below half the limit.
TEST(LinePieces, NoPieceIsShortWhereTheRangeAllowsLongerOnes) {
  for (std::size_t size : {kPieceLimit + 1, kPieceLimit + 300, 2 * kPieceLimit + 1, std::size_t{5000}})
    for (std::string text : {std::string(size, 'x'), times("ab ", size / 3 + 1).substr(0, size)}) {
      SCOPED_TRACE(std::to_string(size) + " " + text.substr(0, 3));
      std::vector<std::size_t> ends = pieceEnds(text, 0, text.size());
      std::size_t b = 0;
      for (std::size_t e : ends) {
        EXPECT_GE(e - b, kPieceLimit / 2 - 2) << "piece ending at " << e;
        b = e;
      }
    }
}

// A range of exactly the limit stays in one piece, and an empty range gives no end at all. The
// ends count from the start of the text, so 4000 to 4500 gives 4500 and not 500.
TEST(LinePieces, ShortAndEmptyRanges) {
  std::string t(5000, 'x');
  EXPECT_EQ(pieceEnds(t, 0, kPieceLimit), std::vector<std::size_t>{kPieceLimit});
  EXPECT_EQ(pieceEnds(t, 4000, 4500), std::vector<std::size_t>{4500});
  EXPECT_TRUE(pieceEnds(t, 300, 300).empty());
  EXPECT_EQ(pieceEnds(t, 4990, 9999), std::vector<std::size_t>{5000});  // cut to the line
}
