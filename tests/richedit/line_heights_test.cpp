/*
 * Checks LineHeights, which keeps the pixel height of every line and answers sums of heights and
 * which line lies at a given position. Each height is also marked as exact or not, and the inexact
 * ones are counted. The random test applies the same set and splice calls to a plain Reference
 * list and compares the two after each step; a second test covers the empty list and positions
 * beyond the ends.
 */
#include "richedit/line_heights.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

using richedit::LineHeights;

namespace {

// The plain list the heights must agree with.
struct Reference {
  std::vector<int> h;
  std::vector<bool> exact;
  // Sum of the heights before line i, without line i itself. An i equal to the size is allowed and
  // gives the total.
  long long prefix(std::size_t i) const {
    long long s = 0;
    for (std::size_t k = 0; k < i; ++k) s += h[k];
    return s;
  }
  std::size_t lineAt(long long y) const {
    if (y < 0) return 0;
    for (std::size_t k = 0; k < h.size(); ++k) {
      if (y < h[k]) return k;
      y -= h[k];
    }
    return h.empty() ? 0 : h.size() - 1;
  }
};

void expectSame(const LineHeights& t, const Reference& r, std::mt19937& rng) {
  ASSERT_EQ(t.size(), r.h.size());
  std::size_t inexact = 0;
  for (bool e : r.exact) inexact += !e;
  EXPECT_EQ(t.inexact(), inexact);
  EXPECT_EQ(t.total(), r.prefix(r.h.size()));
  for (int k = 0; k < 20 && !r.h.empty(); ++k) {
    std::size_t i = rng() % r.h.size();
    EXPECT_EQ(t.get(i), r.h[i]);
    EXPECT_EQ(t.exact(i), r.exact[i]);
    EXPECT_EQ(t.prefix(i), r.prefix(i));
    // Ranges from -20 to 19 past the total, so positions outside the text on both sides are tried
    // too.
    long long y = static_cast<long long>(rng() % static_cast<unsigned>(t.total() + 40)) - 20;
    EXPECT_EQ(t.lineAt(y), r.lineAt(y)) << y;
  }
}

}  // namespace

// Random measurements and random lines in and out, anywhere and in any number, checked
// against a plain list after each step: heights of any size, and heights nearly all of
// one size, as without word wrap, where blocks of lines alike are kept as one.
TEST(LineHeights, AgreesWithAPlainListThroughEdits) {
  for (bool mostlyAlike : {false, true}) {
    SCOPED_TRACE(mostlyAlike ? "mostly alike" : "any heights");
    std::mt19937 rng(7);
    auto height = [&](int most) {
      // In the alike mode seven of eight heights are 16; otherwise they run from 1 to most. None
      // is zero, so every line covers some position.
      return mostlyAlike && rng() % 8 ? 16 : 1 + static_cast<int>(rng() % static_cast<unsigned>(most));
    };
    LineHeights t;
    Reference r;
    r.h.assign(3000, 16);
    r.exact.assign(3000, false);
    t.assign(r.h);
    for (int step = 0; step < 3000; ++step) {
      unsigned what = rng() % 10;
      if (what < 5 && !r.h.empty()) {
        std::size_t i = rng() % r.h.size();
        int h = height(60);
        bool measured = mostlyAlike ? rng() % 8 == 0 : rng() % 2;
        t.set(i, h, measured);
        r.h[i] = h;
        r.exact[i] = measured;
      } else {
        // first may equal the size, which appends. Value 9 removes up to 2000 lines and 8 inserts
        // up to 899, enough to cross many blocks at once; the others move only a few.
        std::size_t first = rng() % (r.h.size() + 1);
        std::size_t most = std::min<std::size_t>(r.h.size() - first, what == 9 ? 2000 : 3);
        std::size_t removed = most ? rng() % (most + 1) : 0;
        std::vector<int> fresh(rng() % (what == 8 ? 900 : 3));
        for (int& h : fresh) h = height(40);
        t.splice(first, removed, fresh);
        r.h.erase(r.h.begin() + first, r.h.begin() + first + removed);
        r.exact.erase(r.exact.begin() + first, r.exact.begin() + first + removed);
        r.h.insert(r.h.begin() + first, fresh.begin(), fresh.end());
        // Lines put in by splice count as inexact until set() marks them as measured.
        r.exact.insert(r.exact.begin() + first, fresh.size(), false);
      }
      expectSame(t, r, rng);
      // An ASSERT inside expectSame leaves only that function, so the loop has to stop here
      // itself; otherwise one mismatch would be reported again for thousands of steps.
      if (::testing::Test::HasFailure()) FAIL() << "step " << step;
    }
  }
}

TEST(LineHeights, EmptyAndEnds) {
  LineHeights t;
  t.assign({});
  EXPECT_EQ(t.size(), 0u);
  EXPECT_EQ(t.total(), 0);
  EXPECT_EQ(t.lineAt(5), 0u);
  t.splice(0, 0, {10, 20});
  EXPECT_EQ(t.total(), 30);
  EXPECT_EQ(t.inexact(), 2u);
  EXPECT_EQ(t.lineAt(-1), 0u);
  EXPECT_EQ(t.lineAt(9), 0u);
  EXPECT_EQ(t.lineAt(10), 1u);
  EXPECT_EQ(t.lineAt(1000), 1u);
  t.set(1, 5, true);
  EXPECT_EQ(t.inexact(), 1u);
  // The total of 15 below is 10 + 5 from the call before; an index past the end neither adds a
  // line nor changes one.
  t.set(7, 5, true);  // past the end: nothing
  EXPECT_EQ(t.total(), 15);
  t.splice(0, 2, {});
  EXPECT_EQ(t.size(), 0u);
  EXPECT_EQ(t.inexact(), 0u);
}
