#pragma once
// The kanji code rules written out one byte at a time, for tests and fuzz targets.
#include <cstdint>
#include <string>

#include "support_files/line_lists.h"
#include "text/kana_tables.h"
#include "text/kanji_code.h"

namespace qmtest {

// Detection and the conversions as the rules state them, one byte at a time over the
// joined text, for holding the table-driven, word-at-a-time and in-place versions to
// them.
inline unsigned byteAt(const std::string& t, std::size_t i) {
  return i < t.size() ? static_cast<unsigned char>(t[i]) : 0;
}
inline text::KanjiCode detectByRule(const std::string& t) {
  long c[4] = {};
  for (std::size_t i = 0; i < t.size();) {
    unsigned a = byteAt(t, i), b = byteAt(t, i + 1);
    int cls = text::ClassifyBytePair(a, b, a == 0x1B && b == 0x24);
    ++c[cls];
    if (cls == 0) {
      i += 1;
    } else if (cls == 1 || cls == 3) {
      ++c[cls];
      i += 2;
    } else {
      i += 3;
      for (;;) {
        i += 2;
        ++c[2];
        if (byteAt(t, i) == 0x1B && byteAt(t, i + 1) == '(') {
          i += 3;
          break;
        }
        if (i + 1 >= t.size()) break;
      }
    }
  }
  if (c[1] > c[2] && c[1] > c[3]) return text::kcShiftJIS;
  if (c[2] > c[1] && c[2] > c[3]) return text::kcJIS;
  if (c[3] > c[1] && c[3] > c[2]) return text::kcEUC;
  return text::kcUndetermined;
}
inline std::string put(std::uint16_t code) { return {char(code >> 8), char(code & 0xFF)}; }
// One Shift_JIS character at i (80 or above) in the target code, katakana widened.
inline std::string sjisCharByRule(const std::string& t, std::size_t& i, std::uint16_t (*target)(std::uint16_t)) {
  unsigned b = byteAt(t, i), next = byteAt(t, i + 1);
  std::uint16_t code = static_cast<std::uint16_t>(b << 8 | next);
  i += 2;
  if (b >= 0xA1 && b <= 0xDF) {
    std::size_t k = b - 0xA1;
    if (next == 0xDE && text::VoicedKanaTable[k]) code = text::VoicedKanaTable[k];
    else if (next == 0xDF && text::SemiVoicedKanaTable[k]) code = text::SemiVoicedKanaTable[k];
    else code = text::HalfKanaTable[k], i -= 1;
  }
  return put(target(code));
}
inline std::string sjisToEucByRule(const std::string& t) {
  std::string out;
  for (std::size_t i = 0; i < t.size();)
    out += byteAt(t, i) < 0x80 ? std::string(1, t[i++]) : sjisCharByRule(t, i, text::SjisToEuc);
  return out;
}
inline std::string sjisToJisByRule(const std::string& t) {
  std::string out;
  for (std::size_t i = 0; i < t.size();) {
    if (byteAt(t, i) < 0x80) {
      out += t[i++];
      continue;
    }
    out += "\x1b$B";
    while (i < t.size() && byteAt(t, i) >= 0x80) out += sjisCharByRule(t, i, text::SjisToJis);
    out += "\x1b(B";
  }
  return out;
}
inline std::string eucToSjisByRule(const std::string& t) {
  std::string out;
  auto at = [&](std::size_t i) { return i < t.size() ? static_cast<unsigned char>(t[i]) : 0; };
  for (std::size_t i = 0; i < t.size();) {
    if (at(i) < 0x80) {
      out += t[i++];
    } else {
      out += put(text::EucToSjis(std::uint16_t(at(i) << 8 | at(i + 1))));
      i += 2;
    }
  }
  return out;
}
inline std::string jisToSjisByRule(const std::string& t) {
  std::string out;
  auto at = [&](std::size_t i) { return i < t.size() ? static_cast<unsigned char>(t[i]) : 0; };
  for (std::size_t i = 0; i < t.size();) {
    if (at(i) == 0x1B && at(i + 1) == '$') {
      i += 3;
      for (;;) {
        out += put(text::JisToSjis(std::uint16_t(at(i) << 8 | at(i + 1))));
        i += 2;
        if (at(i) == 0x1B && at(i + 1) == '(') {
          i += 3;
          break;
        }
        if (i + 1 >= t.size()) break;
      }
    } else {
      out += t[i++];
    }
  }
  return out;
}

// The list a converted text gives: split again with every byte kept, or nothing when it
// is empty.
inline Lines relisted(const std::string& t) {
  text::TLightStrings list;
  if (!t.empty()) list.SetLines(t);
  return linesOf(list);
}

}  // namespace qmtest
