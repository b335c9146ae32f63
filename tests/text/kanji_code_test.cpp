#include "text/kanji_code.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/kana_tables.h"

namespace {
using namespace text;
using Lines = std::vector<std::string>;
using namespace std::string_literals;

Lines linesOf(const TLightStrings& list) {
  Lines out;
  for (int i = 0; i < list.FCount(); ++i) out.push_back(list.Get(i));
  return out;
}

TLightStrings listOf(const Lines& lines) {
  TLightStrings list;
  for (const auto& l : lines) list.Add(l);
  return list;
}

Lines converted(const Lines& lines, KanjiCode from, KanjiCode to) {
  TLightStrings list = listOf(lines);
  ConvertKanjiCode(list, from, to);
  return linesOf(list);
}

const std::string kSjisAI = "\x82\xa0\x82\xa2";            // あい
const std::string kEucAI = "\xa4\xa2\xa4\xa4";             // あい
const std::string kJisAI = "\x1b$B\x24\x22\x24\x24\x1b(B";  // あい

TEST(KanjiCode, ClassifyBytePair) {
  struct Case {
    unsigned char first, second;
    bool escape;
    int cls;
  } cases[] = {
      {0x1B, 0x24, true, 2},  {0x41, 0xA0, false, 0}, {0x7F, 0xFF, false, 0},
      {0x80, 0x00, false, 1}, {0x9F, 0x40, false, 1}, {0xE0, 0x40, false, 1},
      {0xFF, 0xFF, false, 1}, {0xA0, 0xA0, false, 3}, {0xDF, 0xFE, false, 3},
      {0xB1, 0x9F, false, 0}, {0xB1, 0x0D, false, 0}, {0xA4, 0xA2, false, 3},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ClassifyBytePair(c.first, c.second, c.escape), c.cls)
        << std::hex << int(c.first) << " " << int(c.second);
}

TEST(KanjiCode, DetectionCountsAndLeavesTheListInShiftJis) {
  struct Case {
    Lines lines;
    KanjiCode code;
    Lines sjis;
  } cases[] = {
      {{"plain ASCII", "<p>"}, kcUndetermined, {"plain ASCII", "<p>"}},
      {{kSjisAI}, kcShiftJIS, {kSjisAI}},
      {{kEucAI}, kcEUC, {kSjisAI}},
      {{kJisAI}, kcJIS, {kSjisAI}},
      {{"\xb1\xb2"}, kcEUC, {"\x89\x51"}},  // ｱｲ taken for the EUC pair B1 B2
      {{"\xb1"}, kcUndetermined, {"\xb1"}},          // one katakana before CR is class 0
      {{"\x82\xa0\xa4\xa2"}, kcUndetermined, {"\x82\xa0\xa4\xa2"}},  // 2 against 2
      {{}, kcUndetermined, {}},
      // An empty run is not seen as closed: both the count and the conversion go on
      // two bytes at a time to the end, taking the line end with them.
      {{"\x1b$B\x1b(B", "xx"}, kcJIS, {"\xbe\x47\x91\x8b\xb5\xf6\xec\x8b"}},
  };
  for (const auto& c : cases) {
    TLightStrings list = listOf(c.lines);
    EXPECT_EQ(DetectKanjiCode(list), c.code) << testing::PrintToString(c.lines);
    EXPECT_EQ(linesOf(list), c.sjis) << testing::PrintToString(c.lines);
  }
}

TEST(KanjiCode, DetectionGivesTheSameWithAndWithoutEscapesInTheText) {
  // Texts without ESC take a table-driven path, texts with one the plain scan. A lone
  // ESC line counts for nothing, so both must agree; near ties make them show it.
  const unsigned char palette[] = {0x41, 0x00, 0x7F, 0x80, 0x82, 0x9F, 0xA0,
                                   0xA4, 0xB1, 0xDF, 0xE0, 0xEA, 0xFF, 0x40};
  std::uint32_t seed = 12345;
  auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
  int decided = 0;
  for (int round = 0; round < 20000; ++round) {
    TLightStrings plain;
    for (int line = next() % 3; line >= 0; --line) {
      std::string bytes;
      for (int k = next() % 23; k > 0; --k) bytes += static_cast<char>(palette[(next() >> 8) % 14]);
      plain.Add(bytes);
    }
    TLightStrings escaped = plain;
    escaped.Add("\x1b");
    KanjiCode a = DetectKanjiCode(plain), b = DetectKanjiCode(escaped);
    ASSERT_EQ(a, b) << "round " << round;
    if (a != kcUndetermined) ++decided;
  }
  EXPECT_GT(decided, 5000);
  EXPECT_LT(decided, 19000) << "the texts should also give ties";
}

// The conversions to Shift_JIS as the rules state them, one byte at a time over the
// joined text, for holding the word-at-a-time and in-place versions to them.
std::string put(std::uint16_t code) { return {char(code >> 8), char(code & 0xFF)}; }
std::string eucToSjisByRule(const std::string& t) {
  std::string out;
  auto at = [&](std::size_t i) { return i < t.size() ? static_cast<unsigned char>(t[i]) : 0; };
  for (std::size_t i = 0; i < t.size();) {
    if (at(i) < 0x80) {
      out += t[i++];
    } else {
      out += put(EucToSjis(std::uint16_t(at(i) << 8 | at(i + 1))));
      i += 2;
    }
  }
  return out;
}
std::string jisToSjisByRule(const std::string& t) {
  std::string out;
  auto at = [&](std::size_t i) { return i < t.size() ? static_cast<unsigned char>(t[i]) : 0; };
  for (std::size_t i = 0; i < t.size();) {
    if (at(i) == 0x1B && at(i + 1) == '$') {
      i += 3;
      for (;;) {
        out += put(JisToSjis(std::uint16_t(at(i) << 8 | at(i + 1))));
        i += 2;
        if (at(i) == 0x1B && at(i + 1) == '(') {
          i += 3;
          break;
        }
        if (i + 1 >= t.size()) break;
      }
    } else {
      out += t[i++];
    }
  }
  return out;
}

TEST(KanjiCode, ConversionsToShiftJisFollowTheRulesOnAnyBytes) {
  const unsigned char palette[] = {0x41, 0x00, 0x0D, 0x0A, 0x1B, '$', '(', 'B', 0x80,
                                   0x8E, 0x9F, 0xA1, 0xB0, 0xDF, 0xE0, 0xFE, 0xFF, 0x21};
  std::uint32_t seed = 777;
  auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
  for (int round = 0; round < 5000; ++round) {
    TLightStrings list;
    for (int line = next() % 4; line >= 0; --line) {
      std::string bytes;
      // Every other round mostly JIS X 0208 bytes, so that long runs occur.
      for (int k = next() % 40; k > 0; --k)
        bytes += static_cast<char>(round % 2 && next() % 10 ? 0x21 + (next() >> 8) % 94
                                                            : palette[(next() >> 8) % 18]);
      if (round % 2 && next() % 2) bytes = "\x1b$B" + bytes;
      list.Add(bytes);
    }
    for (KanjiCode from : {kcEUC, kcJIS}) {
      TLightStrings expected;
      std::string want = (from == kcEUC ? eucToSjisByRule : jisToSjisByRule)(list.GetText());
      if (!want.empty()) expected.SetText(want);
      TLightStrings got = list;
      ConvertKanjiCode(got, from, kcShiftJIS);
      ASSERT_EQ(linesOf(got), linesOf(expected)) << "round " << round << " from " << int(from);
    }
  }
}

TEST(KanjiCode, HalfWidthKatakanaBecomeFullWidthWithTheirMarks) {
  struct Case {
    std::string sjis, euc, jis;
  } cases[] = {
      {"\xb6\xde", "\xa5\xac", "\x1b$B\x25\x2c\x1b(B"},                  // ｶﾞ: ガ
      {"\xca\xdf", "\xa5\xd1", "\x1b$B\x25\x51\x1b(B"},                  // ﾊﾟ: パ
      {"\xb3\xde", "\xa5\xa6\xa1\xab", "\x1b$B\x25\x26\x21\x2b\x1b(B"},  // ｳﾞ: ウ゛
      {"\xc5\xde", "\xa5\xca\xa1\xab", "\x1b$B\x25\x4a\x21\x2b\x1b(B"},  // ﾅﾞ: ナ゛
      {"\xb6\xdf", "\xa5\xab\xa1\xac", "\x1b$B\x25\x2b\x21\x2c\x1b(B"},  // ｶﾟ: カ゜
      {"a\xb1" "b\xde", "a\xa5\xa2" "b\xa1\xab", "a\x1b$B\x25\x22\x1b(Bb\x1b$B\x21\x2b\x1b(B"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(converted({c.sjis}, kcShiftJIS, kcEUC), Lines{c.euc}) << testing::PrintToString(c.sjis);
    EXPECT_EQ(converted({c.sjis}, kcShiftJIS, kcJIS), Lines{c.jis}) << testing::PrintToString(c.sjis);
  }
  EXPECT_EQ(FullWidthKana(0xCA, 0xDE).code, 0x836F);  // ﾊﾞ: バ
  EXPECT_EQ(FullWidthKana(0xCA, 0xDE).length, 2);
  EXPECT_EQ(FullWidthKana(0xC5, 0xDF).length, 1);
}

TEST(KanjiCode, RoundTripsBetweenAllThreeCodes) {
  EXPECT_EQ(converted({"\x82\xa0"}, kcShiftJIS, kcJIS), Lines{"\x1b$B\x24\x22\x1b(B"});
  const Lines sjis = {"<a href=\"x\">\x82\xa0\x83\x41\x88\x9f</a>", "", "\x82\xa0", "tail"};
  const std::pair<KanjiCode, KanjiCode> ways[] = {{kcJIS, kcEUC}, {kcEUC, kcJIS}};
  for (auto [first, second] : ways) {
    Lines a = converted(sjis, kcShiftJIS, first);
    Lines b = converted(a, first, second);
    EXPECT_EQ(b, converted(sjis, kcShiftJIS, second));
    EXPECT_EQ(converted(b, second, kcShiftJIS), sjis);
  }
}

TEST(KanjiCode, AnUnclosedJisRunSwallowsTheLineEnd) {
  // ESC $ B 24 22 CR LF b CR LF: after あ the run takes CR LF and "b" CR as characters;
  // the last LF, at an odd distance, is copied and ends the only line.
  EXPECT_EQ(converted({"\x1b$B\x24\x22", "b"}, kcJIS, kcShiftJIS), Lines{"\x82\xa0\xb7\x29\xe1\x8b"});
  // Escapes other than ESC $ pass through unchanged.
  EXPECT_EQ(converted({"\x1b(Jx\x1b(B"}, kcJIS, kcShiftJIS), Lines{"\x1b(Jx\x1b(B"});
}

TEST(KanjiCode, MalformedBytesPairUpWithWhateverFollows) {
  // A lone lead byte takes the CR; the LF still ends the line.
  Lines euc = converted({"\x82", "b"}, kcShiftJIS, kcEUC);
  ASSERT_EQ(euc.size(), 2u);
  EXPECT_EQ(euc[0], "\xa4\x8f");
  EXPECT_EQ(euc[1], "b");
  // A pair whose arithmetic gives a NUL ends the text there, as SetText does.
  EXPECT_EQ(converted({"x\x1b$B\x21\x82\x1b(B", "lost"}, kcJIS, kcShiftJIS), Lines{"x\x81"});
  // Shift_JIS F040, outside JIS X 0208, goes through the arithmetic unchecked.
  EXPECT_EQ(SjisToJis(0xF040), 0x7F21);
}

TEST(KanjiCode, PairsThatAreNoConversionLeaveTheListUntouched) {
  // A line holding a CR would be split by a pass through SetText.
  const Lines lines = {"x\ry", "\x82\xa0\xa4\xa2"};
  for (int from = 0; from <= 4; ++from)
    for (int to = 0; to <= 4; ++to) {
      bool real = from >= 1 && from <= 3 && to >= 1 && to <= 3 && from != to;
      if (real) continue;
      EXPECT_EQ(converted(lines, KanjiCode(from), KanjiCode(to)), lines) << from << "->" << to;
    }
  EXPECT_EQ(converted(lines, kcShiftJIS, kcEUC).size(), 3u) << "a real conversion re-splits";
}

TEST(KanjiCode, EmptyListsStayAsTheyAre) {
  for (auto [from, to] : {std::pair{kcShiftJIS, kcJIS}, {kcJIS, kcEUC}, {kcEUC, kcShiftJIS}}) {
    EXPECT_EQ(converted({}, from, to), Lines{});
    EXPECT_EQ(converted({""}, from, to), Lines{""});
  }
}

TEST(KanjiCode, Names) {
  EXPECT_STREQ(KanjiCodeName(kcShiftJIS), "ShiftJIS");
  EXPECT_STREQ(KanjiCodeName(kcJIS), "JIS");
  EXPECT_STREQ(KanjiCodeName(kcEUC), "EUC");
  EXPECT_STREQ(KanjiCodeName(kcUndetermined), "Undetermined");
}

}  // namespace
