#pragma once
// Rebuilding the analysed tag from the inspector's rows: every row's attribute takes
// the form its definition gives, in its place; a new one goes before the ">"; an
// emptied or switched-off one goes together with the space or line break in front of
// it. Attributes that have no row stay as they are, byte for byte.
#include <string>
#include <string_view>
#include <vector>

#include "inspector/tag_analysis.h"
#include "tags/tag_set.h"

namespace inspector {

// One row of the grid: its caption (a space and the attribute's name, cell 0) and its
// value (cell 1).
struct GridRow {
  std::string Caption;
  std::string Value;
};

// The tag's new text. The spans of `sel` follow the attributes through the changes; an
// attribute taken out of the tag keeps a span of length 0, and no later row finds it.
std::string rebuildTag(TAllSel& sel, const tags::TTag& definition,
                       const std::vector<GridRow>& rows);

// Whether a rebuilt text says nothing new: only the case of the letters A to Z differs.
bool sameTagText(std::string_view rebuilt, std::string_view tagText);

}  // namespace inspector
