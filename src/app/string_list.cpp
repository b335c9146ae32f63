/*
 * Finds an entry by its text, ignoring case; the first match wins, and -1 means none.
 */
#include "app/string_list.h"

namespace app {

int StringList::IndexOf(std::string_view s) const {
  for (std::size_t i = 0; i < items_.size(); ++i)
    if (sameTextIgnoringCase(items_[i], s)) return static_cast<int>(i);
  return -1;
}

}  // namespace app
