/*
 * Feeds RTF strings to readRtf and compares what lands in a RichTextModel: the Shift_JIS text, the
 * style of single bytes, the line count and the truncated flag. The read helper returns the text
 * and leaves the model with the caller, so that styles can be looked up afterwards by byte offset.
 * Tests about the length limit set it on the model first and call readRtf directly, because read
 * drops the result that carries the flag.
 */
#include "richedit/rtf_reader.h"

#include <gtest/gtest.h>

#include "platform/sjis_codec.h"
#include "richedit/rich_text_model.h"

using richedit::RichTextModel;
using platform::sj;

namespace {

// The header our colouring writes, with its font and colour tables.
const std::string kHeader =
    "{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl{\\f0\\fnil MS Sans Serif;}{\\f1\\fnil\\fcharset2 "
    "Symbol;}{\\f2\\fnil\\fprq2\\fcharset128 System;}{\\f3\\fnil\\fcharset128 "
    "\\'82l\\'82r \\'83S\\'83V\\'83b\\'83N;}}\r\n"
    "{\\colortbl\\red0\\green0\\blue0;\\red0\\green0\\blue255;\\red128\\green0\\blue128;"
    "\\red255\\green0\\blue0;\\red0\\green128\\blue0;}\r\n"
    "\\deflang1041{\\info{\\horzdoc }{\\*\\fchars !%),.:\\'3b?]\\}\\'a1\\'81\\'41}"
    "{\\*\\lchars $([\\{\\'a2\\'81\\'65}}\r\n"
    "\\pard\\plain\\f3\\fs22 ";
// There is no space at the end, so what follows decides how the number ends: in "\fs22>" the ">"
// is already text, while in "\fs22\cf1 A" the space after \cf1 is only a delimiter and vanishes.
const std::string kPrefix = "\\plain\\f3\\fs22";

std::string read(std::string_view rtf, RichTextModel& m) {
  richedit::readRtf(rtf, m);
  return std::string(m.text());
}

// One letter per byte: the colour-table entry of its colour (k for black, a for auto).
std::string colours(const RichTextModel& m) {
  std::string out;
  for (std::size_t i = 0; i < m.size(); ++i) {
    // Red sits in the low byte of a ColorRef, so the table's \red0\green0\blue255 is looked up as
    // 0xFF0000 and gives '1', its \cf number.
    richedit::ColorRef c = m.style(m.styleAt(i)).color;
    switch (c) {
      case 0x000000: out += 'k'; break;
      case 0xFF0000: out += '1'; break;
      case 0x800080: out += '2'; break;
      case 0x0000FF: out += '3'; break;
      case 0x008000: out += '4'; break;
      case richedit::kAutoColor: out += 'a'; break;
      // An unexpected colour still yields a letter, so the later positions in the string stay
      // aligned with the bytes.
      default: out += '?';
    }
  }
  return out;
}

}  // namespace

TEST(RtfReader, ReadsOurColouredDocument) {
  // <A HREF=x>&amp; on two lines, then あ and a trail byte that is a backslash (ソ).
  std::string body = "<" + kPrefix + "\\cf1 A " + kPrefix + "\\cf2 " + kPrefix + "\\cf2 HREF=" +
                     kPrefix + "\\cf3 x" + kPrefix + ">" + kPrefix + "\\cf3 &amp;" + kPrefix +
                     " \r\n\\par \\'82\\'a0\\'83\\\\\r\n\\par }";
  RichTextModel m;
  // The trail of ソ arrives as an escaped backslash after a hex lead, so both escapes must join
  // into 83 5C.
  EXPECT_EQ(read(kHeader + body, m), "<A HREF=x>&amp;\r\n" + sj("あソ"));
  // The final six k's are CR, LF and the two bytes each of あ and ソ.
  EXPECT_EQ(colours(m), "k11222223k33333kkkkkk");
  const richedit::TextStyle& s = m.style(m.styleAt(0));
  EXPECT_EQ(s.font, sj("ＭＳ ゴシック"));
  EXPECT_EQ(s.halfPoints, 22);
  EXPECT_FALSE(s.bold);
}

TEST(RtfReader, Text) {
  struct Case {
    std::string rtf, text;
  } cases[] = {
      {"{\\rtf1 a\\par b\\par }", "a\r\nb"},            // the last mark adds no line
      {"{\\rtf1 a\\par \\par }", "a\r\n"},
      {"{\\rtf1 \\par }", ""},
      {"{\\rtf1 a\r\n\\par\r\n}", "a"},                  // source line breaks are nothing
      {"{\\rtf1 a\\line b}", "a\r\nb"},
      {"{\\rtf1 a\\tab b}", "a\tb"},
      {"{\\rtf1 \\{\\}\\\\}", "{}\\"},
      {"{\\rtf1 \\'82\\'A0x}", sj("あ") + "x"},
      {"{\\rtf1 \\'82l\\'82r}", sj("ＭＳ")},             // a trail written as a letter
      {"{\\rtf1 a\\foo12 b\\bar-3 c\\zz}", "abc"},        // unknown words skipped
      {"{\\rtf1 a{\\*\\unknown x{y}z}b}", "ab"},          // ignorable groups skipped
      {"{\\rtf1 {\\info{\\title T}}{\\stylesheet{\\s0 Normal;}}a}", "a"},
      {"{\\rtf1 \\u12354?x}", sj("あ") + "x"},            // fallback skipped
      {"{\\rtf1\\uc2 \\u12354\\'82\\'a0x}", sj("あ") + "x"},
      {"{\\rtf1 \\uc0\\u12354 x}", sj("あ") + "x"},
      {"{\\rtf1 \\u9731?x}", "?x"},                       // no Shift_JIS form: the fallback
      {"{\\rtf1 \\u-3?}", "?"},
      {"{\\rtf1 a\\bin3 {}\\b}", "ab"},
      {"{\\rtf1 \\ldblquote a\\rdblquote\\~\\emdash}", sj("“a” ―")},
      {"{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0\\fswiss Arial;}}\\f0 \\'93q\\'94}", sj("“q”")},
      {"{\\rtf1\\ansi\\ansicpg932{\\fonttbl{\\f0\\fswiss Arial;}}\\f0 \\'93\\'fa}", sj("日")},
      {"{\\rtf1 a\fb\x01\x1f\x1b[0m}", "a\fb\x01\x1f\x1b[0m"},   // raw control bytes are text
      {"{\\rtf1 \\'0c\\'09}", "\f\t"},
      {"{\\rtf1 unterminated", "unterminated"},
      {"plain text, no RTF", "plain text, no RTF"},
  };
  for (const Case& c : cases) {
    RichTextModel m;
    EXPECT_EQ(read(c.rtf, m), c.text) << c.rtf;
  }
}

TEST(RtfReader, CharacterFormatting) {
  RichTextModel m;
  read("{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset128 \\'82l\\'82r;}}"
       "{\\colortbl;\\red255\\green0\\blue0;}"
       "a{\\b\\i\\f1\\fs40\\cf1 b}c\\b d\\b0 e\\cf7 f\\plain g}",
       m);
  // Stops here on a mismatch, since the offsets below stand for the letters a to g.
  ASSERT_EQ(m.text(), "abcdefg");
  auto st = [&](std::size_t i) { return m.style(m.styleAt(i)); };
  EXPECT_EQ(st(0).color, richedit::kAutoColor);  // an empty first entry is automatic
  EXPECT_EQ(st(0).font, "Arial");
  // No \fs was read, so this is the default size of 12 points.
  EXPECT_EQ(st(0).halfPoints, 24);
  EXPECT_TRUE(st(1).bold && st(1).italic);
  EXPECT_EQ(st(1).font, sj("ＭＳ"));
  EXPECT_EQ(st(1).halfPoints, 40);
  EXPECT_EQ(st(1).color, 0x0000FFu);
  EXPECT_FALSE(st(2).bold);  // the group ended
  EXPECT_TRUE(st(3).bold);
  EXPECT_FALSE(st(4).bold);
  EXPECT_EQ(st(5).color, richedit::kAutoColor);  // no such entry
  EXPECT_EQ(st(6), st(0));                       // \plain
}

TEST(RtfReader, ReplacesContentAndKeepsTheMaximumLength) {
  RichTextModel m;
  m.setMaxLength(3);
  m.replace(0, 0, "old", RichTextModel::StyleIndex{0});
  // The old text already fills the limit of 3 but is replaced, so it takes no room: "ab" fits, and
  // あ would need a fourth byte.
  richedit::RtfReadResult r = richedit::readRtf("{\\rtf1 ab\\'82\\'a0}", m);
  EXPECT_TRUE(r.truncated);
  EXPECT_EQ(m.text(), "ab");  // not half of あ
  r = richedit::readRtf("{\\rtf1 x\\par y}", m);
  EXPECT_TRUE(r.truncated);
  // x and the CR LF pair use up the 3 bytes, so y is cut.
  EXPECT_EQ(m.text(), "x\r\n");
  EXPECT_EQ(m.lineCount(), 2u);
  // The flag describes one read only; the earlier truncations leave no trace.
  EXPECT_FALSE(richedit::readRtf("{\\rtf1 ab}", m).truncated);
}

TEST(RtfReader, ForeignTextLongerThanItsRtfComesWhole) {
  // Under a code page other than 932 each Latin-1 byte becomes a double-byte character.
  const std::string plusMinus = sj("±");
  // The expected lengths below count two bytes for each ±.
  ASSERT_EQ(plusMinus.size(), 2u);
  std::string thirteen;
  for (int i = 0; i < 13; ++i) thirteen += plusMinus;
  struct Case {
    std::string rtf;
    std::size_t maxLength;
    std::string text;
    bool truncated;
  } cases[] = {
      {"{\\rtf\\ansicpg" + std::string(13, '\xB1'), RichTextModel::kDefaultMaxLength, thirteen,
       false},
      {"{\\rtf1\\ansicpg1252 \xB1\xB1}", 4, plusMinus + plusMinus, false},
      {"{\\rtf1\\ansicpg1252 \xB1\xB1\xB1}", 5, plusMinus + plusMinus, true},  // never half
      {"{\\rtf1\\ansicpg1252 a\\'b1}", 2, "a", true},
  };
  for (const Case& c : cases) {
    RichTextModel m;
    // With a limit of 5, two characters take 4 bytes and a third would end at 6, so one byte stays
    // unused.
    m.setMaxLength(c.maxLength);
    richedit::RtfReadResult r = richedit::readRtf(c.rtf, m);
    EXPECT_EQ(m.text(), c.text) << c.rtf;
    EXPECT_EQ(r.truncated, c.truncated) << c.rtf;
  }
}
