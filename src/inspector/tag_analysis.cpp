/*
 * Finds the tag that surrounds a caret by reading only a window of bytes, cuts it into attributes
 * and looks up its definition. windowAround picks the bytes and analyseTag searches them outwards
 * from the caret; both place the caret through bytesBefore, so they must be given the same caret.
 * The pieces cutAttributes makes are views into TagText, which splitAttributes copies into Names
 * and Values for rowValues to read.
 */
#include "inspector/tag_analysis.h"

#include <algorithm>
#include <cstdint>

#include "platform/sjis_codec.h"
#include "text/scan.h"

namespace inspector {
namespace {

// The cast matters where char is signed: Shift_JIS bytes from 128 up would be negative there and
// count as blank.
bool isBlank(char c) { return static_cast<unsigned char>(c) <= 32; }

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
  return s;
}

std::size_t bytesBefore(std::size_t caret) { return std::min(caret, kWindowBefore); }

// Cuts the attributes out of a tag's text, from `from` (0-based) up to its closing ">".
// A segment ends at a space outside quotes, at a CR (its LF is passed over), at the
// quote that closes a quoted value (which belongs to it) and at the ">".
void cutAttributes(TAllSel& sel, std::size_t from, std::vector<std::string_view>& texts) {
  // In <a href="x" b> the scan starts at 3. The closing quote at 10 cuts 8 bytes, giving the span
  // {4, 8}; the space at 11 cuts nothing; the ">" at 13 cuts b as {13, 1}.
  const std::string_view t = sel.TagText;
  const std::size_t last = t.size() - 1;
  std::size_t d = from;
  bool quoted = false;
  auto take = [&](std::size_t length) {
    // After a CR, d may stand past the end of the next segment: that one is empty.
    if (d > last || length == 0 || length > last - d + 1) return false;
    std::string_view piece = trimmed(t.substr(d, length));
    if (piece.empty()) return false;
    sel.Spans[sel.Count] = {static_cast<std::int32_t>(d + 1), static_cast<std::int32_t>(length)};
    texts.push_back(piece);
    return ++sel.Count == kMaxAttributes;
  };
  for (std::size_t k = from; k <= last; ++k) {
    const char c = t[k];
    if (k == last) {
      if (k > d) take(k - d);
      return;
    }
    if (c == '"' && !quoted) {
      quoted = true;
    } else if (c == ' ' && quoted) {
      // a space inside quotes belongs to the value
    } else if (c == ' ' || c == '\r' || c == '"') {
      bool full = k >= d && take(k - d + (c == '"' ? 1 : 0));
      d = k + (c == '\r' ? 2 : 1);
      quoted = false;
      if (full) return;
    }
  }
}

// Names and values from the attributes' texts. An attribute written twice takes the
// value of its first writing with "=" in both places.
void splitAttributes(TAllSel& sel, const std::vector<std::string_view>& texts) {
  for (std::size_t i = 0; i < texts.size(); ++i) {
    std::size_t eq = texts[i].find('=');
    if (eq == std::string_view::npos || eq == 0) {
      sel.Names[i] = texts[i];
      sel.Values[i] = "True";
      continue;
    }
    sel.Names[i] = texts[i].substr(0, eq);
    // The search ends at i at the latest, where the name matches itself, so a value is always set.
    // In A=1 a=2 the second entry matches at j = 0 and gets 1.
    for (std::size_t j = 0; j <= i; ++j) {
      std::size_t eqj = texts[j].find('=');
      if (eqj == std::string_view::npos || eqj == 0 ||
          !platform::sameTextIgnoringCase(texts[j].substr(0, eqj), sel.Names[i]))
        continue;
      sel.Values[i] = texts[j].substr(eqj + 1);
      break;
    }
  }
}

}  // namespace

TagWindow windowAround(std::size_t caret, std::size_t textLength) {
  // At caret 1000 in a text of 1100 bytes, start is 750 and the length 350. The outer min keeps
  // textLength - start from wrapping when the caret lies beyond the text.
  std::size_t start = std::min(caret - bytesBefore(caret), textLength);
  return {start, std::min(kWindowLength, textLength - start)};
}

TAllSel analyseTag(std::string_view window, std::size_t caret) {
  TAllSel sel;
  const std::size_t w = std::min(bytesBefore(caret), window.size());
  std::size_t s = 0;
  bool started = false;
  // Looks only at bytes before the caret; the byte at the caret belongs to the forward search
  // below. So a caret just before a "<" is outside, and one just before the closing ">" is still
  // inside.
  for (std::size_t i = w; i-- > 0;) {
    if (window[i] == '>') break;
    if (window[i] == '<') {
      s = i;
      started = true;
      break;
    }
  }
  if (!started) return sel;
  std::size_t e = window.find_first_of("<>", w);
  if (e == std::string_view::npos || window[e] != '>') return sel;

  sel.NotInTag = false;
  sel.TagText = window.substr(s, e - s + 1);
  std::size_t k = sel.TagText.find_first_of(" \r>");
  sel.TagName = sel.TagText.substr(1, k - 1);
  if (sel.TagText[k] != '>') {
    std::vector<std::string_view> texts;
    cutAttributes(sel, k + (sel.TagText[k] == '\r' ? 2 : 1), texts);
    splitAttributes(sel, texts);
  }
  const std::size_t windowStart = caret - w;
  sel.TagStart = static_cast<std::int32_t>(windowStart + s);
  sel.TagEnd = static_cast<std::int32_t>(windowStart + e + 1);
  sel.Caret = static_cast<std::int32_t>(caret);
  return sel;
}

TAllSel analyseTagIn(std::string_view text, std::size_t caret) {
  caret = std::min(caret, text.size());
  TagWindow w = windowAround(caret, text.size());
  return analyseTag(text.substr(w.start, w.length), caret);
}

bool tagStillAt(std::string_view textAtTag, const TAllSel& sel) {
  return !sel.NotInTag && textAtTag == sel.TagText;
}

std::optional<TagMatch> findTagDefinition(const tags::TTagSet& set, std::string_view tagName) {
  // The text <> gives an empty name, which would otherwise match a definition whose ElemName is
  // empty.
  if (tagName.empty()) return std::nullopt;
  const int pages = std::clamp(set.PageCount, 0, tags::kMaxPages);
  for (int p = 0; p < pages; ++p) {
    const tags::TPage& page = set.TagPages[p];
    const int count = std::clamp(page.Count, 0, tags::kMaxTags);
    for (int t = 0; t < count; ++t)
      if (platform::sameTextIgnoringCase(page.Tags[t].ElemName, tagName)) return TagMatch{p, t};
  }
  return std::nullopt;
}

// rebuildTag inserts the caption of a new attribute as it stands, so this space is what separates
// it from the text before it.
std::string rowCaption(const tags::TTagOpt& attribute) { return " " + attribute.Name; }

std::vector<std::string> rowValues(const tags::TTag& definition, const TAllSel& sel) {
  const int rows = std::clamp(definition.ColCount, 0, tags::kMaxCols);
  std::vector<std::string> values(rows);
  for (int i = 0; i < rows; ++i) {
    const tags::TTagOpt& a = definition.Cols[i];
    if (a.Kind == tags::okNoValue) values[i] = "False";
    // There is no break, so a later match overwrites an earlier one: a=1 a=2 shows 1, the value
    // splitAttributes gave both, but a=1 a shows True.
    for (int j = 0; j < sel.Count; ++j) {
      if (!platform::sameTextIgnoringCase(sel.Names[j], a.Name)) continue;
      std::string_view v = sel.Values[j];
      if (a.Quote == tags::oqQuoted && v.size() >= 2 && v.front() == '"' && v.back() == '"')
        v = v.substr(1, v.size() - 2);
      values[i] = v;
    }
  }
  return values;
}

int helpContextOf(std::string_view helpNo) {
  return static_cast<int>(text::parseDigits(helpNo, 10, INT32_MAX).value_or(0));
}

}  // namespace inspector
