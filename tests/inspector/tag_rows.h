#pragma once
// Attribute rows of a tag definition for the rewrite's tests: a definition made of rows,
// the grid as the inspector fills it, and the attributes of a tag that no row names.
#include <cstdint>
#include <string>
#include <vector>

#include "inspector/tag_analysis.h"
#include "inspector/tag_rewrite.h"
#include "platform/sjis_codec.h"
#include "tags/tag_set.h"

namespace qmtest {

struct Row {
  std::string name;
  std::uint8_t kind = tags::okText;
  std::int32_t quote = tags::oqQuoted;
};

inline tags::TTag definitionOf(const std::vector<Row>& rows) {
  tags::TTag def;
  def.ColCount = static_cast<int>(rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i)
    def.Cols[i] = {rows[i].name, rows[i].kind, rows[i].quote, "", ""};
  return def;
}

// The grid as the refresh fills it for the tag.
inline std::vector<inspector::GridRow> gridOf(const tags::TTag& def, const inspector::TAllSel& sel) {
  std::vector<inspector::GridRow> grid;
  const std::vector<std::string> values = inspector::rowValues(def, sel);
  for (int i = 0; i < def.ColCount; ++i) grid.push_back({inspector::rowCaption(def.Cols[i]), values[i]});
  return grid;
}

// The raw pieces of the attributes that no row names, in order.
inline std::vector<std::string> piecesWithoutRow(const inspector::TAllSel& sel, const tags::TTag& def) {
  std::vector<std::string> pieces;
  for (int j = 0; j < sel.Count; ++j) {
    bool named = false;
    for (int i = 0; i < def.ColCount; ++i)
      named = named || platform::sameTextIgnoringCase(sel.Names[j], def.Cols[i].Name);
    if (!named) pieces.push_back(sel.TagText.substr(sel.Spans[j].Start - 1, sel.Spans[j].Length));
  }
  return pieces;
}

}  // namespace qmtest
