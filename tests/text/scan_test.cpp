#include "text/scan.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string_view>

TEST(Scan, HexDigitValueOfEveryByte) {
  constexpr std::string_view lower = "0123456789abcdef", upper = "0123456789ABCDEF";
  for (int b = 0; b < 256; ++b) {
    char c = static_cast<char>(b);
    std::size_t at = lower.find(c);
    if (at == std::string_view::npos) at = upper.find(c);
    EXPECT_EQ(text::hexDigitValue(c), at == std::string_view::npos ? -1 : int(at)) << b;
  }
}

TEST(Scan, HexPrefix) {
  struct Case { std::string_view s; bool hex; };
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
