#pragma once
// Line lists built from and compared as vectors of lines, for tests.
#include <string>
#include <vector>

#include "text/line_list.h"

namespace qmtest {

using Lines = std::vector<std::string>;

inline Lines linesOf(const text::TLightStrings& list) {
  Lines out;
  for (int i = 0; i < list.FCount(); ++i) out.push_back(list.Get(i));
  return out;
}

inline text::TLightStrings listOf(const Lines& lines) {
  text::TLightStrings list;
  for (const auto& l : lines) list.Add(l);
  return list;
}

}  // namespace qmtest
