#pragma once
// The Japanese encodings of the files the editor reads and writes: detection of the
// encoding of a line list and conversion of whole lists between Shift_JIS, JIS and EUC.
// Pure byte work: nothing here fails or looks at the system's code page.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

#include "text/line_list.h"

namespace text {

// Also the menu positions and the values stored in KanjiRead / KanjiWrite.
enum KanjiCode : std::uint8_t {
  kcAuto = 0,
  kcShiftJIS = 1,
  kcJIS = 2,
  kcEUC = 3,
  kcUndetermined = 4,
  kcUTF8 = 5,  // a file code only: UTF-8 is recognised before the kanji rules (text/utf8.h)
};

// A character code: the first byte as stored in the high byte, the second in the low.

// Bytes 21..7E of JIS X 0208 map to Shift_JIS by this arithmetic; codes outside that
// range go through it unchecked.
constexpr std::uint16_t JisToSjis(std::uint16_t code) {
  unsigned h = code >> 8, l = code & 0xFF;
  unsigned sum = l + 0x7E;
  unsigned carry = sum > 0xFF ? 1 : 0;
  unsigned l2 = sum & 0xFF;
  unsigned h2 = (h + 0xA1 + carry) & 0xFF;
  if ((h2 & 1) == 0) l2 = (l2 - 0x5E - (l2 < 0xDE ? 1 : 0)) & 0xFF;
  return static_cast<std::uint16_t>((((h2 >> 1) ^ 0xE0) << 8) | l2);
}

constexpr std::uint16_t SjisToJis(std::uint16_t code) {
  unsigned h = code >> 8, l = code & 0xFF;
  unsigned h2 = (h * 2) & 0xFF;
  unsigned l2 = (l - 0x1F) & 0xFF;
  if (l2 < 0x80) l2 = (l2 + 0xDE + (l2 < 0x61 ? 1 : 0)) & 0xFF;
  return static_cast<std::uint16_t>((((h2 << 8) | l2) + 0x1FA1) & 0x7F7F);
}

constexpr std::uint16_t EucToSjis(std::uint16_t code) { return JisToSjis(code & 0x7F7F); }
constexpr std::uint16_t SjisToEuc(std::uint16_t code) { return SjisToJis(code) | 0x8080; }

// The detector's byte classes: 0 other, 1 Shift_JIS lead byte, 2 JIS escape, 3 EUC.
// `escape` is true exactly when first is ESC and second is '$'.
constexpr int ClassifyBytePair(unsigned char first, unsigned char second, bool escape) {
  if (escape) return 2;
  if (first < 0x80) return 0;
  if (first <= 0x9F || first >= 0xE0) return 1;
  return second >= 0xA0 ? 3 : 0;
}

// Returns kcShiftJIS, kcJIS, kcEUC or kcUndetermined and leaves the list in Shift_JIS.
KanjiCode DetectKanjiCode(TLightStrings& list);

// The list of a file just read, in Shift_JIS: converted from `code`, or for kcAuto from
// the detected code. Returns the code it was read in.
KanjiCode ConvertToShiftJIS(TLightStrings& list, KanjiCode code);

// Rewrites the list in place; pairs that are not conversions (equal codes, kcAuto,
// kcUndetermined) leave it untouched.
void ConvertKanjiCode(TLightStrings& list, KanjiCode from, KanjiCode to);

// What saving a Shift_JIS list in `to` writes: ConvertKanjiCode(list, kcShiftJIS, to),
// then every line followed by lineEnd, handed to `piece` a part at a time. The text is
// converted about pieceBytes of it at a time, at line ends, so that the converted text
// is never whole in memory. Leaves the list empty.
void JoinLinesConverted(TLightStrings& list, KanjiCode to, std::string_view lineEnd,
                        const std::function<void(std::string_view)>& piece,
                        std::size_t pieceBytes = std::size_t{256} << 10);

// The whole-list steps ConvertKanjiCode is made of.
void SjisListToEuc(TLightStrings& list);
void SjisListToJis(TLightStrings& list);
void JisListToSjis(TLightStrings& list);
void EucListToSjis(TLightStrings& list);

namespace kanji_detail {
// The zero bytes that the scans of a joined text need after it.
inline constexpr std::size_t kPadding = 16;
// The detector's two ways through a text followed by kPadding zero bytes: one byte at a
// time, and 64 at once, which DetectKanjiCode takes. Tests hold the second to the first.
KanjiCode DetectByBytes(std::string_view text);
KanjiCode DetectByBlocks(std::string_view text);
}  // namespace kanji_detail

// The code's name as qmconv prints it: ShiftJIS, JIS, EUC, Undetermined (Auto for 0).
const char* KanjiCodeName(KanjiCode code);

}  // namespace text
