/*
 * Builds date text by scanning a pattern from left to right. At each position a quoted text is
 * tried first, then a double-byte character, then the tokens, and what none of them takes is
 * copied as one byte. The clock is read only in localNow, so formatDate works from the DateTime it
 * is given.
 */
#include "support/date_format.h"

#include <ctime>

#include "platform/sjis_codec.h"

namespace support {
namespace {

// The sign is not counted in minDigits, and longer numbers are not cut: -5 with 2 gives -05, 2024
// with 2 stays 2024.
void appendNumber(std::string& out, int value, int minDigits) {
  std::string digits = std::to_string(value < 0 ? -value : value);
  if (value < 0) out += '-';
  for (int i = static_cast<int>(digits.size()); i < minDigits; ++i) out += '0';
  out += digits;
}

bool startsWith(std::string_view s, std::size_t i, std::string_view token) {
  // substr stops at the end of s, so a token longer than the rest compares unequal; i must not
  // exceed s.size(), or substr throws.
  return s.substr(i, token.size()) == token;
}

}  // namespace

DateTime localNow() {
  std::time_t now = std::time(nullptr);
  std::tm parts{};
  localtime_r(&now, &parts);
  // tm counts years from 1900 and months from 0.
  return {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min};
}

std::string formatDate(std::string_view pattern, const DateTime& when) {
  struct Token {
    std::string_view text;
    int value;
    int digits;
  };
  // The first match wins, so a longer token must stand before its own prefix: with "m" first, "mm"
  // in March would give 33 instead of 03.
  const Token tokens[] = {
      {"yyyy", when.year, 4},      {"yy", when.year % 100, 2}, {"mm", when.month, 2},
      {"m", when.month, 1},        {"dd", when.day, 2},        {"d", when.day, 1},
      {"hh", when.hour, 2},        {"nn", when.minute, 2},
  };
  std::string out;
  std::size_t i = 0;
  while (i < pattern.size()) {
    if (pattern[i] == '"') {
      std::size_t close = i + 1;
      while (close < pattern.size() && pattern[close] != '"')
        close += platform::sjisCharLength(pattern, close);
      out.append(pattern.substr(i + 1, close - i - 1));
      i = close < pattern.size() ? close + 1 : close;
      continue;
    }
    if (platform::sjisCharLength(pattern, i) == 2) {
      out.append(pattern.substr(i, 2));
      i += 2;
      continue;
    }
    bool matched = false;
    for (const Token& token : tokens) {
      if (startsWith(pattern, i, token.text)) {
        appendNumber(out, token.value, token.digits);
        i += token.text.size();
        matched = true;
        break;
      }
    }
    if (!matched) out += pattern[i++];
  }
  return out;
}

}  // namespace support
