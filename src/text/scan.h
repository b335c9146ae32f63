#pragma once
// Byte scanning shared by the line splitting and the conversions: eight bytes at a time
// where nothing of interest is near. Also the one reading of digits.
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace text {

namespace scan_detail {
constexpr std::uint64_t kOnes = 0x0101010101010101ull;
constexpr std::uint64_t kHighs = 0x8080808080808080ull;
// Nonzero when some byte of v is zero.
inline std::uint64_t hasZeroByte(std::uint64_t v) { return (v - kOnes) & ~v & kHighs; }
// Eight bytes, the first in memory as the lowest.
inline std::uint64_t load8(const char* p) {
  std::uint64_t v;
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(&v, p, sizeof v);
  } else {
    v = 0;
    for (int k = 7; k >= 0; --k) v = v << 8 | static_cast<unsigned char>(p[k]);
  }
  return v;
}
// Stores eight bytes as load8 read them.
inline void store8(char* p, std::uint64_t v) {
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(p, &v, sizeof v);
  } else {
    for (int k = 0; k < 8; ++k, v >>= 8) p[k] = static_cast<char>(v & 0xFF);
  }
}
// Nonzero when some byte of v is below n (n at most 80 hexadecimal); like hasZeroByte,
// its lowest flag is exact.
inline std::uint64_t hasByteBelow(std::uint64_t v, unsigned char n) {
  return (v - kOnes * n) & ~v & kHighs;
}

// 64 bytes at a time as bit masks, bit k for byte k: which bytes equal c, are 80 or
// above, or lie in [lo, hi] (both at least 80). SSE2 where there is one; the loops
// give the same masks elsewhere.
#if defined(__SSE2__)
inline std::uint64_t gather64(const char* p, auto&& test) {
  auto part = [&](int k) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
    return static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(test(v)))) << (16 * k);
  };
  return part(0) | part(1) | part(2) | part(3);
}
inline std::uint64_t equalMask64(const char* p, char c) {
  const __m128i cv = _mm_set1_epi8(c);
  return gather64(p, [&](__m128i v) { return _mm_cmpeq_epi8(v, cv); });
}
inline std::uint64_t highMask64(const char* p) {
  return gather64(p, [](__m128i v) { return v; });
}
inline std::uint64_t rangeMask64(const char* p, unsigned char lo, unsigned char hi) {
  // As signed bytes, 80..FF are -128..-1 in the same order.
  const __m128i below = _mm_set1_epi8(static_cast<char>(lo - 1));
  const __m128i above = _mm_set1_epi8(static_cast<char>(hi + 1));
  return gather64(p, [&](__m128i v) {
    return _mm_and_si128(_mm_cmpgt_epi8(v, below), _mm_cmplt_epi8(v, above));
  });
}
#else
inline std::uint64_t gather64(const char* p, auto&& test) {
  std::uint64_t m = 0;
  for (int k = 0; k < 64; ++k)
    if (test(static_cast<unsigned char>(p[k]))) m |= std::uint64_t{1} << k;
  return m;
}
inline std::uint64_t equalMask64(const char* p, char c) {
  return gather64(p, [&](unsigned char b) { return b == static_cast<unsigned char>(c); });
}
inline std::uint64_t highMask64(const char* p) {
  return gather64(p, [](unsigned char b) { return b >= 0x80; });
}
inline std::uint64_t rangeMask64(const char* p, unsigned char lo, unsigned char hi) {
  return gather64(p, [&](unsigned char b) { return b >= lo && b <= hi; });
}
#endif

// Where characters of one or two bytes begin: `takesNext` marks the bytes that, when a
// character begins at them, take the byte after them too. Returns the bytes at which a
// two-byte character begins. `carry` is 1 when byte 0 is the second byte of a character
// begun in the 64 bytes before, and is set for the 64 after. Within a run of marked
// bytes the characters begin at every other byte from its start; the subtraction finds
// the runs that start at an odd bit.
inline std::uint64_t twoByteStarts(std::uint64_t takesNext, std::uint64_t& carry) {
  constexpr std::uint64_t kOddBits = 0xAAAAAAAAAAAAAAAAull;
  const std::uint64_t candidates = takesNext & ~carry;
  const std::uint64_t runs = ((candidates << 1) | kOddBits) - candidates;
  const std::uint64_t starts = (runs ^ kOddBits) & takesNext;
  carry = starts >> 63;
  return starts;
}
}  // namespace scan_detail

// The position of the lowest flagged byte, which is always a true one: a false flag
// can only sit above a true one.
inline std::size_t firstFlagged(std::uint64_t mask) {
  return static_cast<std::size_t>(std::countr_zero(mask)) / 8;
}

// The first index in [from, to) holding a, b or c; `to` when there is none.
inline std::size_t findAnyOf3(const char* s, std::size_t from, std::size_t to, char a, char b,
                              char c) {
  using namespace scan_detail;
  const std::uint64_t ma = kOnes * static_cast<unsigned char>(a);
  const std::uint64_t mb = kOnes * static_cast<unsigned char>(b);
  const std::uint64_t mc = kOnes * static_cast<unsigned char>(c);
  // Words without any byte as low as the highest of the three are passed over with
  // one test; the line-end bytes are all below 20 hexadecimal.
  const unsigned char top = std::max({static_cast<unsigned char>(a), static_cast<unsigned char>(b),
                                      static_cast<unsigned char>(c)});
  const unsigned char below = top < 0x80 ? static_cast<unsigned char>(top + 1) : 0x80;
  std::size_t i = from;
  for (; i + 8 <= to; i += 8) {
    std::uint64_t v = load8(s + i);
    if (top < 0x80 && !hasByteBelow(v, below)) continue;
    std::uint64_t m = hasZeroByte(v ^ ma) | hasZeroByte(v ^ mb) | hasZeroByte(v ^ mc);
    if (m) return i + firstFlagged(m);
  }
  for (; i < to; ++i) {
    char x = s[i];
    if (x == a || x == b || x == c) return i;
  }
  return to;
}

// The value of a hexadecimal digit of either case; -1 for any other byte.
constexpr int hexDigitValue(char c) {
  return c >= '0' && c <= '9'   ? c - '0'
         : c >= 'a' && c <= 'f' ? c - 'a' + 10
         : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                : -1;
}

// Whether s is "0x" or "0X" and at least one more byte: a number written in hexadecimal.
constexpr bool hasHexPrefix(std::string_view s) {
  return s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X');
}

// The number that `digits` writes in base 10 or 16, or nothing when it is empty, holds a
// byte that is no digit of the base, or exceeds `max`. No sign, prefix or space.
constexpr std::optional<std::uint32_t> parseDigits(std::string_view digits, unsigned base,
                                                   std::uint32_t max) {
  if (digits.empty()) return std::nullopt;
  std::uint64_t v = 0;
  for (char c : digits) {
    int d = hexDigitValue(c);
    if (d < 0 || static_cast<unsigned>(d) >= base) return std::nullopt;
    v = v * base + static_cast<unsigned>(d);
    if (v > max) return std::nullopt;
  }
  return static_cast<std::uint32_t>(v);
}

}  // namespace text
