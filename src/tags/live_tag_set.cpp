/*
 * Looks up tags by slot and turns slots into palette button names and back, refusing what is out
 * of range or malformed.
 */
#include "tags/live_tag_set.h"

#include <cstdio>

namespace tags {

const TTag* LiveTagSet::tagAt(int page, int tag) const {
  if (page < 0 || page >= set_->PageCount || page >= kMaxPages) return nullptr;
  const TPage& p = set_->TagPages[page];
  if (tag < 0 || tag >= p.Count || tag >= kMaxTags) return nullptr;
  return &p.Tags[tag];
}

std::string PaletteButtonName(int page, int tag) {
  char name[16];
  std::snprintf(name, sizeof name, "T%02d%02d", page, tag);
  return name;
}

bool PaletteButtonIndexes(std::string_view name, int& page, int& tag) {
  auto digit = [&name](std::size_t i) { return name[i] >= '0' && name[i] <= '9'; };
  // The length is tested first, so the characters read below exist. On false, page and tag keep
  // their values.
  if (name.size() != 5 || name[0] != 'T') return false;
  for (std::size_t i = 1; i < 5; ++i)
    if (!digit(i)) return false;
  page = (name[1] - '0') * 10 + (name[2] - '0');
  tag = (name[3] - '0') * 10 + (name[4] - '0');
  return true;
}

}  // namespace tags
