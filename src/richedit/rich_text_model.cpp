#include "richedit/rich_text_model.h"

#include <algorithm>
#include <cstring>

#include "platform/sjis_codec.h"

namespace richedit {
namespace {

inline unsigned char ub(char c) { return static_cast<unsigned char>(c); }

bool isAsciiLetter(unsigned char c) { return (c | 0x20) >= 'a' && (c | 0x20) <= 'z'; }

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

RichTextModel::RichTextModel() { clear(); }

void RichTextModel::clear() {
  buf_.clear();
  buf_.shrink_to_fit();
  styles_.clear();
  styles_.shrink_to_fit();
  gapStart_ = gapLength_ = size_ = 0;
  starts_.assign(1, 0);
  stepLine_ = 0;
  stepDelta_ = 0;
  table_.assign(1, TextStyle{});
  ++revision_;
}

std::string_view RichTextModel::text() const {
  moveGap(size_);
  return std::string_view(buf_.data(), size_);
}

std::string RichTextModel::text(std::size_t pos, std::size_t len) const {
  pos = std::min(pos, size_);
  len = std::min(len, size_ - pos);
  std::string out;
  out.reserve(len);
  std::size_t end = pos + len;
  if (pos < gapStart_) out.append(buf_, pos, std::min(end, gapStart_) - pos);
  if (end > gapStart_) {
    std::size_t from = std::max(pos, gapStart_);
    out.append(buf_, from + gapLength_, end - from);
  }
  return out;
}

// Moving the gap costs the bytes between its old and new place: next to the caret,
// where edits happen, that is a few bytes.
void RichTextModel::moveGap(std::size_t to) const {
  if (to == gapStart_) return;
  char* b = buf_.data();
  StyleIndex* st = styles_.data();
  if (to < gapStart_) {
    std::size_t n = gapStart_ - to;
    std::memmove(b + to + gapLength_, b + to, n);
    std::memmove(st + to + gapLength_, st + to, n);
  } else {
    std::size_t n = to - gapStart_;
    std::memmove(b + gapStart_, b + gapStart_ + gapLength_, n);
    std::memmove(st + gapStart_, st + gapStart_ + gapLength_, n);
  }
  gapStart_ = to;
}

// Puts the gap at pos, swallows the removed bytes after it and makes it at least room
// bytes wide, growing by an eighth rather than doubling so that a full document stays
// near two bytes per byte of text.
void RichTextModel::openGap(std::size_t pos, std::size_t removed, std::size_t room) {
  moveGap(pos);
  gapLength_ += removed;
  size_ -= removed;
  if (gapLength_ >= room) return;
  std::size_t newSize = size_ + room;
  std::size_t gap = room + newSize / 8 + 256;
  std::string nb(size_ + gap, '\0');
  std::vector<StyleIndex> ns(size_ + gap, 0);
  std::size_t tail = size_ - pos;
  std::memcpy(nb.data(), buf_.data(), pos);
  std::memcpy(nb.data() + pos + gap, buf_.data() + pos + gapLength_, tail);
  std::memcpy(ns.data(), styles_.data(), pos);
  std::memcpy(ns.data() + pos + gap, styles_.data() + pos + gapLength_, tail);
  buf_.swap(nb);
  styles_.swap(ns);
  gapLength_ = gap;
}

RichTextModel::StyleIndex RichTextModel::internStyle(const TextStyle& style) {
  for (std::size_t i = 0; i < table_.size(); ++i)
    if (table_[i] == style) return static_cast<StyleIndex>(i);
  if (table_.size() < kMaxStyles) {
    table_.push_back(style);
    return static_cast<StyleIndex>(table_.size() - 1);
  }
  for (std::size_t i = 0; i < table_.size(); ++i)
    if (table_[i].color == style.color) return static_cast<StyleIndex>(i);
  return 0;
}

namespace {
// How many bytes of s fit into room without splitting a character or a CR LF.
std::size_t fittingPrefix(std::string_view s, std::size_t room) {
  if (s.size() <= room) return s.size();
  std::size_t i = 0;
  while (i < s.size()) {
    std::size_t n = (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n') ? 2
                                                                           : platform::sjisCharLength(s, i);
    if (i + n > room) break;
    i += n;
  }
  return i;
}
}  // namespace

std::size_t RichTextModel::replace(std::size_t pos, std::size_t len, std::string_view bytes,
                                   StyleIndex style) {
  pos = std::min(pos, size_);
  len = std::min(len, size_ - pos);
  std::size_t rest = size_ - len;
  std::size_t room = rest >= maxLength_ ? 0 : maxLength_ - rest;
  std::size_t n = fittingPrefix(bytes, room);
  openGap(pos, len, n);
  std::memcpy(buf_.data() + pos, bytes.data(), n);
  std::memset(styles_.data() + pos, style, n);
  gapStart_ += n;
  gapLength_ -= n;
  size_ += n;
  updateLines(pos, len, n);
  ++revision_;
  return n;
}

std::size_t RichTextModel::replace(std::size_t pos, std::size_t len, std::string_view bytes,
                                   const StyleIndex* styles) {
  pos = std::min(pos, size_);
  std::size_t n = replace(pos, len, bytes, StyleIndex{0});
  // The inserted bytes lie just before the gap.
  std::memcpy(styles_.data() + pos, styles, n);
  return n;
}

void RichTextModel::setStyle(std::size_t pos, std::size_t len, StyleIndex style) {
  pos = std::min(pos, size_);
  len = std::min(len, size_ - pos);
  std::size_t end = pos + len;
  if (pos < gapStart_) std::memset(styles_.data() + pos, style, std::min(end, gapStart_) - pos);
  if (end > gapStart_) {
    std::size_t from = std::max(pos, gapStart_);
    std::memset(styles_.data() + from + gapLength_, style, end - from);
  }
  ++revision_;
}

void RichTextModel::assign(std::string text, std::vector<StyleIndex> styles) {
  styles.resize(text.size(), 0);
  if (text.size() > maxLength_) {
    std::size_t n = fittingPrefix(text, maxLength_);
    text.resize(n);
    styles.resize(n);
  }
  // Trimming copies the text: only worth it when much room is spare.
  if (text.capacity() > text.size() + text.size() / 16 + 4096) text.shrink_to_fit();
  if (styles.capacity() > styles.size() + styles.size() / 16 + 4096) styles.shrink_to_fit();
  buf_ = std::move(text);
  styles_ = std::move(styles);
  size_ = buf_.size();
  gapStart_ = size_;
  gapLength_ = 0;
  rebuildLines();
  ++revision_;
}

bool RichTextModel::isLineStartAt(std::size_t s) const {
  if (s == 0) return true;
  unsigned char before = byteAt(s - 1);
  if (before == '\n') return true;
  return before == '\r' && (s == size_ || byteAt(s) != '\n');
}

void RichTextModel::rebuildLines() {
  std::string_view t = text();
  const char* b = t.data();
  const char* e = b + t.size();
  std::size_t lf = static_cast<std::size_t>(std::count(b, e, '\n'));
  std::size_t cr = static_cast<std::size_t>(std::count(b, e, '\r'));
  starts_.clear();
  starts_.reserve(1 + lf + cr);
  starts_.push_back(0);
  // Our texts break lines with CR LF only: find the LFs, and walk byte by byte only
  // when some CR stands alone.
  std::size_t pairs = 0;
  for (const char* q = b; (q = static_cast<const char*>(std::memchr(q, '\n', static_cast<std::size_t>(e - q)))) != nullptr; ++q) {
    pairs += q > b && q[-1] == '\r';
    starts_.push_back(static_cast<std::uint32_t>(q - b + 1));
  }
  if (pairs != cr) {
    starts_.assign(1, 0);
    for (std::size_t s = 1; s <= t.size(); ++s) {
      char before = t[s - 1];
      if (before == '\n' || (before == '\r' && (s == t.size() || t[s] != '\n')))
        starts_.push_back(static_cast<std::uint32_t>(s));
    }
  }
  starts_.shrink_to_fit();
  stepLine_ = starts_.size();
  stepDelta_ = 0;
}

// The first line whose start is at pos or after (lineCount() when none).
std::size_t RichTextModel::firstLineStartAtOrAfter(std::size_t pos) const {
  std::size_t lo = 0, hi = starts_.size();
  while (lo < hi) {
    std::size_t mid = (lo + hi) / 2;
    if (lineStart(mid) < pos) lo = mid + 1;
    else hi = mid;
  }
  return lo;
}

void RichTextModel::realizeStep() {
  if (stepDelta_ != 0)
    for (std::size_t i = stepLine_ + 1; i < starts_.size(); ++i) starts_[i] += stepDelta_;
  stepLine_ = starts_.size();
  stepDelta_ = 0;
}

// Adds delta to the starts of the lines after `line`, lazily: only the entries between
// the old and the new place of the pending shift are touched.
void RichTextModel::shiftLinesAfter(std::size_t line, std::uint32_t delta) {
  if (delta == 0) return;
  if (stepDelta_ == 0 || stepLine_ >= starts_.size()) {
    stepLine_ = line;
    stepDelta_ = delta;
    return;
  }
  if (line >= stepLine_) {
    for (std::size_t i = stepLine_ + 1; i <= line && i < starts_.size(); ++i) starts_[i] += stepDelta_;
  } else {
    for (std::size_t i = line + 1; i <= stepLine_ && i < starts_.size(); ++i) starts_[i] -= stepDelta_;
  }
  stepLine_ = line;
  stepDelta_ += delta;
}

// A line start at s depends only on the bytes s-1 and s, so an edit of [pos, pos+removed)
// can change the starts in [pos, pos+removed] and merely shifts those after it.
void RichTextModel::updateLines(std::size_t pos, std::size_t removed, std::size_t inserted) {
  std::size_t oldEnd = pos + removed;
  std::size_t lo = std::max<std::size_t>(pos, 1);
  std::size_t first = firstLineStartAtOrAfter(lo);
  std::size_t last = firstLineStartAtOrAfter(oldEnd + 1);
  std::vector<std::uint32_t> fresh;
  for (std::size_t s = lo; s <= pos + inserted; ++s)
    if (isLineStartAt(s)) fresh.push_back(static_cast<std::uint32_t>(s));
  auto delta = static_cast<std::uint32_t>(inserted - removed);  // modulo 2^32 on purpose
  if (fresh.size() == last - first) {
    for (std::size_t k = 0; k < fresh.size(); ++k) {
      std::size_t i = first + k;
      starts_[i] = fresh[k] - (i > stepLine_ ? stepDelta_ : 0u);
    }
    shiftLinesAfter(last - 1, delta);
    return;
  }
  realizeStep();
  for (std::size_t i = last; i < starts_.size(); ++i) starts_[i] += delta;
  starts_.erase(starts_.begin() + static_cast<std::ptrdiff_t>(first),
                starts_.begin() + static_cast<std::ptrdiff_t>(last));
  starts_.insert(starts_.begin() + static_cast<std::ptrdiff_t>(first), fresh.begin(), fresh.end());
  stepLine_ = starts_.size();
}

std::size_t RichTextModel::lineEnd(std::size_t line) const {
  if (line + 1 >= starts_.size()) return size_;
  std::size_t next = lineStart(line + 1);
  if (next >= 2 && byteAt(next - 1) == '\n' && byteAt(next - 2) == '\r') return next - 2;
  return next - 1;
}

std::size_t RichTextModel::lineOfOffset(std::size_t pos) const {
  pos = std::min(pos, size_);
  // The last line whose start is at pos or before.
  std::size_t lo = 0, hi = starts_.size();
  while (lo + 1 < hi) {
    std::size_t mid = (lo + hi) / 2;
    if (lineStart(mid) <= pos) lo = mid;
    else hi = mid;
  }
  return lo;
}

RichTextModel::LineSpan RichTextModel::lineSpan(std::size_t line) const {
  std::size_t s = lineStart(line), e = lineEnd(line);
  if (gapStart_ > s && gapStart_ < e) moveGap(e);
  std::size_t at = s < gapStart_ ? s : s + gapLength_;
  return {std::string_view(buf_.data() + at, e - s), styles_.data() + at};
}

RichTextModel::LineSpan RichTextModel::span(std::size_t pos, std::size_t len) const {
  pos = std::min(pos, size_);
  len = std::min(len, size_ - pos);
  std::size_t end = pos + len;
  if (gapStart_ > pos && gapStart_ < end) moveGap(gapStart_ - pos <= end - gapStart_ ? pos : end);
  std::size_t at = pos < gapStart_ ? pos : pos + gapLength_;
  return {std::string_view(buf_.data() + at, len), styles_.data() + at};
}

std::size_t RichTextModel::charLengthAt(std::size_t i) const {
  return (platform::isSjisLead(byteAt(i)) && i + 1 < size_ && platform::isSjisTrail(byteAt(i + 1))) ? 2 : 1;
}

// The start of the character that holds the byte pos-1 (pos > 0). A trail byte can look
// like a lead byte, so step back over bytes in the lead ranges to one that cannot be a
// lead: that byte ends a character. Then walk forward; never from the text's start.
std::size_t RichTextModel::charStartBefore(std::size_t pos) const {
  std::size_t j = pos - 1;
  while (j > 0 && platform::isSjisLead(byteAt(j - 1))) --j;
  for (;;) {
    std::size_t n = charLengthAt(j);
    if (j + n >= pos) return j;
    j += n;
  }
}

bool RichTextModel::isBoundary(std::size_t pos) const {
  if (pos == 0 || pos >= size_) return pos <= size_;
  if (byteAt(pos) == '\n' && byteAt(pos - 1) == '\r') return false;
  std::size_t k = charStartBefore(pos);
  return k + charLengthAt(k) == pos;
}

std::size_t RichTextModel::snap(std::size_t pos) const {
  if (pos >= size_) return size_;
  if (pos == 0) return 0;
  if (byteAt(pos) == '\n' && byteAt(pos - 1) == '\r') return pos - 1;
  std::size_t k = charStartBefore(pos);
  return k + charLengthAt(k) == pos ? pos : k;
}

std::size_t RichTextModel::prevChar(std::size_t pos) const {
  pos = snap(pos);
  if (pos == 0) return 0;
  if (pos >= 2 && byteAt(pos - 1) == '\n' && byteAt(pos - 2) == '\r') return pos - 2;
  return charStartBefore(pos);
}

std::size_t RichTextModel::nextChar(std::size_t pos) const {
  pos = snap(pos);
  if (pos >= size_) return size_;
  if (byteAt(pos) == '\r' && pos + 1 < size_ && byteAt(pos + 1) == '\n') return pos + 2;
  return pos + charLengthAt(pos);
}

CharClass RichTextModel::classAt(std::size_t pos) const {
  if (pos >= size_) return CharClass::Space;
  unsigned char c = byteAt(pos);
  if (c == '\r' || c == '\n') return CharClass::LineBreak;
  if (c < 0x80) {
    if (c <= 0x20 || c == 0x7F) return CharClass::Space;
    if ((c >= '0' && c <= '9') || isAsciiLetter(c) || c == '_') return CharClass::Word;
    return CharClass::Punct;
  }
  if (c >= 0xA1 && c <= 0xDF) return c <= 0xA5 ? CharClass::Punct : CharClass::HalfKana;
  if (charLengthAt(pos) == 2) return classOfPair(static_cast<unsigned>(c) << 8 | byteAt(pos + 1));
  return CharClass::Invalid;
}

std::size_t RichTextModel::wordStart(std::size_t pos) const {
  pos = snap(pos);
  std::size_t at = pos;
  if (at == size_ || classAt(at) == CharClass::LineBreak) {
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

std::size_t RichTextModel::wordEnd(std::size_t pos) const {
  pos = snap(pos);
  std::size_t at = pos;
  if (at == size_ || classAt(at) == CharClass::LineBreak) {
    if (at == 0) return 0;
    std::size_t q = prevChar(at);
    if (classAt(q) == CharClass::LineBreak) return pos;
    return pos;  // the word before ends here
  }
  CharClass c = classAt(at);
  while (at < size_ && classAt(at) == c) at = nextChar(at);
  return at;
}

std::size_t RichTextModel::nextWordStart(std::size_t pos) const {
  pos = snap(pos);
  if (pos >= size_) return size_;
  CharClass c = classAt(pos);
  if (c == CharClass::LineBreak) return nextChar(pos);
  if (c != CharClass::Space)
    while (pos < size_ && classAt(pos) == c) pos = nextChar(pos);
  while (pos < size_ && classAt(pos) == CharClass::Space) pos = nextChar(pos);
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
  std::size_t size = size_;
  to = std::min(to, size);
  if (what.empty() || from >= to || what.size() > to - from) return npos;
  std::string_view all = text();
  const char* p = all.data();
  unsigned char first = ub(what[0]);
  bool foldFirst = !options.matchCase && isAsciiLetter(first);
  std::size_t k = snap(from);
  if (k < from) k = nextChar(k);
  while (k + what.size() <= to) {
    unsigned char c = ub(p[k]);
    bool candidate = c == first || (foldFirst && (c | 0x20) == (first | 0x20));
    std::size_t n = platform::sjisCharLength(all, k);
    if (candidate) {
      // Compare character by character so that case folding never touches a trail byte.
      std::size_t i = 0, t = k, lastStart = k;
      bool ok = true;
      while (i < what.size()) {
        std::size_t tn = platform::sjisCharLength(all, t);
        std::size_t wn = platform::sjisCharLength(what, i);
        if (tn != wn || t + tn > to) { ok = false; break; }
        if (tn == 1) {
          unsigned char a = ub(p[t]), b = ub(what[i]);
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
      if (ok && end < size && p[end] == '\n' && p[end - 1] == '\r') ok = false;
      if (ok && options.wholeWord) {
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

}  // namespace richedit
