/*
 * Checks UTF-8 detection by a table of byte strings and the prefix scan against a plain decoder.
 * referencePrefix decodes one code point at a time and returns the offset of the first sequence
 * that breaks the rule, or the full size; ValidUtf8Prefix must give the same number for random
 * strings and their suffixes. A last loop places a multi-byte character at successive offsets in a
 * run of ASCII.
 */
#include "text/utf8.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

using text::DetectUtf8;
using text::Utf8Verdict;

// The rule written out by code points, to hold the fast scan to it.
std::size_t referencePrefix(const std::string& s) {
  std::size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    // The lead byte alone fixes the length; 0 marks a continuation byte (0x80 to 0xBF), which
    // cannot begin a character. Bytes from 0xF8 up get 4 here and are turned away by the next
    // line, as is a sequence that runs past the end.
    std::size_t length = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 0;
    if (length == 0 || length > 4 || c >= 0xF8 || i + length > s.size()) return i;
    // The shifted mask keeps the payload bits of the lead byte: for length 3 it is 0x0F, so 0xE3
    // leaves 3. For ASCII the byte is the code point.
    char32_t cp = length == 1 ? c : c & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
      unsigned char t = static_cast<unsigned char>(s[i + k]);
      if ((t & 0xC0) != 0x80) return i;
      cp = (cp << 6) | (t & 0x3F);
    }
    // Indexed by length, the smallest code point that needs that many bytes; anything below it is
    // overlong. C0 AF decodes to 0x2F, less than 0x80, and is refused.
    const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < least[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return i;
    i += length;
  }
  return i;
}

TEST(Utf8, DetectionTable) {
  // A byte order mark decides by itself, whatever follows it. Without one, the whole text must be
  // valid and hold a character beyond ASCII, so plain ASCII, empty input and JIS, whose bytes are
  // all below 0x80, are NotUtf8. The case with a NUL passes its length of 5, since a literal alone
  // would end at the NUL.
  struct Case {
    const char* what;
    std::string bytes;
    Utf8Verdict verdict;
  } cases[] = {
      {"BOM and ASCII", "\xEF\xBB\xBF<p>a</p>\r\n", Utf8Verdict::Utf8WithBom},
      {"BOM alone", "\xEF\xBB\xBF", Utf8Verdict::Utf8WithBom},
      {"BOM then bytes that are not UTF-8", "\xEF\xBB\xBF\x82\xA0", Utf8Verdict::Utf8WithBom},
      {"Japanese UTF-8", "<p>\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E</p>\n", Utf8Verdict::Utf8},
      {"one two-byte character", "caf\xC3\xA9", Utf8Verdict::Utf8},
      {"an emoji", "\xF0\x9F\x98\x80", Utf8Verdict::Utf8},
      {"ASCII only", "<html><body>plain</body></html>\r\n", Utf8Verdict::NotUtf8},
      {"empty", "", Utf8Verdict::NotUtf8},
      {"Shift_JIS 日本語", "<p>\x93\xFA\x96\x7B\x8C\xEA</p>", Utf8Verdict::NotUtf8},
      {"Shift_JIS あ", "\x82\xA0", Utf8Verdict::NotUtf8},
      {"Shift_JIS half-width ｱｲｳ", "\xB1\xB2\xB3", Utf8Verdict::NotUtf8},
      {"EUC 日本語", "<p>\xC6\xFC\xCB\xDC\xB8\xEC</p>", Utf8Verdict::NotUtf8},
      {"EUC あ", "\xA4\xA2", Utf8Verdict::NotUtf8},
      {"EUC half-width ｱ", "\x8E\xB1", Utf8Verdict::NotUtf8},
      {"JIS 日本語", "\x1B$BF|K\\8l\x1B(B", Utf8Verdict::NotUtf8},
      {"cut short at the end", "\xE6\x97\xA5\xE6\x97", Utf8Verdict::NotUtf8},
      {"a continuation byte missing", "\xE6\x97\xA5\xE6\x41\xA5", Utf8Verdict::NotUtf8},
      {"overlong slash", "\xC0\xAF", Utf8Verdict::NotUtf8},
      {"overlong three-byte", "\xE0\x80\xAF", Utf8Verdict::NotUtf8},
      {"surrogate", "\xED\xA0\x80", Utf8Verdict::NotUtf8},
      {"above U+10FFFF", "\xF4\x90\x80\x80", Utf8Verdict::NotUtf8},
      {"a stray byte after valid text", "\xE6\x97\xA5 \xFF", Utf8Verdict::NotUtf8},
      {"NUL inside valid text", std::string("\xE6\x97\xA5\0a", 5), Utf8Verdict::Utf8},
  };
  for (const Case& c : cases) EXPECT_EQ(DetectUtf8(c.bytes), c.verdict) << c.what;
}

TEST(Utf8, TheScanIsTheRuleAtEveryOffsetAndLength) {
  std::mt19937 random(20261220);
  // Bytes drawn mostly from the edges of the ranges, where the rule turns.
  const unsigned char pool[] = {0x00, 0x41, 0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF, 0xC0, 0xC1,
                                0xC2, 0xDF, 0xE0, 0xE1, 0xEC, 0xED, 0xEE, 0xEF, 0xF0, 0xF1, 0xF3,
                                0xF4, 0xF5, 0xFF};
  for (int round = 0; round < 3000; ++round) {
    std::string s;
    int length = static_cast<int>(random() % 40);
    for (int k = 0; k < length; ++k)
      s += static_cast<char>(random() % 3 == 0 ? 'a' : pool[random() % sizeof pool]);
    // Suffixes often begin in the middle of a sequence, and the last one, at from == s.size(), is
    // empty.
    for (std::size_t from = 0; from <= s.size(); ++from) {
      std::string part = s.substr(from);
      ASSERT_EQ(text::ValidUtf8Prefix(part), referencePrefix(part)) << round << ' ' << from;
    }
  }
  // Long ASCII runs go eight at a time: a multi-byte sequence at every position of a word.
  for (std::size_t at = 0; at < 24; ++at) {
    std::string s(24, 'x');
    s.insert(at, "\xE3\x81\x82");
    EXPECT_EQ(text::ValidUtf8Prefix(s), s.size());
    // Breaking the second byte must move the result back to the start of that character, not to
    // the start of the eight-byte word around it.
    s[at + 1] = 'y';
    EXPECT_EQ(text::ValidUtf8Prefix(s), at);
  }
}

}  // namespace
