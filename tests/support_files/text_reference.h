#pragma once
// Character boundaries and line starts of a text by their plain rules, walked from the
// start, for holding the rich text model's incremental versions to them.
#include <set>
#include <string_view>
#include <vector>

#include "platform/sjis_codec.h"

namespace qmtest {

// Character starts found by walking forward from the start (CR LF is one character).
inline std::set<std::size_t> forwardBoundaries(std::string_view t) {
  std::set<std::size_t> b{0};
  for (std::size_t i = 0; i < t.size();) {
    std::size_t n = (t[i] == '\r' && i + 1 < t.size() && t[i + 1] == '\n') ? 2 : platform::sjisCharLength(t, i);
    i += n;
    b.insert(i);
  }
  return b;
}

// A line ends at CR LF, a lone CR or a lone LF.
inline std::vector<std::size_t> referenceLineStarts(std::string_view t) {
  std::vector<std::size_t> s{0};
  for (std::size_t i = 0; i < t.size(); ++i) {
    if (t[i] == '\n' || (t[i] == '\r' && (i + 1 == t.size() || t[i + 1] != '\n'))) s.push_back(i + 1);
  }
  return s;
}

}  // namespace qmtest
