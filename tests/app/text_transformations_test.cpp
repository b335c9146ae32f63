#include "app/text_transformations.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/sjis_codec.h"

using app::TextTransformation;
using platform::sj;
using namespace std::string_literals;

namespace {

using K = TextTransformation;

struct Case {
  TextTransformation kind;
  std::string in, out;
};

void expectAll(const std::vector<Case>& cases) {
  for (const Case& c : cases)
    EXPECT_EQ(app::transformText(c.kind, c.in), c.out)
        << "kind " << int(c.kind) << " on \"" << platform::sjisToUtf8(c.in) << "\"";
}

TEST(TextTransformations, Tags) {
  expectAll({
      {K::RemoveTags, "a<b>c<d", "ac"},  // the open tag at the end goes to the end
      {K::RemoveTags, "x>y<z>w", "x>yw"},
      {K::RemoveTags, "<<a>b<>", "b"},
      {K::RemoveTags, "<", ""},
      {K::RemoveTags, "", ""},
      {K::KeepOnlyTags, "x<A>y\r\nz</A>", "<A>\r\n</A>"},
      {K::KeepOnlyTags, "a<b", "<b"},
      {K::KeepOnlyTags, "a\rb\nc>d", "\r\n"},
      {K::KeepOnlyTags, "<P\r\n>x\r\n<", "<P\r\n>\r\n<"},  // a break in a tag is the tag's
      {K::KeepOnlyTags, "plain", ""},
  });
}

TEST(TextTransformations, AngleBracketsAndLineBreaks) {
  expectAll({
      {K::EscapeAngleBrackets, "a<b", "a&lt;b"},
      {K::EscapeAngleBrackets, "<>&lt;>", "&lt;&gt;&lt;&gt;"},
      {K::EscapeAngleBrackets, "&", "&"},
      {K::LineBreakTags, "a\r\nb\r\n", "a<BR>\r\nb<BR>\r\n"},
      {K::LineBreakTags, "a\rb\nc\n\r", "a\rb\nc\n\r"},  // no lone break gets one
      {K::LineBreakTags, "\r\r\n\n", "\r<BR>\r\n\n"},
      {K::ParagraphTags, "a\r\nb", "a<P>\r\nb"},
      {K::ParagraphTags, "\r\n\r\n", "<P>\r\n<P>\r\n"},
  });
}

TEST(TextTransformations, CaseAndKatakana) {
  expectAll({
      {K::UpperCase, sj("aｱあb"), sj("AｱあB")},
      {K::UpperCase, "azAZ@[`{09", "AZAZ@[`{09"},
      {K::LowerCase, "AZaz@[`{", "azaz@[`{"},
      {K::FullWidthKana, sj("ｶﾞｷﾟﾊﾟ"), sj("ガキ゜パ")},
      {K::FullWidthKana, sj("ｳﾞﾎﾟﾎﾞﾄﾞﾟｰ｡｢｣､･ｦ"), sj("ウ゛ポボド゜ー。「」、・ヲ")},
      {K::FullWidthKana, sj("ﾞﾟﾞ"), sj("゛゜゛")},  // marks with nothing to merge with
      {K::FullWidthKana, sj("aｶ"), sj("aカ")},   // a kana at the very end
      {K::FullWidthKana, "\x82", "\x82"},        // a lead byte at the very end
  });
}

// Second bytes that are letters (ア 83 41, セ 83 5A, ヂ 83 61, ホ 83 7A), "|" (ポ 83 7C),
// "\" (表 95 5C), a half-width katakana (じ 82 B6) and its marks (む 82 DE, め 82 DF).
TEST(TextTransformations, DoubleByteCharactersStayWhole) {
  const std::string x = sj("アセヂホポ表じむめ");
  const std::string tagged = "<" + x + ">" + x + "\r\n";
  expectAll({
      {K::LowerCase, x, x},
      {K::UpperCase, x, x},
      {K::FullWidthKana, x, x},
      {K::RemoveTags, tagged, x + "\r\n"},
      {K::KeepOnlyTags, tagged, "<" + x + ">\r\n"},
      {K::EscapeAngleBrackets, tagged, "&lt;" + x + "&gt;" + x + "\r\n"},
      {K::ParagraphTags, tagged, "<" + x + ">" + x + "<P>\r\n"},
      {K::LineBreakTags, tagged, "<" + x + ">" + x + "<BR>\r\n"},
  });
  // A lead byte takes whatever follows it, even a byte below 40 hexadecimal.
  expectAll({{K::FullWidthKana, "\x82\x30\xb1", "\x82\x30" + sj("ア")}});
}

}  // namespace
