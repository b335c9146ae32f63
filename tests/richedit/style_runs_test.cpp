#include "richedit/style_runs.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "richedit/rich_text_model.h"

using richedit::RichTextModel;
using richedit::StyleTable;
using richedit::TextStyle;
using Index = RichTextModel::StyleIndex;

namespace {

// The model beside a plain reference: the bytes, one style a byte and a copy of the
// style table, each edit applied to both.
struct Pair {
  RichTextModel model;
  std::string text;
  std::vector<Index> styles;
  StyleTable table;
};

// Every byte's style, and the runs as the model walks them: each starts where the last
// ended, holds one style, ends where the reference's style changes, and differs from the
// one before it.
void expectSame(const Pair& p, const std::string& trail) {
  const RichTextModel& m = p.model;
  ASSERT_EQ(m.size(), p.text.size()) << trail;
  ASSERT_EQ(m.text(), p.text) << trail;
  ASSERT_TRUE(m.styleTable() == p.table) << trail;
  for (std::size_t i = 0; i < p.styles.size(); ++i)
    ASSERT_EQ(m.styleAt(i), p.styles[i]) << trail << " at " << i;
  std::size_t at = 0;
  std::vector<RichTextModel::StyleRun> walked;
  bool first = true;
  Index before = 0;
  while (at < m.size()) {
    const RichTextModel::StyleRun r = m.runAt(at);
    ASSERT_EQ(r.start, at) << trail;
    ASSERT_GT(r.end, r.start) << trail;
    ASSERT_EQ(r.style, p.styles[at]) << trail << " at " << at;
    std::size_t end = at;
    while (end < p.styles.size() && p.styles[end] == r.style) ++end;
    ASSERT_EQ(r.end, end) << trail << " run at " << at;
    ASSERT_TRUE(first || r.style != before) << trail << " two runs of one style meet at " << at;
    // Any byte inside finds the same run.
    ASSERT_EQ(m.runAt(r.start + (r.end - r.start) / 2), r) << trail;
    ASSERT_EQ(m.runAt(r.end - 1), r) << trail;
    first = false;
    before = r.style;
    at = r.end;
    walked.push_back(r);
  }
  ASSERT_EQ(m.runs().runCount(), walked.size()) << trail << ": runs that no byte finds";
  // Walking a range steps through the same runs, cut to it.
  for (std::size_t from : {std::size_t{0}, m.size() / 3}) {
    const std::size_t to = from == 0 ? m.size() : from + (m.size() - from) / 2;
    std::vector<RichTextModel::StyleRun> want, got;
    for (RichTextModel::StyleRun r : walked) {
      r.start = std::max(r.start, from);
      r.end = std::min(r.end, to);
      if (r.start < r.end) want.push_back(r);
    }
    m.runs().forEach(from, to - from, [&](const RichTextModel::StyleRun& r) { got.push_back(r); });
    ASSERT_EQ(got, want) << trail << " walking [" << from << ", " << to << ")";
  }
}

struct Scenario {
  const char* name;
  int steps;
  std::size_t most;      // the longest insertion
  int bigEvery;          // now and then one of bigSize bytes, past 16-bit distances
  std::size_t bigSize;
  std::size_t maxLength;
};

void runScenario(const Scenario& sc, unsigned seed) {
  std::mt19937 rng(seed);
  auto below = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n)(rng); };
  Pair p;
  p.model.setMaxLength(sc.maxLength);
  // A few styles, some sharing a colour, so that recolouring makes runs meet.
  const std::vector<TextStyle> made = {{0x0000FF, "", 0, false, false}, {0x00FF00, "", 0, true, false},
                                       {0x0000FF, "", 0, true, false}, {0xFF0000, "", 0, false, true}};
  auto enterStyles = [&] {
    for (const TextStyle& t : made) {
      p.model.internStyle(t);
      p.table.intern(t);
    }
  };
  enterStyles();
  const std::size_t kStyles = made.size() + 1;
  auto style = [&] { return static_cast<Index>(below(kStyles - 1)); };
  // Styles that come in runs of a few bytes, like a coloured page's, or of some thousands.
  auto stylesOf = [&](std::size_t n, std::size_t every = 3) {
    std::vector<Index> s(n);
    Index cur = style();
    for (std::size_t i = 0; i < n; ++i) {
      if (below(every) == 0) cur = style();
      s[i] = cur;
    }
    return s;
  };
  auto bytes = [&](std::size_t n) {
    std::string s(n, 'a');
    for (char& c : s) c = static_cast<char>("ab \r\n\x82\xA0<>"[below(8)]);
    return s;
  };
  // Where edits go: often an end, else anywhere.
  auto place = [&] {
    switch (below(4)) {
      case 0: return std::size_t{0};
      case 1: return p.text.size();
      default: return below(p.text.size());
    }
  };
  for (int step = 0; step < sc.steps; ++step) {
    const std::size_t pos = place();
    // Removals shorter than insertions, so that texts grow between loads.
    const std::size_t len = below(std::min(p.text.size() - pos, sc.most / 2));
    const bool big = sc.bigEvery > 0 && step % sc.bigEvery == sc.bigEvery - 1;
    const std::size_t n = big ? sc.bigSize : below(sc.most);
    const int op = static_cast<int>(below(14));
    std::string trail = std::string(sc.name) + " step " + std::to_string(step) + " op " +
                        std::to_string(op) + " pos " + std::to_string(pos) + " len " +
                        std::to_string(len) + " n " + std::to_string(n);
    switch (op) {
      case 0:
      case 1:
      case 2:
      case 3:
      case 4: {  // in one style, or a removal
        // Long ones go into the run before them at times, which then grows in place.
        const Index s = big && pos > 0 && below(1) == 0 ? p.styles[pos - 1] : style();
        const std::string ins = op == 4 ? std::string() : bytes(n);
        const std::size_t in = p.model.replace(pos, len, ins, s);
        p.text.replace(pos, len, ins.substr(0, in));
        p.styles.erase(p.styles.begin() + static_cast<std::ptrdiff_t>(pos),
                       p.styles.begin() + static_cast<std::ptrdiff_t>(pos + len));
        p.styles.insert(p.styles.begin() + static_cast<std::ptrdiff_t>(pos), in, s);
        break;
      }
      case 5:
      case 6:
      case 7: {  // each byte in its own style
        const std::string ins = bytes(n);
        const std::vector<Index> s = stylesOf(n);
        const std::size_t in = p.model.replace(pos, len, ins, s.data());
        p.text.replace(pos, len, ins.substr(0, in));
        p.styles.erase(p.styles.begin() + static_cast<std::ptrdiff_t>(pos),
                       p.styles.begin() + static_cast<std::ptrdiff_t>(pos + len));
        p.styles.insert(p.styles.begin() + static_cast<std::ptrdiff_t>(pos), s.begin(),
                        s.begin() + static_cast<std::ptrdiff_t>(in));
        break;
      }
      case 8:
      case 9: {
        const Index s = style();
        p.model.setStyle(pos, len, s);
        std::fill_n(p.styles.begin() + static_cast<std::ptrdiff_t>(pos), len, s);
        break;
      }
      case 10:
      case 11: {
        const richedit::ColorRef c = below(1) ? 0x0000FFu : 0x00FF00u;
        p.model.setColor(pos, len, c);
        for (std::size_t i = pos; i < pos + len; ++i) {
          TextStyle t = p.table[p.styles[i]];
          t.color = c;
          p.styles[i] = p.table.intern(t);
        }
        break;
      }
      case 12: {  // a load: per byte (fewer styles than bytes at times) or as runs
        richedit::StyledText content;
        const bool longLoad = sc.bigSize > 0 && below(1) == 0;
        const std::size_t size = longLoad ? sc.bigSize : n;
        content.text = bytes(size);
        for (const TextStyle& t : made) content.table.intern(t);
        std::vector<Index> s = stylesOf(below(size + 2), longLoad ? sc.bigSize / 5 : 3);
        if (below(1) == 0) {
          content.styles = s;
        } else {
          for (Index x : s) content.runs.append(1, x);
        }
        p.model.assign(std::move(content));
        const std::size_t in = p.model.size();
        ASSERT_LE(in, size) << trail;
        p.text = p.model.text();
        s.resize(in, 0);
        p.styles = s;
        p.table = p.model.styleTable();
        break;
      }
      default:
        if (below(4) == 0) {
          p.model.clear();
          p.text.clear();
          p.styles.clear();
          p.table = StyleTable{};
          enterStyles();
        }
        break;
    }
    expectSame(p, trail);
    if (testing::Test::HasFatalFailure()) return;
  }
}

}  // namespace

// The runs against one style a byte, through every kind of edit at the ends and inside,
// in small texts where every edge shows and in long ones whose runs fill many blocks and
// run past what a block's 16-bit distances reach.
TEST(StyleRuns, EditsAgreeWithOneStyleAByte) {
  const Scenario scenarios[] = {
      {"small", 4000, 6, 0, 0, RichTextModel::kDefaultMaxLength},
      {"cut", 2000, 12, 0, 0, 40},
      {"many blocks", 1500, 300, 0, 0, RichTextModel::kDefaultMaxLength},
      {"long runs", 300, 200, 25, 70000, RichTextModel::kDefaultMaxLength},
  };
  for (const Scenario& sc : scenarios) {
    SCOPED_TRACE(sc.name);
    runScenario(sc, 5);
    if (HasFatalFailure()) return;
  }
}

// A keystroke after a load finds the runs packed: a coloured page in one style a byte
// becomes as many runs as it has changes of style, and typing inside a run adds none.
TEST(StyleRuns, RunsFollowTheChangesOfStyle) {
  richedit::StyleRuns runs;
  std::vector<Index> styles;
  for (int i = 0; i < 5000; ++i) styles.insert(styles.end(), 1 + i % 13, static_cast<Index>(i % 3));
  runs.assign(styles.data(), styles.size());
  EXPECT_EQ(runs.runCount(), 5000u);
  EXPECT_EQ(runs.size(), styles.size());
  const std::size_t mid = runs.runAt(styles.size() / 2).start;
  runs.replace(mid, 0, 3, runs.styleAt(mid));
  EXPECT_EQ(runs.runCount(), 5000u);
  runs.replace(0, runs.size(), 0, Index{0});
  EXPECT_EQ(runs.runCount(), 0u);
  EXPECT_EQ(runs.size(), 0u);
}
