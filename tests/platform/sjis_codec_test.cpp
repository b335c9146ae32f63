#include "platform/sjis_codec.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <string>

using namespace platform;

namespace {
std::string iconvTo(const char* to, const char* from, const std::string& in) {
  iconv_t cd = iconv_open(to, from);
  std::string out(in.size() * 4 + 8, '\0');
  char* ip = const_cast<char*>(in.data());
  char* op = out.data();
  std::size_t il = in.size(), ol = out.size();
  std::size_t r = iconv(cd, &ip, &il, &op, &ol);
  iconv_close(cd);
  if (r == static_cast<std::size_t>(-1)) return "<error>";
  out.resize(out.size() - ol);
  return out;
}
}  // namespace

TEST(SjisCodec, DecodesLikeCp932ForEveryMappedPair) {
  int mapped = 0;
  for (int lead = 0x81; lead <= 0xFC; ++lead) {
    if (!isSjisLead(lead)) continue;
    for (int trail = 0x40; trail <= 0xFC; ++trail) {
      if (!isSjisTrail(trail)) continue;
      std::string pair{static_cast<char>(lead), static_cast<char>(trail)};
      std::string expected = iconvTo("UTF-8", "CP932", pair);
      if (expected == "<error>") {
        EXPECT_EQ(sjisToUtf8(pair), "\xEF\xBF\xBD") << std::hex << lead << trail;
        continue;
      }
      ++mapped;
      ASSERT_EQ(sjisToUtf8(pair), expected) << std::hex << lead << " " << trail;
      // Encoding gives back a code that CP932 decodes to the same character.
      ASSERT_EQ(iconvTo("UTF-8", "CP932", utf8ToSjis(expected)), expected);
    }
  }
  EXPECT_GT(mapped, 7000);
}

TEST(SjisCodec, EncodesTheCodesWindowsPrefers) {
  // U+2252 has two codes (0x81E0 and the NEC 0x8790); ¬ has 0x81CA and 0xEEF9.
  EXPECT_EQ(utf8ToSjis("≒"), "\x81\xE0");
  EXPECT_EQ(utf8ToSjis("￢"), "\x81\xCA");
  EXPECT_EQ(utf8ToSjis("あ漢ｱ~\\"), "\x82\xA0\x8A\xBF\xB1~\\");
}

TEST(SjisCodec, JisFormsOfCharactersTakeTheirCodes) {
  // What input methods and other programs give for characters that code page 932 decodes
  // to another variant: typing 〜 must not end in a substitute.
  struct Case {
    const char* utf8;
    std::string sjis;
  } cases[] = {
      {"〜", "\x81\x60"}, {"～", "\x81\x60"}, {"‖", "\x81\x61"}, {"−", "\x81\x7C"},
      {"¢", "\x81\x91"}, {"£", "\x81\x92"}, {"¬", "\x81\xCA"}, {"—", "\x81\x5C"},
      {"―", "\x81\x5C"}, {"¥", "\\"}, {"‾", "~"},
  };
  for (const auto& c : cases) {
    bool lossless = false;
    EXPECT_EQ(utf8ToSjis(c.utf8, &lossless), c.sjis) << c.utf8;
    EXPECT_TRUE(lossless) << c.utf8;
  }
}

TEST(SjisCodec, InvalidBytesShowAsReplacementOnePerByte) {
  struct Case {
    std::string bytes;
    std::u16string shown;
  } cases[] = {
      {"\x80", u"\uFFFD"},
      {"\xA0\xFD", u"\uFFFD\uFFFD"},
      {"\x82", u"\uFFFD"},              // lead at the end
      {"\x82\x0D\x0A", u"\uFFFD\r\n"},  // lead before CR LF keeps the line break
      {"a\x82\xA0", u"a\u3042"},
      {"\x85\x40", u"\uFFFD"},          // well-formed pair without a character
  };
  for (const auto& c : cases) EXPECT_EQ(sjisToUtf16(c.bytes), c.shown) << c.bytes;
  EXPECT_FALSE(isValidSjis("\x80"));
  EXPECT_TRUE(isValidSjis("\x82\xA0z"));
}

TEST(SjisCodec, CharactersOutsideTheRepertoireAreSubstitutedAndReported) {
  bool lossless = true;
  EXPECT_EQ(utf8ToSjis("a😀b", &lossless, "\x81\xAC"), "a\x81\xAC" "b");  // one 〓 for the pair
  EXPECT_FALSE(lossless);
  EXPECT_EQ(utf8ToSjis("한", &lossless), "?");
  EXPECT_FALSE(lossless);
  utf8ToSjis("日本語", &lossless);
  EXPECT_TRUE(lossless);
}

TEST(SjisCodec, LiteralHelperCachesTheConversion) {
  const std::string& a = sj("警告");
  EXPECT_EQ(a, "\x8C\x78\x8D\x90");
  EXPECT_EQ(&a, &sj("警告"));
}

TEST(SjisCodec, FittingPrefixKeepsCharactersAndLineBreaksWhole) {
  const std::string nA = sj("ンあ");  // 83 93 82 A0: the first trail byte could be a lead
  struct Case {
    std::string text;
    std::size_t room, expect;
  } cases[] = {
      {"abc", 5, 3},
      {"abc", 2, 2},
      {"ab\r\nc", 3, 2},   // not half of a line break
      {"ab\r\nc", 4, 4},
      {"a" + nA, 2, 1},     // not half of ン
      {"a" + nA, 4, 3},     // not half of あ
      {"a" + nA, 5, 5},
      {"\x81 b", 1, 1},     // a lead byte without its trail is one byte
      {"\r\r\n", 2, 1},    // a lone CR, then the pair
      {"", 0, 0},
      {"abc", 0, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(fittingPrefix(c.text, c.room), c.expect) << c.text << " in " << c.room;
}

TEST(SjisCodec, SameTextIgnoringCaseLeavesDoubleByteCharactersAlone) {
  const struct {
    const char* a;
    const char* b;
    bool same;
  } cases[] = {
      {"Default.KEY", "default.key", true},
      {"\x83\x41", "\x83\x61", false},  // "ア" and "ヂ": their second bytes look like A and a
      {"\x83\x41Z", "\x83\x41z", true},
      {"ab", "abc", false},
      {"", "", true},
      {"[", "{", false},
  };
  for (const auto& c : cases) EXPECT_EQ(sameTextIgnoringCase(c.a, c.b), c.same) << c.a;
}
