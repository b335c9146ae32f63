#include "tags/bar_encoding.h"

#include "platform/sjis_codec.h"

namespace tags {

namespace {

bool isBlank(char c) { return static_cast<unsigned char>(c) <= 32; }

std::string trimmed(std::string s) {
  std::size_t end = s.size();
  while (end > 0 && isBlank(s[end - 1])) --end;
  std::size_t begin = 0;
  while (begin < end && isBlank(s[begin])) ++begin;
  return s.substr(begin, end - begin);
}

// Replaces each `from` that begins a character: the second byte of a double-byte
// character is stepped over with it.
std::string replaced(std::string_view text, std::string_view from, std::string_view to) {
  std::string out;
  out.reserve(text.size() + text.size() / 8);
  for (std::size_t i = 0; i < text.size();) {
    if (text.substr(i, from.size()) == from) {
      out += to;
      i += from.size();
      continue;
    }
    std::size_t n = platform::sjisCharLength(text, i);
    out.append(text, i, n);
    i += n;
  }
  return out;
}

}  // namespace

std::string LineBreaksToBars(std::string_view text) { return trimmed(replaced(text, "\r\n", "|")); }

std::string BarsToLineBreaks(std::string_view text) { return trimmed(replaced(text, "|", "\r\n")); }

}  // namespace tags
