#include "richedit/rich_text_model.h"

#include <gtest/gtest.h>

#include <random>
#include <set>

#include "platform/sjis_codec.h"
#include "richedit/find.h"
#include "richedit/words.h"
#include "support_files/text_reference.h"

using richedit::CharClass;
using richedit::FindOptions;
using richedit::RichTextModel;
using platform::sj;
using qmtest::forwardBoundaries, qmtest::referenceLineStarts;

namespace {

RichTextModel make(std::string_view text) {
  RichTextModel m;
  m.replace(0, 0, text, RichTextModel::StyleIndex{0});
  return m;
}

std::string randomText(std::mt19937& rng, std::size_t n) {
  // Lead-range bytes that also serve as trails, CR, LF, ASCII and half-width kana.
  static const unsigned char alphabet[] = {'a', ' ', '\r', '\n', 0x82, 0xA0, 0x88, 0x9F,
                                           0xE0, 0x40, 0x5C, 0xB1, 0xFC, 0x7F, 0x80, 'Z'};
  std::uniform_int_distribution<int> pick(0, sizeof alphabet - 1);
  std::string s;
  for (std::size_t i = 0; i < n; ++i) s.push_back(static_cast<char>(alphabet[pick(rng)]));
  return s;
}

}  // namespace

TEST(RichTextModel, BackwardRuleAgreesWithForwardWalk) {
  std::mt19937 rng(7);
  for (int round = 0; round < 300; ++round) {
    std::string t = randomText(rng, 1 + round % 40);
    RichTextModel m = make(t);
    std::set<std::size_t> ref = forwardBoundaries(t);
    std::vector<std::size_t> order(ref.begin(), ref.end());
    for (std::size_t p = 0; p <= t.size(); ++p) {
      SCOPED_TRACE(testing::Message() << "round " << round << " pos " << p);
      ASSERT_EQ(m.isBoundary(p), ref.count(p) == 1);
      auto after = std::upper_bound(order.begin(), order.end(), p);
      std::size_t floor = *std::prev(after);
      ASSERT_EQ(m.snap(p), floor);
      if (ref.count(p)) {
        ASSERT_EQ(m.nextChar(p), after == order.end() ? t.size() : *after);
        ASSERT_EQ(m.prevChar(p), p == 0 ? 0 : *std::prev(std::prev(after)));
      }
    }
  }
}

TEST(RichTextModel, StepsOverCharacters) {
  // 亜 is 88 9F: both bytes lie in the lead range, so only the backward rule finds it.
  struct Case {
    std::string text;
    std::size_t pos, prev, next;
  } cases[] = {
      {"a" + sj("亜亜"), 5, 3, 5},
      {sj("亜亜亜"), 6, 4, 6},
      {"x\r\ny", 3, 1, 4},           // CR LF is one step
      {"x\r\ny", 1, 0, 3},
      {"\x82 ", 1, 0, 2},            // a lead byte before a non-trail stands alone
      {"\x80\x80", 1, 0, 2},         // invalid bytes are one character each
      {sj("ｱ") + sj("あ"), 1, 0, 3},  // half-width katakana is one byte
  };
  for (const Case& c : cases) {
    RichTextModel m = make(c.text);
    EXPECT_EQ(m.prevChar(c.pos), c.prev) << c.text;
    EXPECT_EQ(m.nextChar(c.pos), c.next) << c.text;
  }
  RichTextModel m = make("x\r\ny" + sj("あ"));
  EXPECT_EQ(m.snap(2), 1u);  // between CR and LF
  EXPECT_EQ(m.snap(5), 4u);  // inside あ
  EXPECT_FALSE(m.isBoundary(2));
}

TEST(RichTextModel, RandomEditsKeepTextStylesAndLines) {
  // Edits at random places move the gap and the pending line shift about; reading the
  // whole text closes the gap, so it is done only now and then.
  std::mt19937 rng(11);
  RichTextModel m;
  std::string shadow;
  std::string shadowStyles;
  for (int step = 0; step < 3000; ++step) {
    SCOPED_TRACE(testing::Message() << "step " << step);
    std::uniform_int_distribution<std::size_t> at(0, shadow.size());
    std::size_t pos = at(rng);
    std::size_t len = std::uniform_int_distribution<std::size_t>(0, std::min<std::size_t>(5, shadow.size() - pos))(rng);
    std::string ins = randomText(rng, std::uniform_int_distribution<std::size_t>(0, 6)(rng));
    auto style = static_cast<RichTextModel::StyleIndex>(step % 5);
    ASSERT_EQ(m.replace(pos, len, ins, style), ins.size());
    shadow.replace(pos, len, ins);
    shadowStyles.replace(pos, len, std::string(ins.size(), static_cast<char>(style)));
    if (step % 50 == 0 && !shadow.empty()) {
      m.setStyle(pos / 2, 3, 9);
      shadowStyles.replace(pos / 2, std::min<std::size_t>(3, shadow.size() - pos / 2), std::min<std::size_t>(3, shadow.size() - pos / 2), 9);
    }
    ASSERT_EQ(m.size(), shadow.size());
    std::size_t from = pos >= 4 ? pos - 4 : 0;
    ASSERT_EQ(m.text(from, 12), shadow.substr(from, 12));
    ASSERT_EQ(m.span(from, 12), shadow.substr(from, 12));  // the gap lies inside it, mostly
    for (std::size_t i = from; i < std::min(shadow.size(), from + 12); ++i)
      ASSERT_EQ(m.styleAt(i), static_cast<unsigned char>(shadowStyles[i])) << i;
    std::vector<std::size_t> ref = referenceLineStarts(shadow);
    ASSERT_EQ(m.lineCount(), ref.size());
    for (std::size_t i = 0; i < ref.size(); ++i) ASSERT_EQ(m.lineStart(i), ref[i]) << i;
    std::size_t line = m.lineOfOffset(pos);
    ASSERT_EQ(std::string(m.lineText(line)),
              shadow.substr(ref[line], m.lineEnd(line) - ref[line]));
    if (step % 7 == 0) {
      ASSERT_EQ(m.text(), shadow);
    }
  }
}

// Thousands of lines and lines of tens of kilobytes: the starts hold through edits that
// add or remove lines, that keep their number, and that stretch a stretch of 64 lines
// beyond what 16 bits of distance reach or shrink it back.
TEST(RichTextModel, LineStartsHoldAcrossManyAndLongLines) {
  std::mt19937 rng(5);
  std::string shadow;
  for (int i = 0; i < 3000; ++i) shadow += "line " + std::to_string(i) + "\r\n";
  RichTextModel m;
  m.assign({shadow, {}, {}});
  const std::string longRun(70000, 'x');
  const std::string kinds[] = {
      longRun,                                    // a line grows past 16 bits
      "",                                         // (a removal of what is there)
      "\r\n",                                     // a line more
      std::string(66000, 'y') + "\r\nz\rw\n",     // long and short lines, every kind of break
      sj("漢字") + "\r",                          // a lone CR before what may be an LF
  };
  for (int step = 0; step < 120; ++step) {
    SCOPED_TRACE(testing::Message() << "step " << step);
    const std::string& ins = kinds[step % std::size(kinds)];
    std::size_t pos = std::uniform_int_distribution<std::size_t>(0, shadow.size())(rng);
    std::size_t len = 0;
    if (ins.empty() || shadow.size() + ins.size() > m.maxLength()) {
      // Removals: of a long run where one begins, else of a few lines.
      std::size_t x = shadow.find_first_of("xy", pos);
      if (x != std::string::npos) len = std::min<std::size_t>(shadow.find_first_not_of(shadow[x], x), shadow.size()) - x, pos = x;
      else len = std::min<std::size_t>(shadow.size() - pos, 200);
      m.replace(pos, len, "", RichTextModel::StyleIndex{0});
      shadow.erase(pos, len);
    } else {
      ASSERT_EQ(m.replace(pos, 0, ins, RichTextModel::StyleIndex{0}), ins.size());
      shadow.insert(pos, ins);
    }
    std::vector<std::size_t> ref = referenceLineStarts(shadow);
    ASSERT_EQ(m.lineCount(), ref.size());
    for (std::size_t i = 0; i < ref.size(); ++i) ASSERT_EQ(m.lineStart(i), ref[i]) << i;
    for (std::size_t i = 1; i < ref.size(); i += 7) {
      ASSERT_EQ(m.lineOfOffset(ref[i]), i);
      ASSERT_EQ(m.lineOfOffset(ref[i] - 1), i - 1);
    }
  }
}

TEST(RichTextModel, LinesOfText) {
  RichTextModel m = make("ab\r\n\r\ncd\r\n");
  ASSERT_EQ(m.lineCount(), 4u);
  EXPECT_EQ(m.lineText(0), "ab");
  EXPECT_EQ(m.lineText(1), "");
  EXPECT_EQ(m.lineText(2), "cd");
  EXPECT_EQ(m.lineText(3), "");
  EXPECT_EQ(m.lineEnd(2), 8u);
  EXPECT_EQ(m.lineOfOffset(3), 0u);  // the break belongs to its line
  EXPECT_EQ(m.lineOfOffset(4), 1u);
  EXPECT_EQ(m.lineOfOffset(10), 3u);

  // Loaded text is split at lone CRs and LFs as well.
  for (std::string t : {"a\rb\nc\r\nd\r", "a\r\nb\n\rc"}) {
    RichTextModel loaded;
    loaded.assign({t, {}, {}});
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < loaded.lineCount(); ++i) starts.push_back(loaded.lineStart(i));
    EXPECT_EQ(starts, referenceLineStarts(t)) << t;
  }
}

TEST(RichTextModel, StylesMoveWithTheirBytes) {
  RichTextModel m = make("abcd");
  richedit::TextStyle red;
  red.color = 0x0000FF;
  auto r = m.internStyle(red);
  EXPECT_EQ(m.internStyle(red), r);
  m.setStyle(1, 2, r);                 // a[bc]d
  m.replace(0, 1, "xyz", RichTextModel::StyleIndex{0});  // xyz[bc]d
  std::string styles;
  for (std::size_t i = 0; i < m.size(); ++i) styles += m.styleAt(i) == r ? 'R' : '.';
  EXPECT_EQ(styles, "...RR.");
  const RichTextModel::StyleIndex own[] = {r, 0};
  m.replace(5, 1, "pq", own);
  EXPECT_EQ(m.styleAt(5), r);
  EXPECT_EQ(m.styleAt(6), 0);
}

TEST(RichTextModel, FullStyleTableReusesTheSameColour) {
  RichTextModel m;
  richedit::TextStyle s;
  for (int i = 1; i < 256; ++i) {
    s.color = static_cast<richedit::ColorRef>(i);
    m.internStyle(s);
  }
  ASSERT_EQ(m.styleCount(), 256u);
  s.color = 7;
  s.bold = true;
  auto idx = m.internStyle(s);
  EXPECT_EQ(m.style(idx).color, 7u);
  EXPECT_EQ(m.styleCount(), 256u);
}

TEST(RichTextModel, MaximumLengthCutsAtCharacterBoundaries) {
  struct Case {
    std::string text, insert, expect;
    std::size_t max;
  } cases[] = {
      {"ab", "cd", "abc", 3},
      {"ab", sj("あい"), "ab" + sj("あ"), 5},  // not half of い
      {"ab", "\r\nx", "ab", 3},                // not half of a line break
      {"abc", "x", "abc", 3},
  };
  for (const Case& c : cases) {
    RichTextModel m = make(c.text);
    m.setMaxLength(c.max);
    std::size_t n = m.replace(m.size(), 0, c.insert, RichTextModel::StyleIndex{0});
    EXPECT_EQ(m.text(), c.expect);
    EXPECT_EQ(n, c.expect.size() - c.text.size());
  }
  RichTextModel m;
  m.setMaxLength(4);
  m.assign({"ab" + sj("あい"), {}, {}});
  EXPECT_EQ(m.text(), "ab" + sj("あ"));
  EXPECT_EQ(m.size(), 4u);
}

TEST(RichTextModel, Find) {
  // ア is 83 41: its trail byte is an "A" and must never match one.
  std::string text = "Abc abc" + sj("ア") + "abcd ab_c\r\nab";
  RichTextModel m = make(text);
  struct Case {
    std::string what;
    std::size_t from, to;
    FindOptions options;
    std::size_t expect;
  } cases[] = {
      {"abc", 0, RichTextModel::npos, {}, 0},
      {"abc", 0, RichTextModel::npos, {true, false}, 4},
      {"abc", 1, RichTextModel::npos, {}, 4},
      {"abc", 5, RichTextModel::npos, {}, 9},
      {"abc", 5, RichTextModel::npos, {false, true}, RichTextModel::npos},  // abcd, ab_c
      {"ab", 5, RichTextModel::npos, {false, true}, 20},
      {"abc", 0, 2, {}, RichTextModel::npos},
      {"A", 1, RichTextModel::npos, {true, false}, RichTextModel::npos},
      {"a", 5, 9, {}, RichTextModel::npos},
      {sj("ア"), 0, RichTextModel::npos, {}, 7},
      {sj("ア"), 0, RichTextModel::npos, {false, true}, 7},  // kana next to letters is a word
      {"\r", 0, RichTextModel::npos, {}, RichTextModel::npos},  // would end inside a break
      {"\r\n", 0, RichTextModel::npos, {}, 18},
      {"", 0, RichTextModel::npos, {}, RichTextModel::npos},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(richedit::findText(m, c.what, c.from, std::min(c.to, m.size()), c.options), c.expect)
        << c.what << " from " << c.from;
  }
}

TEST(RichTextModel, FindStartsOnlyOnCharacterBoundaries) {
  struct Case {
    std::string text, what;
    std::size_t from, expect;
  } cases[] = {
      {"\r\n\n", "\n\n", 0, RichTextModel::npos},  // 1 lies inside the line break
      {"\r\n\n", "\n", 0, 2},
      {"\r\n\n", "\n", 1, 2},                          // a start inside a break moves on
      {"a\r\n\r\n", "\n\r", 0, RichTextModel::npos},
      {"a\r\n\r\n", "\r\n", 2, 3},
  };
  for (const Case& c : cases) {
    RichTextModel m = make(c.text);
    EXPECT_EQ(richedit::findText(m, c.what, c.from, m.size()), c.expect) << c.from;
  }
}

TEST(RichTextModel, Words) {
  // Runs of one class are words: kanji, then hiragana, then ASCII.
  std::string t = sj("漢字かなabc") + "  " + sj("カナ") + "\r\nx";
  RichTextModel m = make(t);
  std::size_t kana = 4, ascii = 8, space = 11, kata = 13, brk = 17, x = 19;
  EXPECT_EQ(richedit::classAt(m, 0), CharClass::Kanji);
  EXPECT_EQ(richedit::classAt(m, kana), CharClass::Hiragana);
  EXPECT_EQ(richedit::classAt(m, kata), CharClass::Katakana);
  EXPECT_EQ(richedit::wordStart(m, 2), 0u);
  EXPECT_EQ(richedit::wordEnd(m, 2), kana);
  EXPECT_EQ(richedit::wordStart(m, ascii + 1), ascii);
  EXPECT_EQ(richedit::wordEnd(m, ascii + 1), space);
  struct Step {
    std::size_t from, next, prev;
  } steps[] = {
      {0, kana, 0},
      {kana, ascii, 0},
      {ascii, kata, kana},  // the spaces go with the word before
      {kata, brk, ascii},
      {brk, x, kata},
      {x, m.size(), brk},
  };
  for (const Step& s : steps) {
    EXPECT_EQ(richedit::nextWordStart(m, s.from), s.next) << s.from;
    EXPECT_EQ(richedit::prevWordStart(m, s.from), s.prev) << s.from;
  }
}

// What the model tells its listeners: each change once, after it is made, with the
// bytes that went; loading and emptying as a reset.
TEST(RichTextModel, ListenersHearEveryChangeOnce) {
  struct Recorder : richedit::TextListener {
    const RichTextModel* m = nullptr;
    std::vector<std::string> heard;
    void textReplaced(const richedit::TextChange& c) override {
      heard.push_back("replace " + std::to_string(c.pos) + " -" + std::string(c.removedText) + " +" +
                      m->text(c.pos, c.inserted) + " lines " + std::to_string(c.linesBefore) + ">" +
                      std::to_string(m->lineCount()));
    }
    void textReset() override { heard.push_back("reset " + std::string(m->text())); }
    void stylesChanged(std::size_t pos, std::size_t len) override {
      heard.push_back("styles " + std::to_string(pos) + "+" + std::to_string(len));
    }
  } r;
  RichTextModel m = make("ab\r\ncd");
  r.m = &m;
  m.addListener(&r);
  m.replace(1, 4, "X", RichTextModel::StyleIndex{0});  // a line break goes
  const RichTextModel::StyleIndex two[] = {0, 0};
  m.replace(9, 0, "\r\n", two);  // clamped to the end
  m.setMaxLength(4);
  m.replace(0, 0, "toolong", RichTextModel::StyleIndex{0});  // cut to what fits
  m.setStyle(1, 99, 0);
  m.setColor(0, 2, 0x0000FF);
  m.assign({"new", {}, {}});
  m.clear();
  m.removeListener(&r);
  m.replace(0, 0, "unheard", RichTextModel::StyleIndex{0});
  EXPECT_EQ(r.heard, (std::vector<std::string>{
                         "replace 1 -b\r\nc +X lines 2>1",
                         "replace 3 - +\r\n lines 1>2",
                         "replace 0 - + lines 2>2",
                         "styles 1+4",
                         "styles 0+2",
                         "reset new",
                         "reset ",
                     }));
  EXPECT_EQ(m.style(m.styleAt(0)).color, richedit::kAutoColor);  // the table went with clear
}

TEST(RichTextModel, SetColorKeepsEachRunsFont) {
  RichTextModel m = make("abc");
  richedit::TextStyle bold;
  bold.bold = true;
  bold.font = "IPAGothic";
  m.setStyle(1, 1, m.internStyle(bold));
  m.setColor(0, 2, 0x0000FF);
  EXPECT_EQ(m.style(m.styleAt(0)).color, 0x0000FFu);
  EXPECT_FALSE(m.style(m.styleAt(0)).bold);
  EXPECT_EQ(m.style(m.styleAt(1)).color, 0x0000FFu);
  EXPECT_TRUE(m.style(m.styleAt(1)).bold);
  EXPECT_EQ(m.style(m.styleAt(1)).font, "IPAGothic");
  EXPECT_EQ(m.style(m.styleAt(2)).color, richedit::kAutoColor);  // outside the range
}

// An empty model has no storage yet: edits of nothing must not hand memcpy or memset a
// null pointer (the sanitizer build stops on that).
TEST(RichTextModel, EditsOfNothingOnAnEmptyModel) {
  RichTextModel m;
  EXPECT_EQ(m.replace(0, 0, std::string_view{}, RichTextModel::StyleIndex{0}), 0u);
  const RichTextModel::StyleIndex* noStyles = nullptr;
  EXPECT_EQ(m.replace(0, 0, std::string_view{}, noStyles), 0u);
  m.setStyle(0, 0, 1);
  m.setColor(0, 0, 0x0000FF);
  EXPECT_TRUE(m.empty());
  EXPECT_EQ(m.lineCount(), 1u);
  EXPECT_EQ(m.replace(0, 0, "ab", RichTextModel::StyleIndex{0}), 2u);
  EXPECT_EQ(m.text(), "ab");
}
