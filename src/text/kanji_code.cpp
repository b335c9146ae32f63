#include "text/kanji_code.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

#include "text/kana_tables.h"
#include "text/scan.h"

namespace text {

namespace {
// Zero bytes after every joined text: the byte after the end reads as 0, and the scans
// below may load 16 bytes from any position up to the end without a bounds test.
constexpr std::size_t kPad = kanji_detail::kPadding;
constexpr unsigned char kEsc = 0x1B;

using Bytes = const unsigned char*;

inline void put2(unsigned char*& w, std::uint16_t code) {
  w[0] = static_cast<unsigned char>(code >> 8);
  w[1] = static_cast<unsigned char>(code);
  w += 2;
}

inline std::uint16_t pairAt(Bytes s, std::size_t i) {
  return static_cast<std::uint16_t>((s[i] << 8) | s[i + 1]);
}

// Copies the bytes below 80 from i (there is at least one) up to the next other byte
// or the end; returns where it stopped. Eight bytes go at a time: the input's padding
// and the output's slack take what lies beyond.
inline std::size_t copyAscii(Bytes s, std::size_t i, std::size_t n, unsigned char*& w) {
  using namespace scan_detail;
  for (;;) {
    std::uint64_t v = load8(reinterpret_cast<const char*>(s + i));
    std::uint64_t m = v & kHighs;
    std::size_t k = m ? firstFlagged(m) : 8;
    store8(reinterpret_cast<char*>(w), v);
    if (i + k >= n) {
      w += n - i;
      return n;
    }
    w += k;
    i += k;
    if (k < 8) return i;
  }
}

// One Shift_JIS character from i (a byte of 80 or more) to the target code, with the
// half-width katakana widened; advances i.
template <std::uint16_t (*Target)(std::uint16_t)>
inline void sjisChar(Bytes s, std::size_t& i, unsigned char*& w) {
  unsigned char b = s[i];
  if (b >= kFirstHalfKana && b <= kLastHalfKana) {
    FullKana k = FullWidthKana(b, s[i + 1]);
    put2(w, Target(k.code));
    i += k.length;
  } else {
    put2(w, Target(pairAt(s, i)));
    i += 2;
  }
}

// Shift_JIS to EUC or JIS: bytes below 80 are copied, and every run of other characters
// goes through Target, in JIS between the escapes into JIS X 0208 and back. `out` is
// reserved for the worst case beforehand.
template <std::uint16_t (*Target)(std::uint16_t), bool Escaped>
void sjisToText(std::string_view in, ByteBuffer& out) {
  Bytes s = reinterpret_cast<Bytes>(in.data());
  unsigned char* w = reinterpret_cast<unsigned char*>(out.data());
  const std::size_t n = in.size();
  std::size_t i = 0;
  while (i < n) {
    if (s[i] < 0x80) {
      i = copyAscii(s, i, n, w);
      continue;
    }
    if constexpr (Escaped) *w++ = kEsc, *w++ = '$', *w++ = 'B';
    do sjisChar<Target>(s, i, w);
    while (i < n && s[i] >= 0x80);
    if constexpr (Escaped) *w++ = kEsc, *w++ = '(', *w++ = 'B';
  }
  out.setSize(w - reinterpret_cast<unsigned char*>(out.data()));
}

// Bit 7 of each byte k of v as bit k of the result; v has no other bits set.
inline unsigned gatherHighBits(std::uint64_t v) {
  return static_cast<unsigned>(((v >> 7) * 0x0102040810204080ull) >> 56);
}

// JisToSjis on every pair of a word at once, for bytes below 80 (EUC with bit 7
// cleared, or JIS X 0208): `first` and `second` mark the bytes of the pairs with FF,
// `oddBefore` is 1 when byte 0 ends a pair whose first byte, in the word before, was
// odd. Other bytes are returned as they are.
inline std::uint64_t pairsToSjis(std::uint64_t v, std::uint64_t first, std::uint64_t second,
                                 std::uint64_t oddBefore) {
  using namespace scan_detail;
  constexpr std::uint64_t k7F = 0x7F7F7F7F7F7F7F7Full, k01 = 0x0101010101010101ull;
  const std::uint64_t x = v & k7F;
  // First bytes: ((x + A1) mod 256 >> 1) xor E0.
  const std::uint64_t h2 = (x + 0x2121212121212121ull) ^ kHighs;
  const std::uint64_t firstOut = ((h2 >> 1) & k7F) ^ 0xE0E0E0E0E0E0E0E0ull;
  // Second bytes: x + 7E after an even first byte (odd h2); after an odd one x + 20,
  // less 1 below 60.
  const std::uint64_t odd = ((x & k01) << 8) | oddBefore;
  const std::uint64_t oddMask = (odd & second & k01) * 0xFF;
  const std::uint64_t below60 = (~(x + 0x2020202020202020ull) & kHighs) >> 7;
  const std::uint64_t secondOut = (((x + 0x2020202020202020ull) - below60) & oddMask) |
                                  ((x + 0x7E7E7E7E7E7E7E7Eull) & ~oddMask);
  return (firstOut & first) | (secondOut & second) | (v & ~(first | second));
}

#if defined(__SSE2__)
inline __m128i load16(const unsigned char* p) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}
inline void store16(unsigned char* p, __m128i v) {
  _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
}
inline __m128i bytes16(unsigned char b) { return _mm_set1_epi8(static_cast<char>(b)); }

// JisToSjis on the eight pairs of 16 bytes, whatever the bytes: the first byte of each
// pair in the low half of a 16-bit lane, the second in the high.
inline __m128i pairsToSjis16(__m128i v) {
  const __m128i lowBytes = _mm_set1_epi16(0x00FF);
  const __m128i secondFrom82 = _mm_cmpeq_epi8(_mm_max_epu8(v, bytes16(0x82)), v);
  const __m128i carry = _mm_srli_epi16(secondFrom82, 8);  // FF below where the second carries
  const __m128i h2 = _mm_sub_epi8(_mm_add_epi8(v, bytes16(0xA1)), carry);
  const __m128i firstOut =
      _mm_xor_si128(_mm_and_si128(_mm_srli_epi16(h2, 1), bytes16(0x7F)), bytes16(0xE0));
  const __m128i l2 = _mm_add_epi8(v, bytes16(0x7E));
  const __m128i evenH2 = _mm_cmpeq_epi16(_mm_and_si128(h2, _mm_set1_epi16(1)), _mm_setzero_si128());
  const __m128i belowDE = _mm_cmpeq_epi8(_mm_min_epu8(l2, bytes16(0xDD)), l2);
  const __m128i lowered = _mm_add_epi8(_mm_sub_epi8(l2, bytes16(0x5E)), belowDE);
  const __m128i secondOut = _mm_or_si128(_mm_and_si128(evenH2, lowered), _mm_andnot_si128(evenH2, l2));
  return _mm_or_si128(_mm_and_si128(lowBytes, firstOut), _mm_andnot_si128(lowBytes, secondOut));
}

// The conversions to Shift_JIS never lengthen the text, so they rewrite it where it
// stands: the write position w never passes the read position, and no byte is written
// over before it is read. The ESCs are found 64 bytes at a time ahead of the rewriting,
// which then goes from one to the next, 16 bytes a store: a store that holds the end of
// a stretch is made whole only while w lags 16 bytes or more behind, so that what it
// spills over was read already.
void jisToSjisInPlace(ByteBuffer& text) {
  unsigned char* s = reinterpret_cast<unsigned char*>(text.data());
  unsigned char* w = s;
  const std::size_t n = text.size();
  const __m128i esc = bytes16(kEsc);
  auto lags = [&](std::size_t at) { return s + at >= w + 16; };
  // Most stretches are 32 bytes or shorter: they take two stores and no loop, where w
  // lags far enough behind.
  auto short2 = [&](std::size_t a, std::size_t b) {
    return b - a <= 32 && s + a >= w + 32 && a + 32 <= n + kPad;
  };
  // Bytes [a, b) moved down to w.
  auto copyOut = [&](std::size_t a, std::size_t b) {
    if (short2(a, b)) {
      store16(w, load16(s + a));
      store16(w + 16, load16(s + a + 16));
      w += b - a;
      return;
    }
    if (w == s + a) {
      w += b - a;
      return;
    }
    std::size_t k = a;
    for (; k + 16 <= b; k += 16, w += 16) store16(w, load16(s + k));
    if (k == b) return;
    if (lags(k)) store16(w, load16(s + k));
    else std::memmove(w, s + k, b - k);
    w += b - k;
  };
  // The pairs [a, b) in Shift_JIS at w.
  auto convertRun = [&](std::size_t a, std::size_t b) {
    if (short2(a, b)) {
      store16(w, pairsToSjis16(load16(s + a)));
      store16(w + 16, pairsToSjis16(load16(s + a + 16)));
      w += b - a;
      return;
    }
    std::size_t k = a;
    for (; k + 16 <= b; k += 16, w += 16) store16(w, pairsToSjis16(load16(s + k)));
    if (k == b) return;
    if (lags(k) && k + 16 <= n + kPad) {
      store16(w, pairsToSjis16(load16(s + k)));
      w += b - k;
    } else {
      for (; k < b; k += 2) put2(w, JisToSjis(pairAt(s, k)));
    }
  };
  // Outside a run the bytes from `from` on are still to be moved; a run's pairs begin
  // at `start` and go up to an ESC ( at an even distance after the first pair, or to
  // lastEnd, where no second byte is left before the end.
  bool inRun = false;
  std::size_t from = 0, start = 0, lastEnd = 0;
  for (std::size_t base = 0; base < n; base += 64) {
    std::uint64_t escapes = 0;
    for (std::size_t k = 0; k < 64 && base + k < n; k += 16)
      escapes |= static_cast<std::uint64_t>(static_cast<unsigned>(
                     _mm_movemask_epi8(_mm_cmpeq_epi8(load16(s + base + k), esc))))
                 << k;
    for (; escapes; escapes &= escapes - 1) {
      const std::size_t e = base + std::countr_zero(escapes);
      if (inRun) {
        if (e < start + 2 || ((e - start) & 1) || s[e + 1] != '(') continue;
        convertRun(start, e);
        inRun = false;
        from = e + 3;
        continue;
      }
      // ESC ( J and the like pass through with the bytes around them.
      if (e < from || s[e + 1] != '$') continue;
      copyOut(from, e);
      start = e + 3;  // over the escape, whatever its final byte
      if (start + 1 >= n) {  // one pair, of the last byte or the padding
        put2(w, JisToSjis(pairAt(s, start)));
        from = start + 2;
        continue;
      }
      inRun = true;
      lastEnd = std::max(start + 2, n - 1 + ((n - 1 - start) & 1));
    }
  }
  if (inRun) {
    convertRun(start, lastEnd);
    from = lastEnd;
  }
  if (from < n) copyOut(from, n);
  text.setSize(static_cast<std::size_t>(w - s));
}
#else
// The conversions to Shift_JIS never lengthen the text, so they rewrite it where it
// stands: the write position never passes the read position, and each pair is read
// before its place is written.
void jisToSjisInPlace(ByteBuffer& text) {
  unsigned char* s = reinterpret_cast<unsigned char*>(text.data());
  unsigned char* w = s;
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (i < n) {
    void* esc = std::memchr(s + i, kEsc, n - i);
    std::size_t e = esc ? static_cast<std::size_t>(static_cast<unsigned char*>(esc) - s) : n;
    if (w != s + i) std::memmove(w, s + i, e - i);
    w += e - i;
    i = e;
    if (i >= n) break;
    if (s[i + 1] != '$') {
      *w++ = kEsc;  // ESC ( J and the like pass through
      ++i;
      continue;
    }
    i += 3;  // over the escape, whatever its final byte
    for (;;) {
      // Four characters at once while all their bytes are JIS X 0208 bytes
      // (which leaves out ESC, CR and LF) and the run cannot reach the end among them,
      // as the steps below would take them one by one.
      std::uint64_t v;
      if (i + 7 < n && !((v = scan_detail::load8(reinterpret_cast<char*>(s + i))) &
                         scan_detail::kHighs) &&
          !scan_detail::hasByteBelow(v, 0x21)) {
        constexpr std::uint64_t kFirst = 0x00FF00FF00FF00FFull;
        scan_detail::store8(reinterpret_cast<char*>(w), pairsToSjis(v, kFirst, kFirst << 8, 0));
        w += 8;
        i += 8;
      } else {
        put2(w, JisToSjis(pairAt(s, i)));
        i += 2;
      }
      if (s[i] == kEsc && s[i + 1] == '(') {
        i += 3;
        break;
      }
      if (i + 1 >= n) break;
    }
  }
  text.setSize(static_cast<std::size_t>(w - s));
}

#endif

#if defined(__SSE2__)
// FF in byte k of entry b for each bit k of b.
constexpr std::array<std::uint64_t, 256> kByteMasks = [] {
  std::array<std::uint64_t, 256> t{};
  for (unsigned b = 0; b < 256; ++b)
    for (unsigned k = 0; k < 8; ++k)
      if ((b >> k) & 1) t[b] |= std::uint64_t{0xFF} << (8 * k);
  return t;
}();
inline __m128i expandBits(unsigned bits) {
  return _mm_set_epi64x(static_cast<long long>(kByteMasks[(bits >> 8) & 0xFF]),
                        static_cast<long long>(kByteMasks[bits & 0xFF]));
}

// Every EUC pair becomes a Shift_JIS pair in the same place and the other bytes stay,
// so the text is rewritten 64 bytes at a time: its high bytes are the ones that begin a
// pair where a character begins, and twoByteStarts finds which do. The arithmetic then
// runs on every byte at once (see JisToSjis, with bit 7 cleared nothing carries): the
// form of a second byte depends only on whether the byte before it is odd.
void eucToSjisInPlace(ByteBuffer& text) {
  using namespace scan_detail;
  unsigned char* s = reinterpret_cast<unsigned char*>(text.data());
  const std::size_t n = text.size();
  std::uint64_t carry = 0;  // a pair open across blocks
  __m128i before = _mm_setzero_si128();  // the 16 bytes before, bit 7 cleared
  // Rewrites the block at p; returns where its pairs begin.
  auto block = [&](unsigned char* p) -> std::uint64_t {
    const std::uint64_t high = highMask64(reinterpret_cast<const char*>(p));
    if (!high && !carry) return 0;  // no pair touches it
    const std::uint64_t carryIn = carry;
    const std::uint64_t firsts = twoByteStarts(high, carry);
    const std::uint64_t seconds = (firsts << 1) | carryIn;
    for (int k = 0; k < 4; ++k) {
      const __m128i v = load16(p + 16 * k);
      const __m128i first = expandBits(static_cast<unsigned>(firsts >> (16 * k)));
      const __m128i second = expandBits(static_cast<unsigned>(seconds >> (16 * k)));
      const __m128i x = _mm_and_si128(v, bytes16(0x7F));
      const __m128i firstOut = _mm_xor_si128(
          _mm_and_si128(_mm_srli_epi16(_mm_add_epi8(x, bytes16(0xA1)), 1), bytes16(0x7F)),
          bytes16(0xE0));
      const __m128i previous = _mm_or_si128(_mm_slli_si128(x, 1), _mm_srli_si128(before, 15));
      const __m128i afterOdd =
          _mm_cmpeq_epi8(_mm_and_si128(previous, bytes16(1)), bytes16(1));
      const __m128i lowered =
          _mm_add_epi8(_mm_add_epi8(x, bytes16(0x20)), _mm_cmplt_epi8(x, bytes16(0x60)));
      const __m128i secondOut = _mm_or_si128(_mm_and_si128(afterOdd, lowered),
                                             _mm_andnot_si128(afterOdd, _mm_add_epi8(x, bytes16(0x7E))));
      const __m128i out =
          _mm_or_si128(_mm_or_si128(_mm_and_si128(first, firstOut), _mm_and_si128(second, secondOut)),
                       _mm_andnot_si128(_mm_or_si128(first, second), v));
      store16(p + 16 * k, out);
      before = x;
    }
    return firsts;
  };
  std::size_t i = 0;
  for (; i + 64 <= n; i += 64) block(s + i);
  bool endsInPair = carry;
  if (i < n) {
    // The last bytes in a block of their own, with zeros after them as the padding.
    unsigned char last[64 + kPad] = {};
    std::memcpy(last, s + i, n - i);
    endsInPair = (block(last) >> (n - 1 - i)) & 1;
    std::memcpy(s + i, last, n - i + 1);
  }
  // A pair begun by the last byte takes the terminating 0 as its second byte.
  text.setSize(endsInPair ? n + 1 : n);
}
#else
// Every EUC pair becomes a Shift_JIS pair in the same place and the other bytes stay,
// so the text is rewritten eight bytes at a time. Which bytes begin pairs follows from
// which bytes are high and whether the first byte ends a pair begun in the word before;
// kEucWords gives that for every case. The arithmetic then runs on all eight bytes at
// once: with bit 7 cleared no byte sum can spill into the next byte (the form of the
// second byte depends only on whether the first was odd), see JisToSjis.
struct EucWord {
  std::uint64_t firstBytes;  // FF in each byte that begins a pair
  std::uint64_t carry;       // 1 when the last byte begins a pair that ends in the next word
};
constexpr std::array<EucWord, 512> kEucWords = [] {
  std::array<EucWord, 512> table{};
  for (unsigned carryIn = 0; carryIn < 2; ++carryIn)
    for (unsigned high = 0; high < 256; ++high) {
      EucWord& e = table[carryIn * 256 + high];
      for (unsigned k = carryIn; k < 8; ++k) {
        if (!((high >> k) & 1)) continue;
        e.firstBytes |= std::uint64_t{0xFF} << (8 * k);
        if (k == 7) e.carry = 1;
        ++k;  // its second byte
      }
    }
  return table;
}();

void eucToSjisInPlace(ByteBuffer& text) {
  using namespace scan_detail;
  char* s = text.data();
  const std::size_t n = text.size();
  std::uint64_t carry = 0, oddBefore = 0;  // a pair open across words, and its first byte's parity
  bool endsInPair = false;
  for (std::size_t i = 0; i < n; i += 8) {  // the padding's zeros stay zeros
    const std::uint64_t v = load8(s + i);
    const EucWord& e = kEucWords[carry * 256 + gatherHighBits(v & kHighs)];
    const std::uint64_t first = e.firstBytes;
    const std::uint64_t second = (first << 8) | (carry ? 0xFF : 0);
    store8(s + i, pairsToSjis(v, first, second, oddBefore));
    oddBefore = (v >> 56) & 1;
    carry = e.carry;
    if (i + 8 >= n) endsInPair = (first >> (8 * (n - 1 - i))) & 1;
  }
  // A pair begun by the last byte takes the terminating 0 as its second byte.
  text.setSize(endsInPair ? n + 1 : n);
}

#endif

// Converts the list's text, read in place, into a new buffer that becomes the list's
// lines. An empty result leaves the list empty, as an exhausted stream does.
void convertList(TLightStrings& list, void (*convert)(std::string_view, ByteBuffer&),
                 std::size_t growthFactor) {
  std::string_view in = list.PaddedText(kPad);
  ByteBuffer out(in.size() * growthFactor + 16);
  convert(in, out);
  if (out.size() == 0)
    list.Clear();
  else
    list.SetTextBuffer(std::move(out));
}

// What the detector sees in a first byte.
enum ByteKind : unsigned char { kOther, kLead, kEucOrKana, kEscape };
constexpr std::array<unsigned char, 256> kByteKinds = [] {
  std::array<unsigned char, 256> t{};
  for (int b = 0x80; b <= 0xFF; ++b) t[b] = (b <= 0x9F || b >= 0xE0) ? kLead : kEucOrKana;
  t[kEsc] = kEscape;
  return t;
}();

void convertListInPlace(TLightStrings& list, void (*convert)(ByteBuffer&)) {
  ByteBuffer text = list.TakeText(kPad);
  convert(text);
  if (text.size() > 0) list.SetTextBuffer(std::move(text));
}

KanjiCode decide(std::uint64_t c1, std::uint64_t c2, std::uint64_t c3) {
  if (c1 > c2 && c1 > c3) return kcShiftJIS;
  if (c2 > c1 && c2 > c3) return kcJIS;
  if (c3 > c1 && c3 > c2) return kcEUC;
  return kcUndetermined;
}

}  // namespace

namespace kanji_detail {

KanjiCode DetectByBytes(std::string_view text) {
  Bytes s = reinterpret_cast<Bytes>(text.data());
  const std::size_t n = text.size();
  std::uint64_t c1 = 0, c2 = 0, c3 = 0;
  std::size_t i = 0;
  while (i < n) {
    switch (kByteKinds[s[i]]) {
      case kOther:
        do ++i;
        while (kByteKinds[s[i]] == kOther && i < n);
        break;
      case kEscape:
        if (s[i + 1] != '$') {
          ++i;
          break;
        }
        ++c2;
        i += 3;
        // A run grows the count by one per two-byte character; its end is looked for
        // only at even distances from its start.
        do {
          i += 2;
          ++c2;
          if (s[i] == kEsc && s[i + 1] == '(') {
            i += 3;
            break;
          }
        } while (i + 1 < n);
        break;
      case kLead: {
        // Each Shift_JIS pair counts 2, as many as its bytes.
        std::size_t start = i;
        do i += 2;
        while (kByteKinds[s[i]] == kLead);
        c1 += i - start;
        break;
      }
      default:
        if (s[i + 1] >= 0xA0) {
          c3 += 2;
          i += 2;
        } else {
          ++i;
        }
        break;
    }
  }
  return decide(c1, c2, c3);
}

}  // namespace kanji_detail

namespace {
// What detection sees in 64 bytes, bit k for byte k.
struct DetectMasks {
  std::uint64_t esc, high, kana /* A0..DF */, fromA0;
};

inline DetectMasks detectMasks(const char* p) {
  using namespace scan_detail;
  return {equalMask64(p, kEsc), highMask64(p), rangeMask64(p, 0xA0, 0xDF),
          rangeMask64(p, 0xA0, 0xFF)};
}

// A character begins at a byte that is not the second of a pair. A byte of 80 or above
// takes the next with it, except one of A0..DF before a byte below A0; the pairs begun
// at 80..9F and E0..FF count for Shift_JIS, those at A0..DF for EUC. Where the text holds
// an ESC, the bytes after it follow other rules: DetectByBytes takes the whole text.
template <DetectMasks (*Masks)(const char*)>
[[gnu::always_inline]] inline KanjiCode detectByBlocks(std::string_view text) {
  const char* s = text.data();
  const std::size_t n = text.size();
  std::uint64_t c1 = 0, c3 = 0, carry = 0;
  char last[64];
  for (std::size_t i = 0; i < n; i += 64) {
    const char* p = s + i;
    unsigned char next = 0;  // the byte after the block
    if (i + 64 <= n) {
      next = static_cast<unsigned char>(s[i + 64]);
    } else {
      std::memset(last, 0, sizeof last);
      std::memcpy(last, p, n - i);
      p = last;
    }
    const DetectMasks m = Masks(p);
    if (m.esc) return kanji_detail::DetectByBytes(text);
    if (!m.high && !carry) continue;
    const std::uint64_t nextFromA0 = (m.fromA0 >> 1) | (std::uint64_t{next >= 0xA0} << 63);
    const std::uint64_t starts =
        scan_detail::twoByteStarts(m.high & ~(m.kana & ~nextFromA0), carry);
    c1 += static_cast<std::uint64_t>(std::popcount(starts & ~m.kana));
    c3 += static_cast<std::uint64_t>(std::popcount(starts & m.kana));
  }
  // Each pair counts 2, as many as its bytes.
  return decide(2 * c1, 0, 2 * c3);
}

KanjiCode detectBlocksSse(std::string_view text) { return detectByBlocks<detectMasks>(text); }

#if defined(__x86_64__) && defined(__GNUC__)
// The same with 32 bytes a load and the popcnt instruction, where the processor has them.
[[gnu::target("avx2")]] inline std::uint64_t bits64(__m256i low, __m256i high) {
  return static_cast<unsigned>(_mm256_movemask_epi8(low)) |
         static_cast<std::uint64_t>(static_cast<unsigned>(_mm256_movemask_epi8(high))) << 32;
}
[[gnu::target("avx2")]] inline DetectMasks detectMasksAvx2(const char* p) {
  const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
  const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32));
  const __m256i esc = _mm256_set1_epi8(kEsc), zero = _mm256_setzero_si256();
  const __m256i from9F = _mm256_set1_epi8(static_cast<char>(0x9F));
  const __m256i belowE0 = _mm256_set1_epi8(static_cast<char>(0xE0));
  // As signed bytes, 80..FF are -128..-1 in the same order.
  const __m256i aFromA0 = _mm256_cmpgt_epi8(a, from9F), bFromA0 = _mm256_cmpgt_epi8(b, from9F);
  return {bits64(_mm256_cmpeq_epi8(a, esc), _mm256_cmpeq_epi8(b, esc)), bits64(a, b),
          bits64(_mm256_and_si256(aFromA0, _mm256_cmpgt_epi8(belowE0, a)),
                 _mm256_and_si256(bFromA0, _mm256_cmpgt_epi8(belowE0, b))),
          bits64(_mm256_and_si256(aFromA0, _mm256_cmpgt_epi8(zero, a)),
                 _mm256_and_si256(bFromA0, _mm256_cmpgt_epi8(zero, b)))};
}
[[gnu::target("avx2,popcnt")]] KanjiCode detectBlocksAvx2(std::string_view text) {
  return detectByBlocks<detectMasksAvx2>(text);
}
#endif

KanjiCode (*bestDetectByBlocks())(std::string_view) {
#if defined(__x86_64__) && defined(__GNUC__)
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt")) return detectBlocksAvx2;
#endif
  return detectBlocksSse;
}
}  // namespace

namespace kanji_detail {
KanjiCode DetectByBlocks(std::string_view text) {
  static const auto best = bestDetectByBlocks();
  return best(text);
}
}  // namespace kanji_detail

void SjisListToEuc(TLightStrings& list) { convertList(list, sjisToText<SjisToEuc, false>, 2); }
// A lone katakana between ASCII bytes is the worst case: one byte becomes eight.
void SjisListToJis(TLightStrings& list) { convertList(list, sjisToText<SjisToJis, true>, 5); }
void JisListToSjis(TLightStrings& list) { convertListInPlace(list, jisToSjisInPlace); }
void EucListToSjis(TLightStrings& list) { convertListInPlace(list, eucToSjisInPlace); }

void ConvertKanjiCode(TLightStrings& list, KanjiCode from, KanjiCode to) {
  switch (from) {
    case kcShiftJIS:
      if (to == kcJIS) SjisListToJis(list);
      if (to == kcEUC) SjisListToEuc(list);
      break;
    case kcJIS:
      if (to == kcShiftJIS || to == kcEUC) JisListToSjis(list);
      if (to == kcEUC) SjisListToEuc(list);
      break;
    case kcEUC:
      if (to == kcShiftJIS || to == kcJIS) EucListToSjis(list);
      if (to == kcJIS) SjisListToJis(list);
      break;
    default:
      break;
  }
}

void JoinLinesConverted(TLightStrings& list, KanjiCode to, std::string_view lineEnd,
                        const std::function<void(std::string_view)>& piece,
                        std::size_t pieceBytes) {
  void (*convert)(std::string_view, ByteBuffer&) = nullptr;
  std::size_t growthFactor = 1;
  if (to == kcEUC) convert = sjisToText<SjisToEuc, false>, growthFactor = 2;
  if (to == kcJIS) convert = sjisToText<SjisToJis, true>, growthFactor = 5;
  if (!convert) {
    list.JoinLinesInPieces(lineEnd, piece);
    list.Clear();
    return;
  }
  // A byte below 80 is never the first of a pair, so after two of them (a line's CR LF)
  // the conversion starts afresh, with no pair and no JIS run open; the converted part
  // then ends with that LF, which ends a line there as it does in the whole. So each
  // part is converted and split into lines on its own.
  ByteBuffer text = list.TakeText(kPad);
  const char* s = text.data();
  const std::size_t n = text.size();
  ByteBuffer out;
  TLightStrings lines;
  for (std::size_t start = 0; start < n;) {
    std::size_t end = n;
    for (std::size_t from = start + std::max<std::size_t>(pieceBytes, 2) - 1; from < n;) {
      const void* lf = std::memchr(s + from, '\n', n - from);
      if (!lf) break;
      const std::size_t at = static_cast<std::size_t>(static_cast<const char*>(lf) - s);
      if (static_cast<unsigned char>(s[at - 1]) < 0x80) {
        end = at + 1;
        break;
      }
      from = at + 1;
    }
    out.reserve((end - start) * growthFactor + 16);
    convert({s + start, end - start}, out);
    lines.SetTextBuffer(std::move(out));
    lines.JoinLinesInPieces(lineEnd, piece);
    out = lines.TakeText(0);
    start = end;
  }
}

KanjiCode DetectKanjiCode(TLightStrings& list) {
  KanjiCode code = kanji_detail::DetectByBlocks(list.PaddedText(kPad));
  ConvertKanjiCode(list, code, kcShiftJIS);
  return code;
}

KanjiCode ConvertToShiftJIS(TLightStrings& list, KanjiCode code) {
  if (code == kcAuto) return DetectKanjiCode(list);
  ConvertKanjiCode(list, code, kcShiftJIS);
  return code;
}

const char* KanjiCodeName(KanjiCode code) {
  switch (code) {
    case kcAuto: return "Auto";
    case kcShiftJIS: return "ShiftJIS";
    case kcJIS: return "JIS";
    case kcEUC: return "EUC";
    case kcUndetermined: return "Undetermined";
    case kcUTF8: return "UTF-8";
  }
  return "Undetermined";
}

}  // namespace text
