/*
 * Holds a document as Shift_JIS bytes with one style index per byte and a sorted list of line
 * starts, and answers questions about lines, characters, words and searches. Edits through replace
 * change all three in step, while clear and assign set them up anew; each change raises revision_.
 * Style indices point into table_, which internStyle fills. Positions are byte offsets: the word
 * methods snap them to a character boundary, step with prevChar and nextChar, and compare the
 * classes that classAt gives.
 */
#include "platform/rich_text_model.h"

#include <algorithm>
#include <cstring>

#include "platform/sjis_codec.h"

namespace platform {
namespace {

inline unsigned char ub(char c) { return static_cast<unsigned char>(c); }

// Setting bit 0x20 lays the capitals over the small letters: 'Q' 0x51 becomes 0x71, while '[' 0x5B
// becomes 0x7B, just past 'z'.
bool isAsciiLetter(unsigned char c) { return (c | 0x20) >= 'a' && (c | 0x20) <= 'z'; }

// Takes lead byte and trail byte as one number. The single codes are tested first, because their
// lead byte 0x81 would otherwise end up as FullSymbol.
CharClass classOfPair(unsigned code) {
  if (code == 0x8140) return CharClass::Space;
  if (code == 0x815B || code == 0x8152 || code == 0x8153) return CharClass::Katakana;
  if (code == 0x8154 || code == 0x8155) return CharClass::Hiragana;
  if (code == 0x8158) return CharClass::Kanji;  // the iteration mark
  if ((code >= 0x824F && code <= 0x8258) || (code >= 0x8260 && code <= 0x8279) ||
      (code >= 0x8281 && code <= 0x829A) || (code >= 0x839F && code <= 0x8491))
    return CharClass::FullAlnum;
  if (code >= 0x829F && code <= 0x82F1) return CharClass::Hiragana;
  if (code >= 0x8340 && code <= 0x8396) return CharClass::Katakana;
  // From here the lead byte alone decides: 0x8ABF has lead 0x8A and is Kanji, 0x8740 has lead 0x87
  // and is FullSymbol.
  unsigned lead = code >> 8;
  if ((lead >= 0x88 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xEA) || lead == 0xED ||
      lead == 0xEE || lead >= 0xFA)
    return CharClass::Kanji;
  return CharClass::FullSymbol;
}

}  // namespace

// The classes whose runs count as words for find's wholeWord; a match edge of another class is not
// checked against its neighbour.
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

RichTextModel::RichTextModel() { clear(); }

void RichTextModel::clear() {
  text_.clear();
  text_.shrink_to_fit();
  styles_.clear();
  styles_.shrink_to_fit();
  // Even an empty text has one line, and lineOfOffset relies on the leading 0.
  lineStarts_.assign(1, 0);
  // Index 0 is the default style, the last resort of internStyle. Indices handed out before a
  // clear no longer hold.
  table_.assign(1, TextStyle{});
  ++revision_;
}

// Both arguments are clamped without adding them, so a huge len simply means up to the end.
std::string RichTextModel::text(std::size_t pos, std::size_t len) const {
  pos = std::min(pos, text_.size());
  return text_.substr(pos, std::min(len, text_.size() - pos));
}

RichTextModel::StyleIndex RichTextModel::internStyle(const TextStyle& style) {
  for (std::size_t i = 0; i < table_.size(); ++i)
    if (table_[i] == style) return static_cast<StyleIndex>(i);
  if (table_.size() < kMaxStyles) {
    table_.push_back(style);
    return static_cast<StyleIndex>(table_.size() - 1);
  }
  // The table is full: settle for the first entry of the same color, or failing that for entry 0.
  for (std::size_t i = 0; i < table_.size(); ++i)
    if (table_[i].color == style.color) return static_cast<StyleIndex>(i);
  return 0;
}

// A request for 8000 bytes beyond the capacity reserves 8000 + 1000 + 256 = 9256.
void RichTextModel::reserveFor(std::size_t newSize) {
  // Grow by an eighth rather than doubling: a full document must stay near two bytes
  // per byte of text.
  if (newSize > text_.capacity()) text_.reserve(newSize + newSize / 8 + 256);
  if (newSize > styles_.capacity()) styles_.reserve(newSize + newSize / 8 + 256);
}

namespace {
// How many bytes of s fit into room without splitting a character or a CR LF.
std::size_t fittingPrefix(std::string_view s, std::size_t room) {
  if (s.size() <= room) return s.size();
  std::size_t i = 0;
  while (i < s.size()) {
    // CR LF is taken as a unit: of "ab" followed by CR LF, a room of 3 takes only 2 bytes, since
    // the pair would reach 4.
    std::size_t n = (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n') ? 2
                                                                           : sjisCharLength(s, i);
    if (i + n > room) break;
    i += n;
  }
  return i;
}
}  // namespace

// Returns how many of the bytes went in, fewer than given when maxLength_ cuts them; the old range
// is removed even if none fit. The bytes must not be a view into text_, whose buffer reserveFor
// may move before they are copied.
std::size_t RichTextModel::replace(std::size_t pos, std::size_t len, std::string_view bytes,
                                   StyleIndex style) {
  pos = std::min(pos, text_.size());
  len = std::min(len, text_.size() - pos);
  std::size_t rest = text_.size() - len;
  // Tested first because the unsigned subtraction would wrap if rest were above the limit.
  std::size_t room = rest >= maxLength_ ? 0 : maxLength_ - rest;
  std::size_t n = fittingPrefix(bytes, room);
  reserveFor(rest + n);
  text_.replace(pos, len, bytes.data(), n);
  // With equal lengths the styles behind the edit keep their places and need no moving.
  if (n == len) {
    std::fill_n(styles_.begin() + static_cast<std::ptrdiff_t>(pos), n, style);
  } else {
    styles_.erase(styles_.begin() + static_cast<std::ptrdiff_t>(pos),
                  styles_.begin() + static_cast<std::ptrdiff_t>(pos + len));
    styles_.insert(styles_.begin() + static_cast<std::ptrdiff_t>(pos), n, style);
  }
  // Comes after the text change: it scans the new bytes while lineStarts_ still holds the old
  // offsets.
  updateLines(pos, len, n);
  ++revision_;
  return n;
}

// Lets the other form do the edit with index 0, then lays the given indices over the n bytes kept.
// The array needs an entry for each byte kept; bytes.size() entries are enough.
std::size_t RichTextModel::replace(std::size_t pos, std::size_t len, std::string_view bytes,
                                   const StyleIndex* styles) {
  std::size_t n = replace(pos, len, bytes, StyleIndex{0});
  std::copy_n(styles, n, styles_.begin() + static_cast<std::ptrdiff_t>(std::min(pos, text_.size())));
  return n;
}

void RichTextModel::setStyle(std::size_t pos, std::size_t len, StyleIndex style) {
  pos = std::min(pos, text_.size());
  len = std::min(len, text_.size() - pos);
  std::fill_n(styles_.begin() + static_cast<std::ptrdiff_t>(pos), len, style);
  ++revision_;
}

void RichTextModel::assign(std::string text, std::vector<StyleIndex> styles) {
  // Missing styles become index 0 and surplus ones are dropped, so that there is again one per
  // byte.
  styles.resize(text.size(), 0);
  if (text.size() > maxLength_) {
    std::size_t n = fittingPrefix(text, maxLength_);
    text.resize(n);
    styles.resize(n);
  }
  text.shrink_to_fit();
  styles.shrink_to_fit();
  text_ = std::move(text);
  styles_ = std::move(styles);
  rebuildLines();
  ++revision_;
}

// In "a", CR, LF, "b" there is no start at 2, between CR and LF, but one at 3. A CR alone also
// ends a line. s must not exceed the text's size.
bool RichTextModel::isLineStartAt(std::size_t s) const {
  if (s == 0) return true;
  char before = text_[s - 1];
  if (before == '\n') return true;
  return before == '\r' && (s == text_.size() || text_[s] != '\n');
}

void RichTextModel::rebuildLines() {
  std::size_t count = 1;
  // An upper bound, as CR LF counts twice here; the surplus is given back at the end.
  for (char c : text_) count += (c == '\n' || c == '\r');
  lineStarts_.clear();
  lineStarts_.reserve(count);
  lineStarts_.push_back(0);
  const char* p = text_.data();
  for (std::size_t s = 1; s <= text_.size(); ++s) {
    char before = p[s - 1];
    if (before == '\n' || (before == '\r' && (s == text_.size() || p[s] != '\n')))
      lineStarts_.push_back(static_cast<std::uint32_t>(s));
  }
  lineStarts_.shrink_to_fit();
}

// A line start at s depends only on the bytes s-1 and s, so an edit of [pos, pos+removed)
// can change the starts in [pos, pos+removed] and merely shifts those after it.
void RichTextModel::updateLines(std::size_t pos, std::size_t removed, std::size_t inserted) {
  std::size_t oldEnd = pos + removed;
  // The start at 0 belongs to the first line whatever the text, so it is left out of the exchange.
  std::size_t lo = std::max<std::size_t>(pos, 1);
  auto first = std::lower_bound(lineStarts_.begin(), lineStarts_.end(), lo);
  // upper_bound takes in a start exactly at oldEnd, which has to be judged again because the byte
  // before it may have changed.
  auto last = std::upper_bound(first, lineStarts_.end(), oldEnd);
  std::uint32_t fresh[64];
  std::size_t freshCount = 0;
  std::vector<std::uint32_t> many;
  // Finds the starts in the new bytes. Replacing the LF of "a", LF, "b" by CR LF gives pos 1,
  // removed 1, inserted 2: 1 and 2 are no starts, 3 is, and the list goes from {0, 2} to {0, 3}.
  for (std::size_t s = lo; s <= pos + inserted; ++s) {
    if (!isLineStartAt(s)) continue;
    if (freshCount < 64) fresh[freshCount++] = static_cast<std::uint32_t>(s);
    else many.push_back(static_cast<std::uint32_t>(s));
  }
  // Inserting 1 byte for 3 gives 0xFFFFFFFE, and adding that to 10 wraps round to 8.
  auto delta = static_cast<std::uint32_t>(inserted - removed);  // modular on purpose
  for (auto it = last; it != lineStarts_.end(); ++it) *it += delta;
  std::size_t total = freshCount + many.size();
  // Kept as numbers, since the insert below may move the list and invalidate first and last.
  std::size_t at = static_cast<std::size_t>(first - lineStarts_.begin());
  std::size_t span = static_cast<std::size_t>(last - first);
  if (total > span) {
    lineStarts_.insert(lineStarts_.begin() + static_cast<std::ptrdiff_t>(at + span), total - span, 0);
  } else if (total < span) {
    lineStarts_.erase(lineStarts_.begin() + static_cast<std::ptrdiff_t>(at + total),
                      lineStarts_.begin() + static_cast<std::ptrdiff_t>(at + span));
  }
  std::copy_n(fresh, freshCount, lineStarts_.begin() + static_cast<std::ptrdiff_t>(at));
  std::copy(many.begin(), many.end(),
            lineStarts_.begin() + static_cast<std::ptrdiff_t>(at + freshCount));
}

// The end leaves out the line break, be it one byte or CR LF; the last line ends with the text.
std::size_t RichTextModel::lineEnd(std::size_t line) const {
  if (line + 1 >= lineStarts_.size()) return text_.size();
  std::size_t next = lineStarts_[line + 1];
  if (next >= 2 && text_[next - 1] == '\n' && text_[next - 2] == '\r') return next - 2;
  return next - 1;
}

std::size_t RichTextModel::lineOfOffset(std::size_t pos) const {
  auto it = std::upper_bound(lineStarts_.begin(), lineStarts_.end(),
                             static_cast<std::uint32_t>(std::min(pos, text_.size())));
  return static_cast<std::size_t>(it - lineStarts_.begin()) - 1;
}

// The view points into text_ and holds only until the next change. The line number is not checked.
std::string_view RichTextModel::lineText(std::size_t line) const {
  std::size_t s = lineStarts_[line];
  return std::string_view(text_).substr(s, lineEnd(line) - s);
}

// The start of the character that holds the byte pos-1 (pos > 0). A trail byte can look
// like a lead byte, so step back over bytes in the lead ranges to one that cannot be a
// lead: that byte ends a character. Then walk forward; never from the text's start.
std::size_t RichTextModel::charStartBefore(std::size_t pos) const {
  const char* p = text_.data();
  std::size_t j = pos - 1;
  while (j > 0 && isSjisLead(ub(p[j - 1]))) --j;
  std::string_view all(text_);
  for (;;) {
    std::size_t n = sjisCharLength(all, j);
    // The character may also reach past pos, when pos lies inside it; callers compare its end with
    // pos to tell. For 41 83 83 and pos 3, the step back stops at 1, and the pair there ends at 3.
    if (j + n >= pos) return j;
    j += n;
  }
}

bool RichTextModel::isBoundary(std::size_t pos) const {
  if (pos == 0 || pos >= text_.size()) return pos <= text_.size();
  if (text_[pos] == '\n' && text_[pos - 1] == '\r') return false;
  std::size_t k = charStartBefore(pos);
  return k + sjisCharLength(text_, k) == pos;
}

// Moves back, never forward: inside a two-byte character to its lead byte, between CR and LF to
// the CR, past the end to the end.
std::size_t RichTextModel::snap(std::size_t pos) const {
  if (pos >= text_.size()) return text_.size();
  if (pos == 0) return 0;
  if (text_[pos] == '\n' && text_[pos - 1] == '\r') return pos - 1;
  std::size_t k = charStartBefore(pos);
  return k + sjisCharLength(text_, k) == pos ? pos : k;
}

std::size_t RichTextModel::prevChar(std::size_t pos) const {
  pos = snap(pos);
  if (pos == 0) return 0;
  if (pos >= 2 && text_[pos - 1] == '\n' && text_[pos - 2] == '\r') return pos - 2;
  return charStartBefore(pos);
}

// From inside a character this lands just behind that character, because snap first goes back to
// its start.
std::size_t RichTextModel::nextChar(std::size_t pos) const {
  pos = snap(pos);
  if (pos >= text_.size()) return text_.size();
  if (text_[pos] == '\r' && pos + 1 < text_.size() && text_[pos + 1] == '\n') return pos + 2;
  return pos + sjisCharLength(text_, pos);
}

// pos must be at a character's start: the trail byte of 83 41 would pass for the letter 'A'.
CharClass RichTextModel::classAt(std::size_t pos) const {
  if (pos >= text_.size()) return CharClass::Space;
  unsigned char c = ub(text_[pos]);
  if (c == '\r' || c == '\n') return CharClass::LineBreak;
  if (c < 0x80) {
    if (c <= 0x20 || c == 0x7F) return CharClass::Space;
    if ((c >= '0' && c <= '9') || isAsciiLetter(c) || c == '_') return CharClass::Word;
    return CharClass::Punct;
  }
  if (c >= 0xA1 && c <= 0xDF) return c <= 0xA5 ? CharClass::Punct : CharClass::HalfKana;
  if (sjisCharLength(text_, pos) == 2)
    return classOfPair(static_cast<unsigned>(c) << 8 | ub(text_[pos + 1]));
  return CharClass::Invalid;
}

std::size_t RichTextModel::wordStart(std::size_t pos) const {
  pos = snap(pos);
  std::size_t at = pos;
  // At the end of a line or of the text there is no character to judge, so the word before counts:
  // in "ab cd", 5 gives 3. An empty line gives pos itself.
  if (at == text_.size() || classAt(at) == CharClass::LineBreak) {
    if (at == 0) return 0;
    at = prevChar(at);
    if (classAt(at) == CharClass::LineBreak) return pos;
  }
  CharClass c = classAt(at);
  while (at > 0) {
    std::size_t q = prevChar(at);
    if (classAt(q) != c) break;
    at = q;
  }
  return at;
}

// The end of the run of one class at pos, without the blanks behind it: in "ab  cd", 0 gives 2. On
// a line break or at the text's end it is pos.
std::size_t RichTextModel::wordEnd(std::size_t pos) const {
  pos = snap(pos);
  std::size_t at = pos;
  if (at == text_.size() || classAt(at) == CharClass::LineBreak) {
    if (at == 0) return 0;
    std::size_t q = prevChar(at);
    if (classAt(q) == CharClass::LineBreak) return pos;
    return pos;  // the word before ends here
  }
  CharClass c = classAt(at);
  while (at < text_.size() && classAt(at) == c) at = nextChar(at);
  return at;
}

// Skips the run at pos and then the blanks, so that 0 in "ab  cd" gives 4. A line break is not
// Space and stops the skipping; starting on one steps over just that break.
std::size_t RichTextModel::nextWordStart(std::size_t pos) const {
  pos = snap(pos);
  if (pos >= text_.size()) return text_.size();
  CharClass c = classAt(pos);
  if (c == CharClass::LineBreak) return nextChar(pos);
  if (c != CharClass::Space)
    while (pos < text_.size() && classAt(pos) == c) pos = nextChar(pos);
  while (pos < text_.size() && classAt(pos) == CharClass::Space) pos = nextChar(pos);
  return pos;
}

std::size_t RichTextModel::prevWordStart(std::size_t pos) const {
  pos = snap(pos);
  std::size_t q = pos;
  while (q > 0) {
    std::size_t r = prevChar(q);
    if (classAt(r) != CharClass::Space) break;
    q = r;
  }
  if (q == 0) return 0;
  std::size_t r = prevChar(q);
  CharClass c = classAt(r);
  // Blanks at a line's start are a stop of their own: in "ab", LF, two blanks, "cd", going back
  // from 5 gives 3, and from 3 it gives 2, the line break.
  if (c == CharClass::LineBreak) return q == pos ? r : q;
  q = r;
  while (q > 0) {
    r = prevChar(q);
    if (classAt(r) != c) break;
    q = r;
  }
  return q;
}

std::size_t RichTextModel::find(std::string_view what, std::size_t from, std::size_t to,
                                FindOptions options) const {
  std::size_t size = text_.size();
  to = std::min(to, size);
  if (what.empty() || from >= to || what.size() > to - from) return npos;
  const char* p = text_.data();
  unsigned char first = ub(what[0]);
  bool foldFirst = !options.matchCase && isAsciiLetter(first);
  std::size_t k = snap(from);
  // If from lies inside a character or a CR LF, begin behind it, so that no match starts before
  // from.
  if (k < from) k = nextChar(k);
  std::string_view all(text_);
  while (k + what.size() <= to) {
    unsigned char c = ub(p[k]);
    bool candidate = c == first || (foldFirst && (c | 0x20) == (first | 0x20));
    // Stepping by whole characters keeps a search for "A" (0x41) from hitting the trail byte of 83
    // 41.
    std::size_t n = sjisCharLength(all, k);
    if (candidate) {
      // Compare character by character so that case folding never touches a trail byte.
      std::size_t i = 0, t = k, lastStart = k;
      bool ok = true;
      while (i < what.size()) {
        std::size_t tn = sjisCharLength(all, t);
        std::size_t wn = sjisCharLength(what, i);
        if (tn != wn || t + tn > to) { ok = false; break; }
        if (tn == 1) {
          unsigned char a = ub(p[t]), b = ub(what[i]);
          // Only ASCII letters fold; full-width letters are byte pairs and have to match exactly.
          if (a != b && (options.matchCase || !isAsciiLetter(a) || (a | 0x20) != (b | 0x20))) {
            ok = false;
            break;
          }
        } else if (p[t] != what[i] || p[t + 1] != what[i + 1]) {
          ok = false;
          break;
        }
        lastStart = t;
        t += tn;
        i += wn;
      }
      std::size_t end = t;
      // A match may not end between CR and LF, which would split a line break.
      if (ok && end < size && p[end] == '\n' && p[end - 1] == '\r') ok = false;
      if (ok && options.wholeWord) {
        // A neighbour of the same class means the match is part of a longer run: "cat" is refused
        // in "cat1", as letters and digits are both Word. The neighbours are looked at even
        // outside from and to.
        CharClass head = classAt(k), tail = classAt(lastStart);
        if (k > 0 && isWordClass(head) && classAt(prevChar(k)) == head) ok = false;
        if (end < size && isWordClass(tail) && classAt(end) == tail) ok = false;
      }
      if (ok) return k;
    }
    k += n;
  }
  return npos;
}

}  // namespace platform
