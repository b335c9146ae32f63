#include "text/kanji_code.h"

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

inline std::size_t copyAsciiRun(const ByteBuffer& in, std::size_t i, unsigned char*& w,
                                char stop) {
  std::size_t e = findHighOr(in.data(), i, in.size(), stop);
  std::memcpy(w, in.data() + i, e - i);
  w += e - i;
  return e;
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

// Each converter writes into `out`, reserved for its worst case beforehand.
void sjisToEucText(const ByteBuffer& in, ByteBuffer& out) {
  Bytes s = reinterpret_cast<Bytes>(in.data());
  unsigned char* w = reinterpret_cast<unsigned char*>(out.data());
  const std::size_t n = in.size();
  std::size_t i = 0;
  while (i < n) {
    if (s[i] < 0x80)
      i = copyAsciiRun(in, i, w, '\x80');
    else
      sjisChar<SjisToEuc>(s, i, w);
  }
  out.setSize(w - reinterpret_cast<unsigned char*>(out.data()));
}

void sjisToJisText(const ByteBuffer& in, ByteBuffer& out) {
  Bytes s = reinterpret_cast<Bytes>(in.data());
  unsigned char* w = reinterpret_cast<unsigned char*>(out.data());
  const std::size_t n = in.size();
  std::size_t i = 0;
  while (i < n) {
    if (s[i] < 0x80) {
      i = copyAsciiRun(in, i, w, '\x80');
      continue;
    }
    *w++ = kEsc, *w++ = '$', *w++ = 'B';
    while (i < n && s[i] >= 0x80) sjisChar<SjisToJis>(s, i, w);
    *w++ = kEsc, *w++ = '(', *w++ = 'B';
  }
  out.setSize(w - reinterpret_cast<unsigned char*>(out.data()));
}

void jisToSjisText(const ByteBuffer& in, ByteBuffer& out) {
  Bytes s = reinterpret_cast<Bytes>(in.data());
  unsigned char* w = reinterpret_cast<unsigned char*>(out.data());
  const std::size_t n = in.size();
  std::size_t i = 0;
  while (i < n) {
    const void* esc = std::memchr(s + i, kEsc, n - i);
    std::size_t e = esc ? static_cast<std::size_t>(static_cast<Bytes>(esc) - s) : n;
    std::memcpy(w, s + i, e - i);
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
      put2(w, JisToSjis(pairAt(s, i)));
      i += 2;
      if (s[i] == kEsc && s[i + 1] == '(') {
        i += 3;
        break;
      }
      if (i + 1 >= n) break;
    }
  }
  out.setSize(w - reinterpret_cast<unsigned char*>(out.data()));
}

void eucToSjisText(const ByteBuffer& in, ByteBuffer& out) {
  Bytes s = reinterpret_cast<Bytes>(in.data());
  unsigned char* w = reinterpret_cast<unsigned char*>(out.data());
  const std::size_t n = in.size();
  std::size_t i = 0;
  while (i < n) {
    if (s[i] < 0x80) {
      i = copyAsciiRun(in, i, w, '\x80');
    } else {
      put2(w, EucToSjis(pairAt(s, i)));
      i += 2;
    }
  }
  out.setSize(w - reinterpret_cast<unsigned char*>(out.data()));
}

// Joins the list, converts the text and splits the result back into the list. The
// list is emptied only once the output has its room, so that running out of memory
// leaves it as it was; an empty result leaves it empty, as an exhausted stream does.
void convertList(TLightStrings& list, void (*convert)(const ByteBuffer&, ByteBuffer&),
                 std::size_t growthFactor) {
  ByteBuffer in = list.GetTextBuffer(kPad);
  ByteBuffer out(in.size() * growthFactor + 16);
  list.Clear();
  convert(in, out);
  in.clear();
  if (out.size() > 0) list.SetTextBuffer(std::move(out));
}

KanjiCode detectText(const ByteBuffer& text) {
  Bytes s = reinterpret_cast<Bytes>(text.data());
  const std::size_t n = text.size();
  std::uint64_t c1 = 0, c2 = 0, c3 = 0;
  std::size_t i = 0;
  while (i < n) {
    unsigned char b = s[i];
    if (b < 0x80) {
      if (b == kEsc && s[i + 1] == '$') {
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
      } else {
        i = findHighOr(text.data(), i + 1, n, '\x1b');
      }
    } else if (b <= 0x9F || b >= 0xE0) {
      c1 += 2;
      i += 2;
    } else if (s[i + 1] >= 0xA0) {
      c3 += 2;
      i += 2;
    } else {
      ++i;
    }
  }
  if (c1 > c2 && c1 > c3) return kcShiftJIS;
  if (c2 > c1 && c2 > c3) return kcJIS;
  if (c3 > c1 && c3 > c2) return kcEUC;
  return kcUndetermined;
}
}  // namespace

void SjisListToEuc(TLightStrings& list) { convertList(list, sjisToEucText, 2); }
// A lone katakana between ASCII bytes is the worst case: one byte becomes eight.
void SjisListToJis(TLightStrings& list) { convertList(list, sjisToJisText, 5); }
void JisListToSjis(TLightStrings& list) { convertList(list, jisToSjisText, 1); }
void EucListToSjis(TLightStrings& list) { convertList(list, eucToSjisText, 1); }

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
  KanjiCode code;
  {
    ByteBuffer text = list.GetTextBuffer(kPad);
    code = detectText(text);
  }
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
  }
  return "Undetermined";
}

}  // namespace text
