#include "inspector/tag_rewrite.h"

#include <algorithm>

#include "platform/sjis_codec.h"

namespace inspector {
namespace {

std::string_view withoutSpaces(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

bool isSeparator(char c) { return c == ' ' || c == '\r'; }

// How many bytes in front of the attribute at `st` (0-based, `ln` long) go with it when
// it is taken out: the CR LF or the space that separates it from what precedes it. None
// when something else stands there (a closing quote), or when nothing separates it from
// what follows: taking the separator then would join the two neighbours.
std::size_t separatorInFront(std::string_view t, std::size_t st, std::size_t ln) {
  const std::size_t after = st + ln;
  if (after + 1 < t.size() && !isSeparator(t[after])) return 0;
  if (st >= 2 && t[st - 1] == '\n' && t[st - 2] == '\r') return 2;
  if (st >= 1 && t[st - 1] == ' ') return 1;
  return 0;
}

// The attribute as a row writes it after `name`: name="value", name=value, or the bare
// name of a no-value attribute.
std::string written(const std::string& name, const tags::TTagOpt& a, const std::string& v) {
  if (a.Kind == tags::okNoValue) return name;
  return a.Quote == tags::oqQuoted ? name + "=\"" + v + "\"" : name + "=" + v;
}

void shiftLater(TAllSel& sel, int j, std::int64_t by) {
  for (int k = j + 1; k < sel.Count; ++k)
    if (sel.Spans[k].Start != 0) sel.Spans[k].Start = static_cast<std::int32_t>(sel.Spans[k].Start + by);
}

}  // namespace

std::string rebuildTag(TAllSel& sel, const tags::TTag& definition,
                       const std::vector<GridRow>& rows) {
  std::string t = sel.TagText;
  if (sel.NotInTag || t.empty()) return t;
  const int count = std::min<int>(std::clamp(definition.ColCount, 0, tags::kMaxCols),
                                  static_cast<int>(rows.size()));
  for (int i = 0; i < count; ++i) {
    const tags::TTagOpt& a = definition.Cols[i];
    const std::string& v = rows[i].Value;
    const std::string_view n = withoutSpaces(rows[i].Caption);
    if (n.empty()) continue;
    const bool noValue = a.Kind == tags::okNoValue;
    const bool on = !noValue || platform::sameTextIgnoringCase(v, "True");

    int j = 0;
    while (j < sel.Count &&
           (sel.Spans[j].Length == 0 || !platform::sameTextIgnoringCase(sel.Names[j], n)))
      ++j;
    if (j == sel.Count) {
      if (!v.empty() && on) t.insert(t.size() - 1, written(rows[i].Caption, a, v));
      continue;
    }

    const std::size_t st = static_cast<std::size_t>(sel.Spans[j].Start - 1);
    const std::size_t ln = static_cast<std::size_t>(sel.Spans[j].Length);
    const bool off = v.empty() || (noValue && platform::sameTextIgnoringCase(v, "False"));
    const std::size_t x = off ? separatorInFront(t, st, ln) : 0;
    t.erase(st - x, ln + x);
    shiftLater(sel, j, -static_cast<std::int64_t>(ln + x));
    std::string s = v.empty() || !on ? std::string() : written(sel.Names[j], a, v);
    t.insert(st - x, s);
    sel.Spans[j].Length = static_cast<std::int32_t>(s.size());
    shiftLater(sel, j, static_cast<std::int64_t>(s.size()));
  }
  return t;
}

bool sameTagText(std::string_view rebuilt, std::string_view tagText) {
  return platform::sameTextIgnoringCase(rebuilt, tagText);
}

}  // namespace inspector
