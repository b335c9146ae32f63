#pragma once
// Byte scanning shared by the line splitting and the conversions: eight bytes at a time
// where nothing of interest is near.
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace text {

namespace scan_detail {
constexpr std::uint64_t kOnes = 0x0101010101010101ull;
constexpr std::uint64_t kHighs = 0x8080808080808080ull;
// Nonzero when some byte of v is zero.
inline std::uint64_t hasZeroByte(std::uint64_t v) { return (v - kOnes) & ~v & kHighs; }
inline std::uint64_t load8(const char* p) {
  std::uint64_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
}  // namespace scan_detail

// The first index in [from, to) holding a, b or c; `to` when there is none.
inline std::size_t findAnyOf3(const char* s, std::size_t from, std::size_t to, char a, char b,
                              char c) {
  using namespace scan_detail;
  const std::uint64_t ma = kOnes * static_cast<unsigned char>(a);
  const std::uint64_t mb = kOnes * static_cast<unsigned char>(b);
  const std::uint64_t mc = kOnes * static_cast<unsigned char>(c);
  std::size_t i = from;
  while (i + 8 <= to) {
    std::uint64_t v = load8(s + i);
    if (hasZeroByte(v ^ ma) | hasZeroByte(v ^ mb) | hasZeroByte(v ^ mc)) break;
    i += 8;
  }
  for (; i < to; ++i) {
    char x = s[i];
    if (x == a || x == b || x == c) return i;
  }
  return to;
}

// The first index in [from, to) whose byte is at least 80 hexadecimal or equals `stop`;
// `to` when there is none.
inline std::size_t findHighOr(const char* s, std::size_t from, std::size_t to, char stop) {
  using namespace scan_detail;
  const std::uint64_t ms = kOnes * static_cast<unsigned char>(stop);
  std::size_t i = from;
  while (i + 8 <= to) {
    std::uint64_t v = load8(s + i);
    if ((v & kHighs) | hasZeroByte(v ^ ms)) break;
    i += 8;
  }
  for (; i < to; ++i) {
    unsigned char x = static_cast<unsigned char>(s[i]);
    if (x >= 0x80 || x == static_cast<unsigned char>(stop)) return i;
  }
  return to;
}

}  // namespace text
