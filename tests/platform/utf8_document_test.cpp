/*
 * Checks that a UTF-8 file converted to Shift_JIS for editing can be written back byte for byte,
 * or is refused with Utf8NotEditable. Utf8FileToSjis returns the text and fills a Utf8Form with
 * what the text cannot carry, such as the byte order mark and which wave dash was used.
 * SjisToUtf8Text needs that same form to restore the file.
 */
#include "platform/utf8_document.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/sjis_codec.h"

namespace {

using platform::sj;
using platform::SjisToUtf8Text;
using platform::Utf8FileToSjis;
using platform::Utf8Form;
using platform::Utf8NotEditable;

// Encodes one character up to U+FFFF in one to three bytes; U+3042 becomes E3 81 82. Larger values
// would need a fourth byte, which is not built here.
std::string utf8Of(char32_t u) {
  std::string s;
  if (u < 0x80) {
    s += static_cast<char>(u);
  } else if (u < 0x800) {
    s += static_cast<char>(0xC0 | (u >> 6));
    s += static_cast<char>(0x80 | (u & 0x3F));
  } else {
    s += static_cast<char>(0xE0 | (u >> 12));
    s += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (u & 0x3F));
  }
  return s;
}

TEST(Utf8Document, EveryCharacterTakenInComesBackAsItWas) {
  int takenIn = 0;
  for (char32_t u = 1; u <= 0xFFFF; ++u) {
    // Surrogates are halves of UTF-16 pairs and have no UTF-8 encoding of their own.
    if (u >= 0xD800 && u <= 0xDFFF) continue;
    std::string file = "<" + utf8Of(u) + ">\n";
    Utf8Form form;
    std::string sjis;
    try {
      sjis = Utf8FileToSjis(file, form);
    } catch (const Utf8NotEditable&) {
      // A refusal is right only where code page 932 has no code, or for the yen sign and the
      // overline. Those two would be encoded as backslash and tilde and could not be told from
      // them on the way back.
      EXPECT_EQ(platform::sjisCodeOf(static_cast<char16_t>(u)) == 0 || u == 0xA5 || u == 0x203E,
                true)
          << std::hex << static_cast<unsigned>(u);
      continue;
    }
    ++takenIn;
    ASSERT_TRUE(platform::isValidSjis(sjis)) << std::hex << static_cast<unsigned>(u);
    ASSERT_EQ(SjisToUtf8Text(sjis, form), file) << std::hex << static_cast<unsigned>(u);
  }
  EXPECT_GT(takenIn, 7000);  // the whole repertoire of code page 932, not a few
}

// Both wave dashes become 81 60, so the last field of the form tells them apart: 1 for U+301C, 0
// for U+FF5E. Line ends stay in the text as they are, even where LF and CR LF are mixed.
TEST(Utf8Document, TheFormOfTheFile) {
  struct Case {
    const char* what;
    std::string file;
    Utf8Form form;
    std::string sjis;
  } cases[] = {
      {"BOM and CR LF", "\xEF\xBB\xBF" "a\r\n" + utf8Of(0x65E5) + "\r\n", {true, false, 0},
       "a\r\n" + sj("日") + "\r\n"},
      {"LF", utf8Of(0x3042) + "\nb\r\n", {false, true, 0}, sj("あ") + "\nb\r\n"},
      {"no line end", utf8Of(0x3042), {false, false, 0}, sj("あ")},
      {"the JIS wave dash", "1" + utf8Of(0x301C) + "2\n", {false, true, 1},
       "1\x81\x60" "2\n"},
      {"the full-width tilde", "1" + utf8Of(0xFF5E) + "2\n", {false, true, 0}, "1\x81\x60" "2\n"},
      {"NUL kept", std::string("a\0", 2) + utf8Of(0x3042), {false, false, 0},
       std::string("a\0", 2) + sj("あ")},
  };
  for (const Case& c : cases) {
    Utf8Form form;
    EXPECT_EQ(Utf8FileToSjis(c.file, form), c.sjis) << c.what;
    EXPECT_EQ(form, c.form) << c.what;
    // SjisToUtf8Text returns the text without the byte order mark even when the form has one, so
    // its three bytes are cut from the expected file.
    std::string body = c.file.substr(c.form.bom ? 3 : 0);
    EXPECT_EQ(SjisToUtf8Text(c.sjis, form), body) << c.what;
  }
}

// Lines count from 1, and a byte order mark does not shift them. The message names the character,
// or the byte in hex where it is no UTF-8. With both wave dashes in one file the form could
// restore only one, so the line where the second spelling appears is reported.
TEST(Utf8Document, WhatWouldBeLostIsRefusedWithItsLine) {
  struct Case {
    const char* what;
    std::string file;
    std::size_t line;
    const char* named;
  } cases[] = {
      {"an emoji", "<p>\r\n<p>\xF0\x9F\x98\x80</p>\r\n", 2, "U+1F600"},
      {"a character of another script", "\n\n" + utf8Of(0x0915), 3, "U+0915"},
      {"the yen sign, which would become a backslash", utf8Of(0xA5) + "100", 1, "U+00A5"},
      {"both spellings of the wave dash", utf8Of(0x301C) + "\n" + utf8Of(0xFF5E), 2, "U+301C"},
      {"a byte that is no UTF-8 after a BOM", "\xEF\xBB\xBF" "ok\n\x82\xA0", 2, "82"},
  };
  for (const Case& c : cases) {
    Utf8Form form;
    try {
      Utf8FileToSjis(c.file, form);
      ADD_FAILURE() << c.what << " taken in";
    } catch (const Utf8NotEditable& e) {
      EXPECT_EQ(e.line(), c.line) << c.what;
      EXPECT_NE(std::string(e.what()).find(c.named), std::string::npos) << c.what << e.what();
    }
  }
}

TEST(Utf8Document, AByteThatIsNoCharacterIsNotWritten) {
  EXPECT_THROW(SjisToUtf8Text("ok\r\n\x80", Utf8Form{}), Utf8NotEditable);
  // With a default form 81 60 is written as U+FF5E, the full-width tilde.
  EXPECT_EQ(SjisToUtf8Text(sj("ｱ") + "\x81\x60", Utf8Form{}), utf8Of(0xFF71) + utf8Of(0xFF5E));
}

}  // namespace
