/*
 * Holds the byte-level scanners in text to slower, independent statements of the same rules.
 * hexDigitValue is compared with a search in two digit strings, and twoByteStarts with a loop over
 * single bits; hasHexPrefix and parseDigits are held to tables of inputs and results. The random
 * blocks come from a fixed seed, so a failure repeats from run to run.
 */
#include "text/scan.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <random>
#include <string_view>

TEST(Scan, HexDigitValueOfEveryByte) {
  constexpr std::string_view lower = "0123456789abcdef", upper = "0123456789ABCDEF";
  // Counting in int lets the loop reach 256 and end. The cast covers the bytes from 0x80 up too,
  // which are negative where char is signed and must still give -1.
  for (int b = 0; b < 256; ++b) {
    char c = static_cast<char>(b);
    std::size_t at = lower.find(c);
    if (at == std::string_view::npos) at = upper.find(c);
    EXPECT_EQ(text::hexDigitValue(c), at == std::string_view::npos ? -1 : int(at)) << b;
  }
}

TEST(Scan, HexPrefix) {
  struct Case { std::string_view s; bool hex; };
  // Two characters are not enough: one more must follow the x, but it need not be a digit, so
  // "0Xg" counts and "0x" does not.
  for (const Case& c : {Case{"0x1", true}, {"0Xg", true}, {"0x", false}, {"0", false},
                        {"", false}, {"00x1", false}, {"x01", false}, {"1x2", false}})
    EXPECT_EQ(text::hasHexPrefix(c.s), c.hex) << c.s;
}

TEST(Scan, ParseDigitsByCase) {
  struct Case {
    std::string_view digits;
    unsigned base;
    std::uint32_t max;
    std::optional<std::uint32_t> value;
  };
  // max is inclusive (1638 passes, 1639 does not), and leading zeros do not count against a
  // number's length. Signs, spaces and the 0x prefix are refused, so a caller must strip the
  // prefix first.
  const Case cases[] = {
      {"0", 10, 9, 0},
      {"0042", 10, 100, 42},
      {"1638", 10, 1638, 1638},
      {"1639", 10, 1638, std::nullopt},
      {"2147483648", 10, 2147483648u, 2147483648u},
      {"2147483649", 10, 2147483648u, std::nullopt},
      // far past 64 bits: refused, not wrapped round
      {"99999999999999999999999", 10, 0xFFFFFFFFu, std::nullopt},
      {"", 10, 9, std::nullopt},
      {"", 16, 9, std::nullopt},
      {"1a", 10, 100, std::nullopt},  // a hexadecimal digit is no decimal one
      {"+1", 10, 9, std::nullopt},
      {"-1", 10, 9, std::nullopt},
      {" 1", 10, 9, std::nullopt},
      {"1 ", 10, 9, std::nullopt},
      {"fF", 16, 255, 255},
      {"FFFFFFFF", 16, 0xFFFFFFFFu, 0xFFFFFFFFu},
      {"100000000", 16, 0xFFFFFFFFu, std::nullopt},
      {"00000000000000000001", 16, 1, 1},
      {"0x1", 16, 255, std::nullopt},
      {"g", 16, 255, std::nullopt},
      {"\xB1", 16, 255, std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(text::parseDigits(c.digits, c.base, c.max), c.value)
        << c.digits << " base " << c.base << " max " << c.max;
}

// The two-byte starts of a run of blocks, one byte at a time: a byte begins a character
// unless it is the second of a pair, and a marked byte that begins one takes the next.
TEST(Scan, TwoByteStartsFollowTheParseAcrossBlocks) {
  std::mt19937_64 random(5);
  std::vector<std::uint64_t> blocks = {~0ull, 0ull, 0x5555555555555555ull, 0xAAAAAAAAAAAAAAAAull,
                                       1ull << 63, 1ull, ~0ull >> 1, ~0ull << 1};
  for (int k = 0; k < 20000; ++k) {
    std::uint64_t r = random();
    // Two random words ORed have about three bits in four set, ANDed about one in four; so long
    // runs, sparse marks and even mixtures all occur.
    blocks.push_back(k % 3 == 0 ? r | random() : k % 3 == 1 ? r & random() : r);
  }
  std::uint64_t carry = 0;
  // The model's own carry: true when a block ends on the first byte of a pair. The block 1ull <<
  // 63 starts a character at bit 63, so in the next block, 1ull, bit 0 is a second byte and the
  // expected word is 0.
  bool secondByte = false;
  for (std::uint64_t takesNext : blocks) {
    std::uint64_t expected = 0;
    for (int bit = 0; bit < 64; ++bit) {
      if (secondByte) {
        secondByte = false;
      } else if ((takesNext >> bit) & 1) {
        expected |= std::uint64_t{1} << bit;
        secondByte = true;
      }
    }
    ASSERT_EQ(text::scan_detail::twoByteStarts(takesNext, carry), expected) << std::hex << takesNext;
    // The call has updated carry for the next block. ASSERT stops here because a wrong carry would
    // make later blocks fail as well.
    ASSERT_EQ(carry, secondByte ? 1u : 0u);
  }
}
