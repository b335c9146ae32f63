/*
 * Edits Shift_JIS text held as bytes, style runs and a line index, which have to agree on the
 * length by the time listeners are called. An edit clamps its range, cuts the new bytes to the
 * length limit, changes bytes, lines and runs, raises the revision and then notifies. Between
 * replacements of the whole content the style table only grows, so indices already handed out keep
 * their meaning. The character functions share one backward search for a character's start.
 */
#include "richedit/rich_text_model.h"

#include <algorithm>

namespace richedit {

RichTextModel::RichTextModel() { clear(); }

void RichTextModel::clear() {
  bytes_.clear();
  runs_.clear();
  lines_.clear();
  // The fresh table holds the default style again; the length limit and the listeners stay.
  table_ = StyleTable{};
  ++revision_;
  notifyReset();
}

void RichTextModel::removeListener(TextListener* listener) {
  listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

void RichTextModel::notifyReset() {
  for (TextListener* l : listeners_) l->textReset();
}

void RichTextModel::notifyReplaced(std::size_t pos, std::size_t len, std::size_t inserted,
                                   std::size_t linesBefore) {
  // The change carries a view of removed_, so a listener that edits the model during the callback
  // overwrites the bytes later listeners see.
  TextChange change{pos, len, inserted, removed_, linesBefore};
  for (TextListener* l : listeners_) l->textReplaced(change);
}

std::string RichTextModel::text(std::size_t pos, std::size_t len) const {
  // pos is clamped first so that size() - pos cannot wrap: with 10 bytes, (8, 5) becomes (8, 2)
  // and (12, 5) becomes (10, 0).
  pos = std::min(pos, size());
  len = std::min(len, size() - pos);
  return bytes_.copy(pos, len);
}

StyleTable::Index StyleTable::intern(const TextStyle& style) {
  for (std::size_t i = 0; i < styles_.size(); ++i)
    if (styles_[i] == style) return static_cast<Index>(i);
  if (styles_.size() < kMaxStyles) {
    styles_.push_back(style);
    return static_cast<Index>(styles_.size() - 1);
  }
  // A full table gives the first entry of the same colour, whatever its font, and failing that the
  // default style.
  for (std::size_t i = 0; i < styles_.size(); ++i)
    if (styles_[i].color == style.color) return static_cast<Index>(i);
  return 0;
}

// Replaces len bytes at pos (both within the text) and tells no one yet.
std::size_t RichTextModel::replaceBytes(std::size_t pos, std::size_t len, std::string_view bytes) {
  // Room is counted after the removal: at a limit of 10, replacing 2 of 9 bytes leaves 7 and room
  // for 3. A text already over a lowered limit gets room 0 instead of a wrapped difference.
  std::size_t rest = size() - len;
  std::size_t room = rest >= maxLength_ ? 0 : maxLength_ - rest;
  std::size_t n = platform::fittingPrefix(bytes, room);
  // The old bytes must be copied before the buffer changes; without listeners the copy is saved.
  if (!listeners_.empty()) removed_ = bytes_.copy(pos, len);
  bytes_.replace(pos, len, bytes.substr(0, n));
  lines_.update(bytes_, pos, len, n);
  ++revision_;
  return n;
}

std::size_t RichTextModel::replace(std::size_t pos, std::size_t len, std::string_view bytes,
                                   StyleIndex style) {
  pos = std::min(pos, size());
  len = std::min(len, size() - pos);
  std::size_t linesBefore = lineCount();
  std::size_t n = replaceBytes(pos, len, bytes);
  // The runs take n, the bytes really inserted, or they would outgrow a text that was cut.
  runs_.replace(pos, len, n, style);
  notifyReplaced(pos, len, n, linesBefore);
  return n;
}

std::size_t RichTextModel::replace(std::size_t pos, std::size_t len, std::string_view bytes,
                                   const StyleIndex* styles) {
  pos = std::min(pos, size());
  len = std::min(len, size() - pos);
  std::size_t linesBefore = lineCount();
  std::size_t n = replaceBytes(pos, len, bytes);
  runs_.replace(pos, len, n, styles);
  notifyReplaced(pos, len, n, linesBefore);
  return n;
}

void RichTextModel::setStyle(std::size_t pos, std::size_t len, StyleIndex style) {
  pos = std::min(pos, size());
  len = std::min(len, size() - pos);
  runs_.setStyle(pos, len, style);
  ++revision_;
  for (TextListener* l : listeners_) l->stylesChanged(pos, len);
}

void RichTextModel::setColor(std::size_t pos, std::size_t len, ColorRef color) {
  pos = std::min(pos, size());
  len = std::min(len, size() - pos);
  // Each style in the range maps onto its recoloured one, entered in the table in the
  // order the runs first show it.
  StyleIndex map[256];
  bool mapped[256] = {};
  runs_.forEach(pos, len, [&](const StyleRun& r) {
    if (mapped[r.style]) return;
    // A copy, because internStyle() may grow the table and move its entries.
    TextStyle t = style(r.style);
    t.color = color;
    map[r.style] = internStyle(t);
    mapped[r.style] = true;
  });
  runs_.remap(pos, len, map);
  ++revision_;
  for (TextListener* l : listeners_) l->stylesChanged(pos, len);
}

void RichTextModel::assign(StyledText content) {
  std::string& text = content.text;
  if (text.size() > maxLength_) text.resize(platform::fittingPrefix(text, maxLength_));
  // Taken before the text is moved away; runs or styles are then fitted to this length.
  const std::size_t n = text.size();
  if (content.runs.size() > 0) {
    runs_ = std::move(content.runs);
    // Runs past the cut text are dropped. The typed zero picks the overload for one style, where a
    // bare 0 could also be a null pointer.
    if (runs_.size() > n) runs_.replace(n, runs_.size() - n, 0, StyleIndex{0});
    runs_.append(n - runs_.size(), 0);
    runs_.compact();
  } else {
    std::vector<StyleIndex>& styles = content.styles;
    styles.resize(n, 0);
    runs_.assign(styles.data(), n);
  }
  bytes_.assign(std::move(text));
  table_ = std::move(content.table);
  lines_.rebuild(bytes_.all());
  ++revision_;
  notifyReset();
}

std::size_t RichTextModel::lineEnd(std::size_t line) const {
  if (line + 1 >= lineCount()) return size();
  std::size_t next = lineStart(line + 1);
  // For "ab\r\nc" the next line starts at 4 and the end is 2; with a lone LF it starts at 3 and
  // the end is again 2.
  if (next >= 2 && byteAt(next - 1) == '\n' && byteAt(next - 2) == '\r') return next - 2;
  return next - 1;
}

std::size_t RichTextModel::lineOfOffset(std::size_t pos) const {
  return lines_.lineOf(std::min(pos, size()));
}

std::string_view RichTextModel::lineText(std::size_t line) const {
  std::size_t s = lineStart(line);
  return bytes_.span(s, lineEnd(line) - s, true);
}

std::string_view RichTextModel::span(std::size_t pos, std::size_t len) const {
  pos = std::min(pos, size());
  len = std::min(len, size() - pos);
  return bytes_.span(pos, len);
}

// The start of the character that holds the byte pos-1 (pos > 0). A trail byte can look
// like a lead byte, so step back over bytes in the lead ranges to one that cannot be a
// lead: that byte ends a character. Then walk forward; never from the text's start.
std::size_t RichTextModel::charStartBefore(std::size_t pos) const {
  std::size_t j = pos - 1;
  while (j > 0 && platform::isSjisLead(byteAt(j - 1))) --j;
  for (;;) {
    // With 'a' and four bytes 83, pos 5 steps back to 1; walking from there goes 1, 3, and 3 + 2
    // reaches 5, so the last character starts at 3.
    std::size_t n = charLengthAt(j);
    if (j + n >= pos) return j;
    j += n;
  }
}

bool RichTextModel::isBoundary(std::size_t pos) const {
  if (pos == 0 || pos >= size()) return pos <= size();
  if (byteAt(pos) == '\n' && byteAt(pos - 1) == '\r') return false;
  // Inside a double-byte character, k is that character's start and its end lies past pos.
  std::size_t k = charStartBefore(pos);
  return k + charLengthAt(k) == pos;
}

std::size_t RichTextModel::snap(std::size_t pos) const {
  if (pos >= size()) return size();
  if (pos == 0) return 0;
  if (byteAt(pos) == '\n' && byteAt(pos - 1) == '\r') return pos - 1;
  std::size_t k = charStartBefore(pos);
  return k + charLengthAt(k) == pos ? pos : k;
}

std::size_t RichTextModel::prevChar(std::size_t pos) const {
  // From inside a character this goes to the one before it: with 'a' and a double-byte character,
  // 2 snaps to 1 and gives 0.
  pos = snap(pos);
  if (pos == 0) return 0;
  if (pos >= 2 && byteAt(pos - 1) == '\n' && byteAt(pos - 2) == '\r') return pos - 2;
  return charStartBefore(pos);
}

std::size_t RichTextModel::nextChar(std::size_t pos) const {
  // From inside a character the result is that character's own end: in the same text 2 snaps to 1
  // and gives 3.
  pos = snap(pos);
  if (pos >= size()) return size();
  if (byteAt(pos) == '\r' && pos + 1 < size() && byteAt(pos + 1) == '\n') return pos + 2;
  return pos + charLengthAt(pos);
}

}  // namespace richedit
