/*
 * Converts text between Shift_JIS, UTF-16 and UTF-8 through one set of lookup tables, filled on
 * first use and constant after that. Decoding steps through the bytes by character length and
 * looks up one UTF-16 unit for each character; encoding looks up one code for each unit. In the
 * tables 0 means no mapping, so NUL is handled apart. The helpers that cut, compare or change the
 * case of text also step by whole characters, since a trail byte can equal an ASCII letter.
 */
#include "platform/sjis_codec.h"

#include <iconv.h>

#include <array>
#include <cstring>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace platform {
namespace {

// The tables are built once from glibc's CP932 converter: a table lookup decodes a line
// several times faster than calling iconv for it (see bench_sjis_codec).
struct Tables {
  std::array<char16_t, 256> single{};    // 0 where the byte is no single character
  std::vector<char16_t> pair;            // (lead << 8 | trail) -> unit, 0 when unmapped
  std::vector<std::uint16_t> encode;     // unit -> sjis (1 or 2 bytes), 0 when none
  Tables() : pair(65536, 0), encode(65536, 0) {
    iconv_t cd = iconv_open("UTF-16LE", "CP932");
    auto convert = [&](const char* in, std::size_t n) -> char16_t {
      char out[8];
      char* ip = const_cast<char*>(in);
      char* op = out;
      std::size_t il = n, ol = sizeof out;
      // Resets the converter, so that a pair that failed leaves no state behind for the next one.
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
      if (iconv(cd, &ip, &il, &op, &ol) == static_cast<std::size_t>(-1) || il != 0 ||
          op - out != 2)
        return 0;
      return static_cast<char16_t>(static_cast<unsigned char>(out[0]) |
                                   (static_cast<unsigned char>(out[1]) << 8));
    };
    for (int b = 0; b < 256; ++b) {
      if (b < 0x80) {
        single[b] = static_cast<char16_t>(b);
      } else if (b >= 0xA1 && b <= 0xDF) {
        // The half-width katakana keep their order in Unicode: B1 gives 0xFF61 + 0x10 = 0xFF71.
        single[b] = static_cast<char16_t>(0xFF61 + (b - 0xA1));
      }
    }
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
      if (!isSjisLead(static_cast<unsigned char>(lead))) continue;
      for (int trail = 0x40; trail <= 0xFC; ++trail) {
        if (!isSjisTrail(static_cast<unsigned char>(trail))) continue;
        char in[2] = {static_cast<char>(lead), static_cast<char>(trail)};
        // Without a converter the pair table stays zero, and double-byte characters then decode to
        // U+FFFD.
        if (cd != reinterpret_cast<iconv_t>(-1)) pair[lead << 8 | trail] = convert(in, 2);
      }
    }
    if (cd != reinterpret_cast<iconv_t>(-1)) iconv_close(cd);

    // Reverse direction: singles first, then pairs in ascending order; where CP932 has
    // two codes for one character, ask the encoder which one it prefers.
    for (int b = 0; b < 256; ++b)
      if (single[b] && !encode[single[b]]) encode[single[b]] = static_cast<std::uint16_t>(b);
    std::unordered_map<char16_t, int> seen;
    for (int code = 0x8140; code <= 0xFCFC; ++code) {
      char16_t u = pair[code];
      if (!u) continue;
      // The lowest code is taken for now; a unit met again goes into seen, so that the encoder is
      // asked about those units alone.
      if (!encode[u]) encode[u] = static_cast<std::uint16_t>(code);
      else ++seen[u];
    }
    iconv_t back = iconv_open("CP932", "UTF-16LE");
    if (back != reinterpret_cast<iconv_t>(-1)) {
      for (auto& [u, n] : seen) {
        // UTF-16LE wants the low byte first: 0x3042 goes in as 42 30.
        char in[2] = {static_cast<char>(u & 0xFF), static_cast<char>(u >> 8)};
        char out[4];
        char* ip = in;
        char* op = out;
        std::size_t il = 2, ol = sizeof out;
        iconv(back, nullptr, nullptr, nullptr, nullptr);
        // When the encoder gives no two-byte answer, the lowest code found above stays.
        if (iconv(back, &ip, &il, &op, &ol) != static_cast<std::size_t>(-1) && op - out == 2)
          encode[u] = static_cast<std::uint16_t>(static_cast<unsigned char>(out[0]) << 8 |
                                                 static_cast<unsigned char>(out[1]));
      }
      iconv_close(back);
    }
    // These come last and fill only empty entries, so they never displace a code that decodes back
    // to the same unit.
    for (const JisForm& f : jisForms())
      if (!encode[f.unit]) encode[f.unit] = f.code;
  }
};

}  // namespace

std::span<const JisForm> jisForms() {
  // Input methods and other programs give some characters in their JIS form, where
  // code page 932 decodes to a full-width or other variant: the wave dash 〜 above all.
  // They are taken to the same codes, so that typing or pasting them never fails.
  static const JisForm kJisForms[] = {
      {0x301C, 0x8160},  // WAVE DASH 〜
      {0x2016, 0x8161},  // DOUBLE VERTICAL LINE ‖
      {0x2212, 0x817C},  // MINUS SIGN −
      {0x00A2, 0x8191},  // CENT SIGN ¢
      {0x00A3, 0x8192},  // POUND SIGN £
      {0x00AC, 0x81CA},  // NOT SIGN ¬
      {0x2014, 0x815C},  // EM DASH —
      {0x00A5, 0x005C},  // YEN SIGN ¥, the JIS Roman byte that Japanese fonts draw as ¥
      {0x203E, 0x007E},  // OVERLINE ‾, the JIS Roman byte at 7E
  };
  return kJisForms;
}

namespace {

const Tables& tables() {
  // The first caller builds the tables while other threads wait here; being const, they are then
  // read without a lock.
  static const Tables t;
  return t;
}

void appendSjis(std::string& out, std::uint16_t code) {
  if (code > 0xFF) out.push_back(static_cast<char>(code >> 8));
  out.push_back(static_cast<char>(code & 0xFF));
}

}  // namespace

void prepareSjisTables() { tables(); }

// Returns 0 when even the first character is longer than room, so a caller that cuts text into
// pieces must not count on progress.
std::size_t fittingPrefix(std::string_view s, std::size_t room) {
  if (s.size() <= room) return s.size();
  std::size_t i = 0;
  while (i < s.size()) {
    // With "a\r\n" and room 2, the a fits, CR LF would end at 3, and the result is 1.
    std::size_t n = (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n') ? 2 : sjisCharLength(s, i);
    if (i + n > room) break;
    i += n;
  }
  return i;
}

// The index i must lie inside s, as the byte there is read unchecked.
SjisChar decodeSjisChar(std::string_view s, std::size_t i) {
  const Tables& t = tables();
  auto c = static_cast<unsigned char>(s[i]);
  if (sjisCharLength(s, i) == 2) {
    char16_t u = t.pair[c << 8 | static_cast<unsigned char>(s[i + 1])];
    return u ? SjisChar{u, 2, true} : SjisChar{u'\uFFFD', 2, false};
  }
  char16_t u = t.single[c];
  // NUL is the one byte whose entry of 0 is its real value; any other 0 means that the byte is no
  // character.
  if (u || c == 0) return SjisChar{u, 1, true};
  return SjisChar{u'\uFFFD', 1, false};
}

// Each step writes one unit and consumes one or two bytes, which is why sjis.size() units of room
// are enough.
std::size_t sjisToUtf16(std::string_view sjis, char16_t* out) {
  const Tables& t = tables();
  const auto* p = reinterpret_cast<const unsigned char*>(sjis.data());
  const std::size_t n = sjis.size();
  char16_t* o = out;
  for (std::size_t i = 0; i < n;) {
    unsigned char c = p[i];
    // This branch also keeps NUL out of the table lookup, where its 0 would turn into U+FFFD.
    if (c < 0x80) {
      *o++ = c;
      ++i;
    } else if (isSjisLead(c) && i + 1 < n && isSjisTrail(p[i + 1])) {
      char16_t u = t.pair[c << 8 | p[i + 1]];
      *o++ = u ? u : u'\uFFFD';
      i += 2;
    } else {
      // A lead byte without a trail byte ends up here too: 81 30 gives U+FFFD and then the digit
      // 0.
      char16_t u = t.single[c];
      *o++ = u ? u : u'\uFFFD';
      ++i;
    }
  }
  return static_cast<std::size_t>(o - out);
}

std::uint16_t sjisCodeOf(char16_t unit) {
  if (unit >= 0xD800 && unit <= 0xDFFF) return 0;
  return unit == 0 ? 0 : tables().encode[unit];
}

std::u16string sjisToUtf16(std::string_view sjis) {
  std::u16string out(sjis.size(), u'\0');
  // The string starts at the largest possible length and is cut to the count of units written.
  out.resize(sjisToUtf16(sjis, out.data()));
  return out;
}

std::string utf16ToSjis(std::u16string_view text, bool* lossless, std::string_view substitute) {
  const Tables& t = tables();
  std::string out;
  out.reserve(text.size() * 2);
  bool ok = true;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char16_t u = text[i];
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF)
      ++i;  // a pair stands for one character outside the repertoire
    else if (u == 0) {
      // The encode table holds 0 for NUL, which would read as having no code, so it is written
      // directly.
      out.push_back('\0');
      continue;
    } else if (std::uint16_t code = (u < 0xD800 || u > 0xDFFF) ? t.encode[u] : 0) {
      appendSjis(out, code);
      continue;
    }
    // Reached by a surrogate pair, a lone surrogate or a unit without a code. A pair has moved i
    // past its second half, so it gets one substitute and not two.
    ok = false;
    out.append(substitute);
  }
  // Only substitutions count: ¥ written as 5C leaves this true, although 5C decodes to a
  // backslash.
  if (lossless) *lossless = ok;
  return out;
}

namespace {
std::u16string utf8ToUtf16(std::string_view s) {
  std::u16string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    auto c = static_cast<unsigned char>(s[i]);
    char32_t cp;
    std::size_t n;
    if (c < 0x80) { cp = c; n = 1; }
    else if ((c >> 5) == 6) { cp = c & 0x1F; n = 2; }
    else if ((c >> 4) == 14) { cp = c & 0x0F; n = 3; }
    else if ((c >> 3) == 30) { cp = c & 0x07; n = 4; }
    else { out.push_back(u'\uFFFD'); ++i; continue; }
    // A sequence cut off by the end of the text is caught here, which keeps the reads of s[i + k]
    // below in range.
    if (i + n > s.size()) { out.push_back(u'\uFFFD'); ++i; continue; }
    bool good = true;
    for (std::size_t k = 1; k < n; ++k) {
      auto cc = static_cast<unsigned char>(s[i + k]);
      if ((cc >> 6) != 2) { good = false; break; }
      cp = (cp << 6) | (cc & 0x3F);
    }
    // Only the first byte is skipped, so the next one gets its own chance to start a character: E3
    // 41 gives U+FFFD and A.
    if (!good) { out.push_back(u'\uFFFD'); ++i; continue; }
    i += n;
    if (cp >= 0x10000) {
      // For U+1F600 the remainder is 0xF600, which splits into 0x3D and 0x200 and gives D83D DE00.
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
  }
  return out;
}
}  // namespace

std::string utf8ToSjis(std::string_view utf8, bool* lossless, std::string_view substitute) {
  return utf16ToSjis(utf8ToUtf16(utf8), lossless, substitute);
}

std::string sjisToUtf8(std::string_view sjis) {
  std::string out;
  // A two-byte character takes at most three bytes in UTF-8. Half-width katakana grow from one
  // byte to three, so the string may still have to grow.
  out.reserve(sjis.size() * 3 / 2);
  for (std::size_t i = 0; i < sjis.size();) {
    SjisChar ch = decodeSjisChar(sjis, i);
    i += ch.bytes;
    appendUtf8(out, ch.unit);
  }
  return out;
}

void appendUtf8(std::string& out, char16_t u) {
  if (u < 0x80) {
    out.push_back(static_cast<char>(u));
  } else if (u < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (u >> 6)));
    out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
  } else {
    // U+3042 splits into 3, 1 and 2 and becomes E3 81 82.
    out.push_back(static_cast<char>(0xE0 | (u >> 12)));
    out.push_back(static_cast<char>(0x80 | ((u >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
  }
}

// The key is the pointer and not the text behind it, so the argument must be a literal: a reused
// buffer would get the earlier conversion back. The returned reference stays good because entries
// are never removed and an unordered_map does not move them when it grows.
const std::string& sj(const char* utf8Literal) {
  static std::mutex lock;
  static std::unordered_map<const char*, std::string> cache;
  std::lock_guard<std::mutex> guard(lock);
  auto it = cache.find(utf8Literal);
  if (it == cache.end()) it = cache.emplace(utf8Literal, utf8ToSjis(utf8Literal)).first;
  return it->second;
}

bool isValidSjis(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    SjisChar ch = decodeSjisChar(s, i);
    if (!ch.valid) return false;
    i += ch.bytes;
  }
  return true;
}

bool sameTextIgnoringCase(std::string_view a, std::string_view b) {
  // Changing case never changes the length. Equal sizes also keep the reads of b below in range.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size();) {
    // "ア" is 83 41 and "ヂ" 83 61.
    std::size_t n = sjisCharLength(a, i);
    // Folding case here would turn the trail byte 41 into 61 and make those two characters equal.
    if (n == 2) {
      if (a[i] != b[i] || a[i + 1] != b[i + 1]) return false;
      i += 2;
      continue;
    }
    auto x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (x >= 'A' && x <= 'Z') x += 32;
    if (y >= 'A' && y <= 'Z') y += 32;
    if (x != y) return false;
    ++i;
  }
  return true;
}

namespace {
// s with every single-byte character passed through `change`.
template <typename Change>
std::string withSingleBytes(std::string_view s, Change change) {
  std::string out(s);
  for (std::size_t i = 0; i < out.size();) {
    // Stepping by the character length keeps `change` away from trail bytes: 83 41 keeps its 41 in
    // lower case.
    std::size_t n = sjisCharLength(out, i);
    if (n == 1) out[i] = change(out[i]);
    i += n;
  }
  return out;
}
}  // namespace

std::string lowerCaseLetters(std::string_view s) {
  return withSingleBytes(s, [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; });
}

std::string upperCaseLetters(std::string_view s) {
  return withSingleBytes(s, [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; });
}

}  // namespace platform
