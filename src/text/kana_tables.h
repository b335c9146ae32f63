#pragma once
// Half-width katakana, the single bytes A1..DF of Shift_JIS, and their full-width
// Shift_JIS forms: shared by the conversions to JIS and EUC (which have no half-width
// katakana of their own here) and by the katakana command of the Edit menu.
#include <array>
#include <cstddef>
#include <cstdint>

#include "text/kanji_code.h"

namespace text {

constexpr unsigned char kFirstHalfKana = 0xA1;
constexpr unsigned char kLastHalfKana = 0xDF;
constexpr unsigned char kVoicedMark = 0xDE;      // ﾞ
constexpr unsigned char kSemiVoicedMark = 0xDF;  // ﾟ
constexpr std::size_t kHalfKanaCount = kLastHalfKana - kFirstHalfKana + 1;

// Indexed by byte - kFirstHalfKana; 0 where a byte has no such form.
using KanaTable = std::array<std::uint16_t, kHalfKanaCount>;

namespace kana_detail {
// The JIS X 0208 code of one of the full-width characters the tables are written in.
constexpr std::uint16_t jisOf(char32_t c) {
  if (c >= U'ァ' && c <= U'ヶ') return static_cast<std::uint16_t>(0x2521 + (c - U'ァ'));
  switch (c) {
    case U'、': return 0x2122;
    case U'。': return 0x2123;
    case U'・': return 0x2126;
    case U'゛': return 0x212B;
    case U'゜': return 0x212C;
    case U'ー': return 0x213C;
    case U'「': return 0x2156;
    case U'」': return 0x2157;
  }
  throw "character outside the katakana tables";
}

// Fills table entries from `first` on with the Shift_JIS forms of a UTF-8 text.
template <std::size_t N>
constexpr void fill(KanaTable& table, unsigned char first, const char (&utf8)[N]) {
  std::size_t at = first - kFirstHalfKana;
  for (std::size_t i = 0; i + 1 < N;) {
    unsigned char b = static_cast<unsigned char>(utf8[i]);
    // Every character here is three bytes long in UTF-8.
    if ((b & 0xF0) != 0xE0) throw "not a three-byte character";
    char32_t c = ((b & 0x0Fu) << 12) | ((static_cast<unsigned char>(utf8[i + 1]) & 0x3Fu) << 6) |
                 (static_cast<unsigned char>(utf8[i + 2]) & 0x3Fu);
    if (at >= kHalfKanaCount) throw "text runs past the last half-width katakana";
    table[at++] = JisToSjis(jisOf(c));
    i += 3;
  }
}

constexpr KanaTable makeHalf() {
  KanaTable t{};
  // ｡｢｣､･ｦｧｨｩｪｫｬｭｮｯｰｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄﾅﾆﾇﾈﾉﾊﾋﾌﾍﾎﾏﾐﾑﾒﾓﾔﾕﾖﾗﾘﾙﾚﾛﾜﾝﾞﾟ in byte order:
  fill(t, 0xA1, "。「」、・ヲァィゥェォャュョッーアイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤユヨラリルレロワン゛゜");
  return t;
}
constexpr KanaTable makeVoiced() {
  KanaTable t{};
  fill(t, 0xB6, "ガギグゲゴザジズゼゾダヂヅデド");  // ｶ..ﾄ
  fill(t, 0xCA, "バビブベボ");                      // ﾊ..ﾎ
  return t;
}
constexpr KanaTable makeSemiVoiced() {
  KanaTable t{};
  fill(t, 0xCA, "パピプペポ");  // ﾊ..ﾎ
  return t;
}
}  // namespace kana_detail

inline constexpr KanaTable HalfKanaTable = kana_detail::makeHalf();
inline constexpr KanaTable VoicedKanaTable = kana_detail::makeVoiced();
inline constexpr KanaTable SemiVoicedKanaTable = kana_detail::makeSemiVoiced();

static_assert([] {
  for (std::uint16_t code : HalfKanaTable)
    if (code == 0) return false;
  return true;
}(), "every half-width katakana has a full-width form");
static_assert(HalfKanaTable[0xA1 - kFirstHalfKana] == 0x8142);
static_assert(HalfKanaTable[0xB1 - kFirstHalfKana] == 0x8341);
static_assert(HalfKanaTable[0xDE - kFirstHalfKana] == 0x814A);

struct FullKana {
  std::uint16_t code;   // full-width Shift_JIS
  std::uint8_t length;  // half-width bytes taken: 2 when a mark was merged, else 1
};

// The full-width form of the half-width katakana b (A1..DF) followed by `next`: a
// voiced or semi-voiced mark merges with b when b has that form; otherwise b stands
// alone (and a mark that follows becomes ゛ or ゜ of its own).
constexpr FullKana FullWidthKana(unsigned char b, unsigned char next) {
  std::size_t i = b - kFirstHalfKana;
  if (next == kVoicedMark && VoicedKanaTable[i] != 0) return {VoicedKanaTable[i], 2};
  if (next == kSemiVoicedMark && SemiVoicedKanaTable[i] != 0) return {SemiVoicedKanaTable[i], 2};
  return {HalfKanaTable[i], 1};
}

}  // namespace text
