#include "tags/bar_encoding.h"

#include <gtest/gtest.h>

#include "platform/sjis_codec.h"

using platform::sj;
using tags::BarsToLineBreaks, tags::LineBreaksToBars;

TEST(BarEncoding, BarsBecomeLineBreaks) {
  struct Case {
    const char* text;
    const char* lines;
  } cases[] = {
      {"a|b", "a\r\nb"},
      {"|x|", "x"},
      {"<UL>|<LI>|</UL>", "<UL>\r\n<LI>\r\n</UL>"},
      {"a||b", "a\r\n\r\nb"},
      {" \t a | b \x01", "a \r\n b"},
      {"ポ", "ポ"},  // 83 7C
      {"ポ|ポ|", "ポ\r\nポ"},
      {"表|", "表"},  // 95 5C
      {"", ""},
      {"|||", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(BarsToLineBreaks(sj(c.text)), sj(c.lines)) << c.text;
}

TEST(BarEncoding, LineBreaksBecomeBars) {
  struct Case {
    const char* lines;
    const char* text;
  } cases[] = {
      {"x\r\n", "x|"},  // a line break at the end stays as a bar
      {"a\r\nb", "a|b"},
      {"\r\n\r\na\r\n\r\n", "||a||"},
      {"  a\r\nb \t", "a|b"},
      {"a\nb\rc", "a\nb\rc"},  // only CR LF is a line break
      {"ポ\r\nポ", "ポ|ポ"},
      {"ポ", "ポ"},
      {" \x1f", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(LineBreaksToBars(sj(c.lines)), sj(c.text)) << c.lines;
}

TEST(BarEncoding, SecondByteOfACharacterIsNeverABar) {
  // Every double-byte character whose second byte is 7C passes both ways unchanged.
  for (int lead = 0x81; lead <= 0xFC; ++lead) {
    if (!platform::isSjisLead(static_cast<unsigned char>(lead))) continue;
    std::string text = {'a', static_cast<char>(lead), '|', 'b'};
    EXPECT_EQ(BarsToLineBreaks(text), text) << std::hex << lead;
    EXPECT_EQ(LineBreaksToBars(text), text) << std::hex << lead;
  }
}
