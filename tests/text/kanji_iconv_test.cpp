// The character arithmetic, the whole-list conversions and the katakana tables held
// against glibc's converters.
#include <gtest/gtest.h>
#include <iconv.h>

#include <string>
#include <vector>

#include "text/kana_tables.h"
#include "text/kanji_code.h"

namespace {
using namespace text;

// Owns one iconv descriptor, opened on construction and closed on destruction. Build it in place,
// as the nested braces of Pair do, because the object closes the descriptor it holds.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
    EXPECT_NE(cd_, reinterpret_cast<iconv_t>(-1)) << from << " -> " << to;
  }
  ~Converter() { iconv_close(cd_); }
  // False when iconv refuses any part of the input.
  bool operator()(const std::string& in, std::string& out) {
    // Null buffers put the descriptor back in its initial shift state, so that an input refused
    // halfway through a JIS run can't affect the next one.
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    // Room for growth and shift sequences: a two-byte code gets 24 bytes. A full buffer would also
    // make iconv return -1 and count as a refusal.
    out.assign(in.size() * 4 + 16, '\0');
    char* src = const_cast<char*>(in.data());
    char* dst = out.data();
    size_t inLeft = in.size(), outLeft = out.size();
    if (iconv(cd_, &src, &inLeft, &dst, &outLeft) == static_cast<size_t>(-1)) return false;
    // A null input writes the closing shift sequence, which ISO-2022-JP needs when the text ends
    // inside a JIS run.
    if (iconv(cd_, nullptr, nullptr, &dst, &outLeft) == static_cast<size_t>(-1)) return false;
    out.resize(out.size() - outLeft);
    return true;
  }
  // For input that has to convert: a refusal is recorded as a test failure and the test goes on.
  std::string operator()(const std::string& in) {
    std::string out;
    EXPECT_TRUE((*this)(in, out));
    return out;
  }

 private:
  iconv_t cd_;
};

std::string bytes2(std::uint16_t code) {
  return {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
}
// Takes the high byte first, the reverse of bytes2. The unsigned casts keep bytes from 80 up from
// being sign-extended into the other half.
std::uint16_t codeOf(const std::string& two) {
  return static_cast<std::uint16_t>((static_cast<unsigned char>(two[0]) << 8) |
                                    static_cast<unsigned char>(two[1]));
}

TEST(KanjiIconv, ArithmeticMatchesIconvForEveryJisX0208Code) {
  // Decoding is one to one where encoding is not (CP932 has duplicates of row 13), so
  // the test asks: does our Shift_JIS code denote the character the JIS code denotes?
  struct Pair {
    // Both decode to UTF-8, where the characters behind two different codes can be compared.
    Converter euc, sjis;
  };
  Pair standard{{"UTF-8", "EUC-JP"}, {"UTF-8", "SHIFT_JIS"}};
  Pair microsoft{{"UTF-8", "EUC-JP-MS"}, {"UTF-8", "CP932"}};  // row 13, NEC's
  Converter iso2022("UTF-8", "ISO-2022-JP");
  int checked = 0, viaIso2022 = 0;
  for (unsigned h = 0x21; h <= 0x7E; ++h)
    for (unsigned l = 0x21; l <= 0x7E; ++l) {
      // EUC is the JIS code with the top bit of both bytes set: 2422 becomes A4A2.
      const std::uint16_t jis = static_cast<std::uint16_t>(h << 8 | l), euc = jis | 0x8080;
      // Assigned or not, the mapping is one to one on the whole square.
      ASSERT_EQ(SjisToJis(JisToSjis(jis)), jis) << std::hex << jis;
      ASSERT_EQ(SjisToEuc(EucToSjis(euc)), euc) << std::hex << euc;
      ASSERT_EQ(EucToSjis(euc), JisToSjis(jis)) << std::hex << jis;
      const std::string ours = bytes2(JisToSjis(jis));
      std::string character, oursDecoded;
      Pair* pair = &standard;
      // The standard decoders go first. A code they refuse gets a second try with the Microsoft
      // ones, but only in row 13 (2D); other refused codes are skipped after the round trips
      // above.
      if (!pair->euc(bytes2(euc), character)) {
        pair = &microsoft;
        if (h != 0x2D || !pair->euc(bytes2(euc), character)) continue;  // unassigned
      }
      ASSERT_TRUE(pair->sjis(ours, oursDecoded)) << std::hex << jis;
      EXPECT_EQ(oursDecoded, character) << std::hex << jis;
      std::string fromIso2022;
      // This decoder reads the JIS code itself, so it also checks the step from JIS to EUC above.
      if (pair == &standard && iso2022("\x1b$B" + bytes2(jis) + "\x1b(B", fromIso2022)) {
        EXPECT_EQ(fromIso2022, character) << std::hex << jis;
        ++viaIso2022;
      }
      ++checked;
    }
  // Floors on the counts, since a decoder that refused too much would otherwise skip codes quietly
  // and let the test pass.
  EXPECT_GE(checked, 6879 + 83) << "JIS X 0208 and the NEC row";
  EXPECT_GE(viaIso2022, 6879);
}

TEST(KanjiIconv, WholeListConversionsAgreeWithIconv) {
  // Every JIS X 0208 character glibc's Shift_JIS knows, forty to a line with ASCII between.
  Converter eucToSjis("SHIFT_JIS", "EUC-JP");
  std::string sjisText;
  int inLine = 0;
  for (unsigned h = 0xA1; h <= 0xFE; ++h)
    for (unsigned l = 0xA1; l <= 0xFE; ++l) {
      std::string sjis;
      if (!eucToSjis(bytes2(static_cast<std::uint16_t>(h << 8 | l)), sjis)) continue;
      sjisText += sjis;
      // Tags break the JIS runs in mid-line and line ends come after every fortieth character, so
      // runs open and close in many places.
      if (++inLine % 7 == 0) sjisText += "<a>";
      if (inLine % 40 == 0) sjisText += "\r\n";
    }
  sjisText += "\r\n";
  TLightStrings sjisList;
  sjisList.SetText(sjisText);
  // 6879 characters at forty a line would make 172 lines; far fewer means the table was not walked
  // properly.
  ASSERT_GT(sjisList.FCount(), 150);

  Converter toEuc("EUC-JP", "SHIFT_JIS"), toJis("ISO-2022-JP", "SHIFT_JIS");
  TLightStrings euc = sjisList, jis = sjisList;
  ConvertKanjiCode(euc, kcShiftJIS, kcEUC);
  ConvertKanjiCode(jis, kcShiftJIS, kcJIS);
  // GetText ends each line with CR LF, as sjisText does, so whole texts can be compared byte for
  // byte.
  EXPECT_EQ(euc.GetText(), toEuc(sjisText));
  EXPECT_EQ(jis.GetText(), toJis(sjisText));
  ConvertKanjiCode(euc, kcEUC, kcShiftJIS);
  ConvertKanjiCode(jis, kcJIS, kcShiftJIS);
  EXPECT_EQ(euc.GetText(), sjisText);
  EXPECT_EQ(jis.GetText(), sjisText);
}

TEST(KanjiIconv, KatakanaTablesHoldTheFullWidthForms) {
  Converter toSjis("CP932", "UTF-8"), toUtf8("UTF-8", "CP932");
  // Each character of these texts is three bytes in UTF-8.
  const std::string half = "｡｢｣､･ｦｧｨｩｪｫｬｭｮｯｰｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄﾅﾆﾇﾈﾉﾊﾋﾌﾍﾎﾏﾐﾑﾒﾓﾔﾕﾖﾗﾘﾙﾚﾛﾜﾝﾞﾟ";
  const std::string full = "。「」、・ヲァィゥェォャュョッーアイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤユヨラリルレロワン゛゜";
  const std::string voiced = "ガギグゲゴザジズゼゾダヂヅデド";
  const std::string voicedH = "バビブベボ";
  const std::string semi = "パピプペポ";
  auto charAt = [](const std::string& s, std::size_t i) { return s.substr(3 * i, 3); };
  for (unsigned b = kFirstHalfKana; b <= kLastHalfKana; ++b) {
    std::size_t i = b - kFirstHalfKana;
    ASSERT_EQ(toUtf8(std::string(1, static_cast<char>(b))), charAt(half, i)) << std::hex << b;
    EXPECT_EQ(bytes2(HalfKanaTable[i]), toSjis(charAt(full, i))) << std::hex << b;
    std::uint16_t v = 0, sv = 0;
    // The fifteen kana from B6 to C4 have voiced forms in the same order: B6 takes index 0 and C4
    // index 14.
    if (b >= 0xB6 && b <= 0xC4) v = codeOf(toSjis(charAt(voiced, b - 0xB6)));
    if (b >= 0xCA && b <= 0xCE) {
      v = codeOf(toSjis(charAt(voicedH, b - 0xCA)));
      sv = codeOf(toSjis(charAt(semi, b - 0xCA)));
    }
    // Kana without a marked form must hold 0 in the table; B3 is one, although it can stand before
    // a voiced mark.
    EXPECT_EQ(VoicedKanaTable[i], v) << std::hex << b;
    EXPECT_EQ(SemiVoicedKanaTable[i], sv) << std::hex << b;
  }
}

}  // namespace
