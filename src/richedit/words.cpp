/*
 * Sorts Shift_JIS characters into classes and finds where runs of one class begin and end. classAt
 * decides from the first byte and, for a double-byte character, hands both bytes to classOfPair.
 * The four searches pass their position through snap, then step with prevChar and nextChar while
 * the class stays the same; they only read the model and keep no state between calls.
 */
#include "richedit/words.h"

#include "richedit/rich_text_model.h"

namespace richedit {
namespace {

CharClass classOfPair(unsigned code) {
  if (code == 0x8140) return CharClass::Space;
  // These marks have lead byte 0x81, which would otherwise end as FullSymbol and cut a katakana
  // word in two at 0x815B.
  if (code == 0x815B || code == 0x8152 || code == 0x8153) return CharClass::Katakana;
  if (code == 0x8154 || code == 0x8155) return CharClass::Hiragana;
  if (code == 0x8158) return CharClass::Kanji;  // the iteration mark
  if ((code >= 0x824F && code <= 0x8258) || (code >= 0x8260 && code <= 0x8279) ||
      (code >= 0x8281 && code <= 0x829A) || (code >= 0x839F && code <= 0x8491))
    return CharClass::FullAlnum;
  if (code >= 0x829F && code <= 0x82F1) return CharClass::Hiragana;
  if (code >= 0x8340 && code <= 0x8396) return CharClass::Katakana;
  // From here the lead byte alone decides: 0x889F is Kanji, while 0x8141 matches nothing and ends
  // as FullSymbol.
  unsigned lead = code >> 8;
  if ((lead >= 0x88 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xEA) || lead == 0xED ||
      lead == 0xEE || lead >= 0xFA)
    return CharClass::Kanji;
  return CharClass::FullSymbol;
}

}  // namespace

bool isWordClass(CharClass c) {
  switch (c) {
    case CharClass::Word:
    case CharClass::HalfKana:
    case CharClass::Hiragana:
    case CharClass::Katakana:
    case CharClass::Kanji:
    case CharClass::FullAlnum:
      return true;
    default:
      return false;
  }
}

// pos must be the first byte of a character: the second byte of 0x8341 is 0x41, which would be
// classed as the letter A.
CharClass classAt(const RichTextModel& m, std::size_t pos) {
  if (pos >= m.size()) return CharClass::Space;
  unsigned char c = m.byteAt(pos);
  if (c == '\r' || c == '\n') return CharClass::LineBreak;
  if (c < 0x80) {
    if (c <= 0x20 || c == 0x7F) return CharClass::Space;
    if ((c >= '0' && c <= '9') || isAsciiLetter(c) || c == '_') return CharClass::Word;
    return CharClass::Punct;
  }
  if (c >= 0xA1 && c <= 0xDF) return c <= 0xA5 ? CharClass::Punct : CharClass::HalfKana;
  if (m.charLengthAt(pos) == 2) return classOfPair(static_cast<unsigned>(c) << 8 | m.byteAt(pos + 1));
  return CharClass::Invalid;
}

std::size_t wordStart(const RichTextModel& m, std::size_t pos) {
  pos = m.snap(pos);
  std::size_t at = pos;
  // At the end of a line or of the text the word before counts: in "ab cd" position 5 steps back
  // to the d and gives 3. On an empty line pos itself comes back.
  if (at == m.size() || classAt(m, at) == CharClass::LineBreak) {
    if (at == 0) return 0;
    at = m.prevChar(at);
    if (classAt(m, at) == CharClass::LineBreak) return pos;
  }
  CharClass c = classAt(m, at);
  while (at > 0) {
    std::size_t q = m.prevChar(at);
    if (classAt(m, q) != c) break;
    at = q;
  }
  return at;
}

std::size_t wordEnd(const RichTextModel& m, std::size_t pos) {
  pos = m.snap(pos);
  std::size_t at = pos;
  if (at == m.size() || classAt(m, at) == CharClass::LineBreak) {
    if (at == 0) return 0;
    std::size_t q = m.prevChar(at);
    if (classAt(m, q) == CharClass::LineBreak) return pos;
    return pos;  // the word before ends here
  }
  CharClass c = classAt(m, at);
  while (at < m.size() && classAt(m, at) == c) at = m.nextChar(at);
  return at;
}

std::size_t nextWordStart(const RichTextModel& m, std::size_t pos) {
  pos = m.snap(pos);
  if (pos >= m.size()) return m.size();
  CharClass c = classAt(m, pos);
  // A line break is a stop of its own, so the next line's indentation is not skipped.
  if (c == CharClass::LineBreak) return m.nextChar(pos);
  if (c != CharClass::Space)
    while (pos < m.size() && classAt(m, pos) == c) pos = m.nextChar(pos);
  while (pos < m.size() && classAt(m, pos) == CharClass::Space) pos = m.nextChar(pos);
  return pos;
}

std::size_t prevWordStart(const RichTextModel& m, std::size_t pos) {
  pos = m.snap(pos);
  std::size_t q = pos;
  while (q > 0) {
    std::size_t r = m.prevChar(q);
    if (classAt(m, r) != CharClass::Space) break;
    q = r;
  }
  if (q == 0) return 0;
  std::size_t r = m.prevChar(q);
  CharClass c = classAt(m, r);
  // In "ab\n  cd" position 5 skips back over the indentation and stops at 3; from 3 nothing was
  // skipped, so the step goes to 2, before the break.
  if (c == CharClass::LineBreak) return q == pos ? r : q;
  q = r;
  while (q > 0) {
    r = m.prevChar(q);
    if (classAt(m, r) != c) break;
    q = r;
  }
  return q;
}

}  // namespace richedit
