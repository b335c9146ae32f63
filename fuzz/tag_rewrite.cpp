// The inspector's analysis of the tag at the caret and its rewrite from the grid: any
// tag of row and other attributes in any of the forms a document writes, any definition
// of its rows, and any values the rows' forms write back; reading the rebuilt tag again
// gives the grid back and leaves the attributes without a row as they were.
#include "fuzz_input.h"
#include "inspector/tag_analysis.h"
#include "inspector/tag_rewrite.h"
#include "inspector/tag_rows.h"
#include "platform/sjis_codec.h"

using namespace inspector;
using qmtest::Row;

namespace {

const std::string& pick(qmfuzz::Input& in, const std::vector<std::string>& from) {
  return from[in.below(from.size())];
}

// Up to `most` bytes of the input without the bytes in `banned`.
std::string bytesWithout(qmfuzz::Input& in, std::size_t most, std::string_view banned) {
  std::string out;
  for (char c : in.bytes(in.below(most + 1)))
    if (banned.find(c) == banned.npos) out.push_back(c);
  return out;
}

// Quotes, "<" and ">", and the blanks that reading trims: every byte up to the space.
const std::string kNotBare = [] {
  std::string s = "\"<>";
  for (int c = 0; c <= ' '; ++c) s.push_back(static_cast<char>(c));
  return s;
}();

// A value that the row's form writes back so that it reads the same: no quote, CR, "<"
// or ">", blanks only where the row quotes it.
std::string rowValue(qmfuzz::Input& in, const Row& row) {
  if (row.kind == tags::okNoValue) return in.flag() ? "True" : "False";
  using namespace std::string_view_literals;
  if (row.quote == tags::oqQuoted) return bytesWithout(in, 8, "\"\r<>"sv);
  std::string v = bytesWithout(in, 8, kNotBare);
  if (in.below(4) == 0 && !v.empty()) v = "\"" + v + " " + bytesWithout(in, 3, kNotBare) + "\"";
  return v;
}

// An attribute as a document may write it.
std::string attribute(qmfuzz::Input& in, const std::string& name) {
  using namespace std::string_view_literals;
  switch (in.below(4)) {
    case 0: return name;
    case 1: return name + "=";
    case 2: return name + "=" + bytesWithout(in, 6, kNotBare);
    default: return name + "=\"" + bytesWithout(in, 8, "\"\r\n<>"sv) + "\"";
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  qmfuzz::Input in(data, size);
  const std::vector<std::string> rowNames = {"HREF", "ALT", "SRC", "NOWRAP", "Width", platform::sj("表示")};
  const std::vector<std::string> otherNames = {"onClick", "id", "data-x", "style", platform::sj("ポ")};
  std::vector<Row> rows;
  for (const std::string& name : rowNames)
    if (in.below(3)) rows.push_back({name, static_cast<std::uint8_t>(in.below(5)), static_cast<std::int32_t>(in.below(2))});
  const tags::TTag def = qmtest::definitionOf(rows);

  // Row names at most once each (in any case), others as often as they come; at most 9
  // written and 6 appended, so that the new tag holds no more than 15 and fits the window.
  std::string tag = pick(in, {"<IMG", "<a", "<TD", "<" + platform::sj("表")});
  std::vector<std::string> unused = rowNames;
  for (std::size_t n = in.below(10); n > 0; --n) {
    std::string name;
    if (!unused.empty() && in.flag()) {
      const std::size_t u = in.below(unused.size());
      name = unused[u];
      unused.erase(unused.begin() + static_cast<std::ptrdiff_t>(u));
      if (in.flag()) name = platform::lowerCaseLetters(name);
    } else {
      name = pick(in, otherNames);
    }
    tag += pick(in, {" ", "  ", "\r\n", " \r\n  "}) + attribute(in, name);
  }
  if (in.below(3) == 0) tag += pick(in, {" ", "\r\n"});
  tag += ">";
  const std::string text = "<P>" + std::string(in.below(400), 'x') + tag + "</P>";
  const std::size_t at = text.size() - 4 - tag.size();
  const std::size_t caret = at + 1 + in.below(tag.size() - 1);

  TAllSel sel = analyseTagIn(text, caret);
  QM_FUZZ_CHECK(sel.TagText == tag, qmfuzz::shown(tag) + " read as " + qmfuzz::shown(sel.TagText));
  std::vector<GridRow> grid = qmtest::gridOf(def, sel);
  for (std::size_t i = 0; i < rows.size(); ++i)
    if (in.flag() || rows[i].kind == tags::okNoValue) grid[i].Value = rowValue(in, rows[i]);
  const std::vector<std::string> others = qmtest::piecesWithoutRow(sel, def);
  const std::string rebuilt = rebuildTag(sel, def, grid);

  const std::string what = qmfuzz::shown(tag) + " became " + qmfuzz::shown(rebuilt);
  TAllSel again = analyseTagIn("<P>" + rebuilt + "</P>", 4);
  QM_FUZZ_CHECK(again.TagText == rebuilt, what);
  const std::vector<std::string> values = rowValues(def, again);
  for (std::size_t i = 0; i < rows.size(); ++i)
    QM_FUZZ_CHECK(values[i] == grid[i].Value,
                  what + "\nrow " + rows[i].name + " gave " + qmfuzz::shown(values[i]) + " not " + qmfuzz::shown(grid[i].Value));
  QM_FUZZ_CHECK(qmtest::piecesWithoutRow(again, def) == others, what);
  return 0;
}
