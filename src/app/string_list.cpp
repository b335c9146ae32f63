#include "app/string_list.h"

namespace app {

bool sameTextIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (x >= 'A' && x <= 'Z') x += 32;
    if (y >= 'A' && y <= 'Z') y += 32;
    if (x != y) return false;
  }
  return true;
}

int StringList::IndexOf(std::string_view s) const {
  for (std::size_t i = 0; i < items_.size(); ++i)
    if (sameTextIgnoringCase(items_[i], s)) return static_cast<int>(i);
  return -1;
}

}  // namespace app
