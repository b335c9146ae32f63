#include "app/string_list.h"

#include "platform/sjis_codec.h"

namespace app {

bool sameTextIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size();) {
    // The second byte of a double-byte character can look like a letter ("ア" is 83 41,
    // "ヂ" 83 61): it is compared exactly.
    std::size_t n = platform::sjisCharLength(a, i);
    if (n == 2) {
      if (a[i] != b[i] || a[i + 1] != b[i + 1]) return false;
      i += 2;
      continue;
    }
    auto x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (x >= 'A' && x <= 'Z') x += 32;
    if (y >= 'A' && y <= 'Z') y += 32;
    if (x != y) return false;
    ++i;
  }
  return true;
}

int StringList::IndexOf(std::string_view s) const {
  for (std::size_t i = 0; i < items_.size(); ++i)
    if (sameTextIgnoringCase(items_[i], s)) return static_cast<int>(i);
  return -1;
}

}  // namespace app
