#include "text/kanji_code.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "text/kana_tables.h"
#include "text/scan.h"

namespace text {

namespace {
// Zero bytes after every joined text: the byte after the end reads as 0, and the scans
// below may look up to five bytes past it without a bounds test.
constexpr std::size_t kPad = 8;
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
      // Four characters at once while all eight bytes are JIS X 0208 bytes (which
      // leaves out ESC, CR and LF) and the run cannot reach the end among them, as the
      // steps below would take them one by one.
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

// Detection of a text without escapes, eight bytes at a time and without a branch.
// A byte is of one of four kinds: below 80, 80..9F, A0..DF, E0..FF. The parse is in
// one of three states at each byte: at a character, on the second byte of a pair, or
// after a byte A0..DF whose class waits on the byte after it. For every four kinds in
// a row, kGroups holds, for each state at their start, the state after them and what
// they add to the Shift_JIS and EUC counts; the states are stored as shift amounts
// into the entry, so that one step of the parse is a shift and a mask.
enum DetectState { kAtChar, kOnSecondByte, kAfterKanaByte };
constexpr unsigned kStateBits = 11;  // per state in an entry: 5 next-state, 3 + 3 counts

constexpr std::array<std::uint64_t, 256> kGroups = [] {
  std::array<std::uint64_t, 256> table{};
  for (unsigned group = 0; group < 256; ++group)
    for (unsigned start = kAtChar; start <= kAfterKanaByte; ++start) {
      unsigned state = start, c1 = 0, c3 = 0;
      for (unsigned k = 0; k < 4; ++k) {
        unsigned kind = ((group >> k) & 1) | (((group >> (4 + k)) & 1) << 1);
        if (state == kOnSecondByte) {
          state = kAtChar;
          continue;
        }
        if (state == kAfterKanaByte) {
          state = kAtChar;
          if (kind >= 2) {  // A0 or above: the two make an EUC pair
            c3 += 2;
            continue;
          }
        }
        if (kind == 1 || kind == 3) {
          c1 += 2;
          state = kOnSecondByte;
        } else if (kind == 2) {
          state = kAfterKanaByte;
        }
      }
      std::uint64_t field = (state * kStateBits) | (c1 << 5) | (c3 << 8);
      table[group] |= field << (start * kStateBits);
    }
  return table;
}();

KanjiCode decide(std::uint64_t c1, std::uint64_t c2, std::uint64_t c3) {
  if (c1 > c2 && c1 > c3) return kcShiftJIS;
  if (c2 > c1 && c2 > c3) return kcJIS;
  if (c3 > c1 && c3 > c2) return kcEUC;
  return kcUndetermined;
}

KanjiCode detectWithoutEscapes(std::string_view text) {
  using namespace scan_detail;
  const char* s = text.data();
  const std::size_t n = text.size();
  std::uint64_t c1 = 0, c3 = 0;
  std::uint64_t shift = kAtChar * kStateBits;
  auto step = [&](std::uint64_t entry) {
    std::uint64_t sel = entry >> shift;
    shift = sel & 31;
    c1 += (sel >> 5) & 7;
    c3 += (sel >> 8) & 7;
  };
  // Bytes past the end read as the padding's zeros, which count for nothing.
  for (std::size_t i = 0; i < n; i += 8) {
    std::uint64_t v = load8(s + i);
    std::uint64_t h = v & kHighs, p = (v << 1) & kHighs, q = (v << 2) & kHighs;
    unsigned lo = gatherHighBits(h & ~(p ^ q));  // 80..9F, E0..FF
    unsigned hi = gatherHighBits(h & (p | q));   // A0..FF
    std::uint64_t first = kGroups[(lo & 0x0F) | ((hi & 0x0F) << 4)];
    std::uint64_t second = kGroups[(lo >> 4) | (hi & 0xF0)];
    step(first);
    step(second);
  }
  return decide(c1, 0, c3);
}

KanjiCode detectText(std::string_view text) {
  if (!std::memchr(text.data(), kEsc, text.size())) return detectWithoutEscapes(text);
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
}  // namespace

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

KanjiCode DetectKanjiCode(TLightStrings& list) {
  KanjiCode code = detectText(list.PaddedText(kPad));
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
