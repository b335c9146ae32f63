#include "text/transforms.h"

#include <cstring>

#include "text/kana_tables.h"
#include "text/scan.h"

namespace text {
namespace {

// The first index from `from` holding c; the text's size when there is none.
std::size_t findByte(std::string_view s, std::size_t from, char c) {
  if (from >= s.size()) return s.size();
  const void* p = std::memchr(s.data() + from, c, s.size() - from);
  return p ? static_cast<std::size_t>(static_cast<const char*>(p) - s.data()) : s.size();
}

// Where the tag that opens at `open` ends: after its ">", or the end of the text.
std::size_t tagEnd(std::string_view s, std::size_t open) {
  std::size_t close = findByte(s, open + 1, '>');
  return close == s.size() ? close : close + 1;
}

}  // namespace

std::string HalfKanaToFullKana(std::string_view text) {
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  // Each byte becomes at most two.
  std::string out(2 * n, '\0');
  auto* w = reinterpret_cast<unsigned char*>(out.data());
  std::size_t i = 0;
  while (i < n) {
    const unsigned char b = s[i];
    if (b < 0x80) {
      *w++ = b;
      ++i;
    } else if (b >= kFirstHalfKana && b <= kLastHalfKana) {
      const FullKana k = FullWidthKana(b, i + 1 < n ? s[i + 1] : 0);
      *w++ = static_cast<unsigned char>(k.code >> 8);
      *w++ = static_cast<unsigned char>(k.code);
      i += k.length;
    } else {
      // A lead byte and whatever follows it stay one character, even a byte that would
      // be half-width katakana on its own.
      *w++ = b;
      if (i + 1 < n) *w++ = s[i + 1];
      i += 2;
    }
  }
  out.resize(static_cast<std::size_t>(w - reinterpret_cast<unsigned char*>(out.data())));
  return out;
}

std::string removeTags(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t open = findByte(text, i, '<');
    out.append(text, i, open - i);
    if (open == text.size()) break;
    i = tagEnd(text, open);
  }
  return out;
}

std::string keepOnlyTags(std::string_view text) {
  std::string out;
  for (std::size_t i = 0;;) {
    i = findAnyOf3(text.data(), i, text.size(), '<', '\r', '\n');
    if (i == text.size()) break;
    if (text[i] == '<') {
      const std::size_t end = tagEnd(text, i);
      out.append(text, i, end - i);
      i = end;
    } else {
      out.push_back(text[i++]);
    }
  }
  return out;
}

std::string escapeAngleBrackets(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 8);
  for (std::size_t i = 0;;) {
    const std::size_t at = findAnyOf3(text.data(), i, text.size(), '<', '>', '>');
    out.append(text, i, at - i);
    if (at == text.size()) break;
    out.append(text[at] == '<' ? "&lt;" : "&gt;");
    i = at + 1;
  }
  return out;
}

std::string tagBeforeLineBreaks(std::string_view text, std::string_view tag) {
  std::string out;
  out.reserve(text.size() + text.size() / 16 * tag.size());
  for (std::size_t i = 0;;) {
    const std::size_t cr = findByte(text, i, '\r');
    if (cr == text.size()) {
      out.append(text, i);
      break;
    }
    out.append(text, i, cr - i);
    if (cr + 1 < text.size() && text[cr + 1] == '\n') {
      out.append(tag);
      out.append("\r\n");
      i = cr + 2;
    } else {
      out.push_back('\r');
      i = cr + 1;
    }
  }
  return out;
}

}  // namespace text
