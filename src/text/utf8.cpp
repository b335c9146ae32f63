/*
 * Tells UTF-8 from other bytes by walking them one sequence at a time. ASCII runs are skipped in
 * bulk, and a single strict decoder of sequence lengths judges the rest, so the prefix length, the
 * length at one index and the verdict on a file all follow the same rules. Nothing is decoded to
 * code points or kept between calls.
 */
#include "text/utf8.h"

#include <cstdint>
#include <cstring>

namespace text {
namespace {

constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;

// Bytes before the first non-ASCII byte from `i` on, eight at a time.
std::size_t skipAscii(const unsigned char* p, std::size_t i, std::size_t n) {
  while (i + 8 <= n) {
    std::uint64_t word;
    std::memcpy(&word, p + i, 8);
    // Any set top bit ends the fast loop; the byte loop below then finds which of the eight it
    // was, so byte order does not matter.
    if (word & kHighBits) break;
    i += 8;
  }
  while (i < n && p[i] < 0x80) ++i;
  return i;
}

bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Needs i < n, since p[i] is read unchecked. For example, ED A0 80 would be a surrogate and gives
// 0, because A0 is above the 9F allowed after ED.
std::size_t sequenceAt(const unsigned char* p, std::size_t i, std::size_t n) {
  const unsigned char c = p[i];
  if (c < 0x80) return 1;
  std::size_t length;
  unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
  if (c >= 0xC2 && c <= 0xDF) {
    length = 2;
  } else if (c >= 0xE0 && c <= 0xEF) {
    length = 3;
    if (c == 0xE0) low = 0xA0;   // overlong below U+0800
    if (c == 0xED) high = 0x9F;  // surrogates
  } else if (c >= 0xF0 && c <= 0xF4) {
    length = 4;
    if (c == 0xF0) low = 0x90;   // overlong below U+10000
    if (c == 0xF4) high = 0x8F;  // above U+10FFFF
  } else {
    // Lone continuation bytes, C0 and C1 (which could only begin overlong ASCII) and F5 and up.
    return 0;
  }
  if (n - i < length) return 0;
  if (p[i + 1] < low || p[i + 1] > high) return 0;
  for (std::size_t k = 2; k < length; ++k)
    if (!isContinuation(p[i + k])) return 0;
  return length;
}

}  // namespace

std::size_t Utf8SequenceLength(std::string_view bytes, std::size_t i) {
  if (i >= bytes.size()) return 0;
  return sequenceAt(reinterpret_cast<const unsigned char*>(bytes.data()), i, bytes.size());
}

std::size_t ValidUtf8Prefix(std::string_view bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t n = bytes.size();
  std::size_t i = 0;
  while (true) {
    i = skipAscii(p, i, n);
    if (i == n) return n;
    std::size_t length = sequenceAt(p, i, n);
    if (length == 0) return i;
    i += length;
  }
}

Utf8Verdict DetectUtf8(std::string_view bytes) {
  // The bytes after the mark are not checked here.
  if (bytes.substr(0, kUtf8Bom.size()) == kUtf8Bom) return Utf8Verdict::Utf8WithBom;
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  std::size_t firstHigh = skipAscii(p, 0, bytes.size());
  if (firstHigh == bytes.size()) return Utf8Verdict::NotUtf8;  // ASCII only
  return ValidUtf8Prefix(bytes.substr(firstHigh)) == bytes.size() - firstHigh
             ? Utf8Verdict::Utf8
             : Utf8Verdict::NotUtf8;
}

}  // namespace text
