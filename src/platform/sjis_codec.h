#pragma once
// Shift_JIS (code page 932 repertoire) <-> UTF-16 / UTF-8, Qt-free.
//
// Decoding never fails: a byte that does not start a valid character becomes one
// U+FFFD; a lead byte followed by a byte in the trail range is one character (U+FFFD
// when the pair has no mapping). The program's text itself is never re-encoded, so
// such bytes survive untouched; only their display shows the replacement.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace platform {

inline bool isSjisLead(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }
inline bool isSjisTrail(unsigned char c) { return c >= 0x40 && c <= 0xFC && c != 0x7F; }

// Number of bytes (1 or 2) of the character that starts at s[i].
inline std::size_t sjisCharLength(std::string_view s, std::size_t i) {
  return (isSjisLead(static_cast<unsigned char>(s[i])) && i + 1 < s.size() &&
          isSjisTrail(static_cast<unsigned char>(s[i + 1])))
             ? 2
             : 1;
}

// The longest start of s within room bytes that ends on a character boundary: a
// double-byte character and a CR LF stay whole.
std::size_t fittingPrefix(std::string_view s, std::size_t room);

// One decoded character: its UTF-16 code unit (the repertoire lies in the BMP) and the
// number of bytes it took.
struct SjisChar {
  char16_t unit;
  std::uint8_t bytes;
  bool valid;  // false for a byte or pair shown as U+FFFD
};
SjisChar decodeSjisChar(std::string_view s, std::size_t i);

std::u16string sjisToUtf16(std::string_view sjis);

// Builds the conversion tables, which the first conversion otherwise builds (a few
// milliseconds), so that a thread can have them ready before they are needed.
void prepareSjisTables();

// The Shift_JIS code (one byte below 0x100, else lead << 8 | trail) of a UTF-16 unit,
// 0 when it has none (NUL is the byte 0 and has no code here).
std::uint16_t sjisCodeOf(char16_t unit);

// Characters taken to a Shift_JIS code that decodes to another one: the JIS forms that
// input methods give (〜 for the code that code page 932 reads as ～, ¥ for 5C).
struct JisForm {
  char16_t unit;
  std::uint16_t code;
};
std::span<const JisForm> jisForms();
// Decodes into `out`, which must have room for sjis.size() units; returns the count.
std::size_t sjisToUtf16(std::string_view sjis, char16_t* out);

// Encodes UTF-16; a code point without a Shift_JIS form becomes `substitute` (which
// must itself be Shift_JIS). `lossless` reports whether any substitution happened.
std::string utf16ToSjis(std::u16string_view text, bool* lossless = nullptr,
                        std::string_view substitute = "?");

std::string utf8ToSjis(std::string_view utf8, bool* lossless = nullptr,
                       std::string_view substitute = "?");
std::string sjisToUtf8(std::string_view sjis);
// The UTF-8 of one unit of the repertoire (a BMP character, not a surrogate).
void appendUtf8(std::string& out, char16_t unit);

// The Shift_JIS form of a UTF-8 literal of the program's own (captions, messages),
// converted once and cached for the program's life.
const std::string& sj(const char* utf8Literal);

// Whether every byte of s forms valid, mapped Shift_JIS.
bool isValidSjis(std::string_view s);

// Equal but for the case of ASCII letters; the second byte of a double-byte character
// is compared exactly, even where it looks like a letter.
bool sameTextIgnoringCase(std::string_view a, std::string_view b);
// The ASCII letters of s in lower or upper case; double-byte characters stay as they are.
std::string lowerCaseLetters(std::string_view s);
std::string upperCaseLetters(std::string_view s);

}  // namespace platform
