#include "text/kanji_code.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support_files/kanji_rules.h"
#include "support_files/line_lists.h"
#include "text/kana_tables.h"

namespace {
using namespace text;
using qmtest::Lines, qmtest::linesOf, qmtest::listOf;
using qmtest::detectByRule, qmtest::relisted;
using qmtest::eucToSjisByRule, qmtest::jisToSjisByRule, qmtest::sjisToEucByRule, qmtest::sjisToJisByRule;
using namespace std::string_literals;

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

// The four conversions and their rules.
const struct Way {
  KanjiCode from, to;
  std::string (*rule)(const std::string&);
} kWays[] = {{kcEUC, kcShiftJIS, eucToSjisByRule},
             {kcJIS, kcShiftJIS, jisToSjisByRule},
             {kcShiftJIS, kcEUC, sjisToEucByRule},
             {kcShiftJIS, kcJIS, sjisToJisByRule}};

TEST(KanjiCode, DetectionAndConversionsFollowTheRulesOnAnyBytes) {
  const unsigned char palette[] = {0x41, 0x00, 0x0D, 0x0A, 0x1B, '$', '(', 'B', 0x80, 0x82,
                                   0x8E, 0x9F, 0xA0, 0xA1, 0xA4, 0xB0, 0xB6, 0xCA, 0xC5, 0xDE,
                                   0xDF, 0xE0, 0xFE, 0xFF, 0x21, 0x7E, 0x7F};
  constexpr std::size_t kPalette = sizeof palette;
  std::uint32_t seed = 777;
  auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
  int results[5] = {};
  for (int round = 0; round < 6000; ++round) {
    TLightStrings list;
    for (int line = next() % 4; line >= 0; --line) {
      std::string bytes;
      // Every other round mostly JIS X 0208 bytes, so that long runs occur; every
      // fourth round no ESC at all, which detection takes by another path.
      for (int k = next() % 40; k > 0; --k)
        bytes += static_cast<char>(round % 2 && next() % 10 ? 0x21 + (next() >> 8) % 94
                                                            : palette[(next() >> 8) % kPalette]);
      if (round % 4 == 0) std::replace(bytes.begin(), bytes.end(), '\x1b', 'e');
      else if (round % 2 && next() % 2) bytes = "\x1b$B" + bytes;
      list.Add(bytes);
    }
    const std::string text = list.GetText();
    for (const auto& way : kWays) {
      TLightStrings got = list;
      ConvertKanjiCode(got, way.from, way.to);
      ASSERT_EQ(linesOf(got), relisted(way.rule(text)))
          << "round " << round << ": " << int(way.from) << " to " << int(way.to);
    }
    const KanjiCode code = detectByRule(text);
    TLightStrings detected = list, expected = list;
    ASSERT_EQ(DetectKanjiCode(detected), code) << "round " << round;
    ConvertKanjiCode(expected, code, kcShiftJIS);
    ASSERT_EQ(linesOf(detected), linesOf(expected)) << "round " << round;
    ++results[code];
  }
  for (KanjiCode code : {kcShiftJIS, kcJIS, kcEUC, kcUndetermined})
    EXPECT_GE(results[code], 50) << "the texts should give every result, ties too: " << int(code);
}

// A text of the pieces where the wide paths could go wrong: runs of high bytes and of
// JIS X 0208 bytes, short and longer than a block, escapes and line ends at either
// parity, NULs, lone bytes. Without escapes when `escapes` is false.
std::string piecesText(std::uint32_t seed, std::size_t size, bool escapes) {
  const std::string pieces[] = {"\x1b$B", "\x1b(B", "\x1b(J", "\x1b", "$", "(", "\r\n", "\r",
                                "\n", "\0"s, "a", "<p>", "\x82\xa0", "\xa4\xa2", "\xb1",
                                "\xb6\xde", "\xca\xdf", "\x8e", "\x80", "\xe0\x40", "\xff"};
  const unsigned char high[] = {0x81, 0x9F, 0xA0, 0xA1, 0xA4, 0xB1, 0xDE, 0xDF, 0xE0, 0xFE};
  auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
  std::string t;
  while (t.size() < size) {
    const unsigned kind = (next() >> 8) % 8;
    const std::size_t run = (next() >> 8) % 70;
    if (kind == 0)
      for (std::size_t k = 0; k < run; ++k) t += static_cast<char>(high[(next() >> 8) % sizeof high]);
    else if (kind == 1)
      for (std::size_t k = 0; k < run; ++k) t += static_cast<char>(0x21 + (next() >> 8) % 94);
    else if (kind == 2)
      t += "\x1b$B" + std::string(run & ~std::size_t{1}, '\x30') + "\x1b(B";
    else
      t += pieces[(next() >> 8) % std::size(pieces)];
  }
  t.resize(size);
  if (!escapes) std::replace(t.begin(), t.end(), '\x1b', 'e');
  return t;
}

TEST(KanjiCode, DetectionByBlocksIsDetectionByBytesAtEveryOffsetAndLength) {
  // Besides the pieces: every byte of a class but one, where a block's last byte waits on
  // the next block's first.
  std::vector<std::string> texts = {piecesText(1, 200, false), piecesText(2, 200, false),
                                    piecesText(3, 200, true), std::string(150, '\xb1'),
                                    std::string(150, '\x82')};
  texts[3][64] = 'x';
  texts[4][63] = '\xb1';
  for (const std::string& text : texts)
    for (std::size_t from = 0; from <= text.size(); ++from)
      for (std::size_t length = 0; from + length <= text.size(); ++length) {
        std::string padded = text.substr(from, length) + std::string(kanji_detail::kPadding, '\0');
        const std::string_view view(padded.data(), length);
        const KanjiCode expected = kanji_detail::DetectByBytes(view);
        ASSERT_EQ(kanji_detail::DetectByBlocks(view), expected) << from << "+" << length;
        ASSERT_EQ(expected, detectByRule(std::string(view))) << from << "+" << length;
      }
}

TEST(KanjiCode, ConversionsFollowTheRulesAtEveryOffsetAndLength) {
  // Besides the pieces: ESCs inside JIS runs at odd distances, before the one that ends
  // the run and before the end of the text, and ESCs as the final byte of an escape.
  std::string oddEscapes =
      "x\x1b$B\x30\x31\x32\x1b\x1b(Bz\x1b$B\x30\x31\x32\x1b\x33\x1b(B\x1b$\x1b$B\x30\x31"
      "\x1b(\x1b$B\x32\x33\x1b(B\x1b$B\x30\x31\x32\x1b";
  while (oddEscapes.size() < 100) oddEscapes = "\x1b$B\x31" + oddEscapes;
  for (const std::string& text : {piecesText(11, 160, true), piecesText(12, 160, true),
                                  piecesText(13, 160, true), oddEscapes}) {
    for (std::size_t from = 0; from < text.size(); ++from)
      for (std::size_t length = 1; from + length <= text.size(); ++length) {
        TLightStrings list;
        list.SetText(text.substr(from, length));
        const std::string joined = list.GetText();
        for (const auto& way : kWays) {
          TLightStrings got = list;
          ConvertKanjiCode(got, way.from, way.to);
          ASSERT_EQ(linesOf(got), relisted(way.rule(joined)))
              << testing::PrintToString(text) << " " << from << "+" << length << ": "
              << int(way.from) << " to " << int(way.to);
        }
      }
  }
}

TEST(KanjiCode, SavingPartByPartWritesWhatConvertingTheWholeListWould) {
  // Lead bytes before line ends, LFs and NULs inside lines, half-width katakana with
  // their marks, and second bytes whose JIS arithmetic gives a NUL (1F, FE).
  const unsigned char palette[] = {'a', 0x00, 0x0D, 0x0A, 0x0D, 0x0A, 0x1F, 0x7F, 0x81, 0x82,
                                   0x9F, 0xB6, 0xDE, 0xDF, 0xE0, 0xFC, 0xFE, 0xA0, 0x40};
  std::uint32_t seed = 2026;
  auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
  for (int round = 0; round < 3000; ++round) {
    TLightStrings list;
    for (int line = next() % 12; line >= 0; --line) {
      std::string bytes;
      for (int k = next() % 9; k > 0; --k) bytes += static_cast<char>(palette[(next() >> 8) % sizeof palette]);
      list.Add(bytes);
    }
    for (KanjiCode to : {kcEUC, kcJIS, kcShiftJIS, kcAuto}) {
      const std::string lineEnd = to == kcShiftJIS ? "\r\n" : "\n";
      TLightStrings whole = list;
      ConvertKanjiCode(whole, kcShiftJIS, to);
      for (std::size_t pieceBytes : {std::size_t{0}, std::size_t{1}, std::size_t{3}, std::size_t{10},
                                     std::size_t{1} << 20}) {
        TLightStrings saved = list;
        std::string written;
        JoinLinesConverted(saved, to, lineEnd, [&](std::string_view piece) { written += piece; },
                           pieceBytes);
        ASSERT_EQ(written, whole.JoinLines(lineEnd))
            << "round " << round << ", to " << int(to) << ", parts of " << pieceBytes << ": "
            << testing::PrintToString(list.GetText());
        EXPECT_EQ(saved.FCount(), 0);
      }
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
  // A pair whose arithmetic gives a NUL keeps it, and the text goes on after it.
  EXPECT_EQ(converted({"x\x1b$B\x21\x82\x1b(B", "kept"}, kcJIS, kcShiftJIS),
            (Lines{"x\x81\0"s, "kept"}));
  // Shift_JIS F040, outside JIS X 0208, goes through the arithmetic unchecked.
  EXPECT_EQ(SjisToJis(0xF040), 0x7F21);
}

TEST(KanjiCode, NulBytesGoThroughEveryConversionAndBack) {
  // The same text in each code: あ NUL b / NUL / c NUL, and NULs around a JIS run.
  const Lines sjis = {kSjisAI.substr(0, 2) + "\0b"s, "\0"s, "c\0"s};
  const Lines jis = {"\x1b$B\x24\x22\x1b(B\0b"s, "\0"s, "c\0"s};
  const Lines euc = {"\xa4\xa2\0b"s, "\0"s, "c\0"s};
  const struct {
    const Lines& lines;
    KanjiCode code;
  } forms[] = {{sjis, kcShiftJIS}, {jis, kcJIS}, {euc, kcEUC}};
  for (const auto& from : forms)
    for (const auto& to : forms)
      EXPECT_EQ(converted(from.lines, from.code, to.code), to.lines)
          << KanjiCodeName(from.code) << " to " << KanjiCodeName(to.code);
  for (const auto& form : forms) {
    TLightStrings list = listOf(form.lines);
    EXPECT_EQ(DetectKanjiCode(list), form.code);
    EXPECT_EQ(linesOf(list), sjis) << KanjiCodeName(form.code);
  }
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
