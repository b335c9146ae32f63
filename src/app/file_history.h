#pragma once
// The file history: how files enter it and how its menu items are captioned.
#include <string>
#include <string_view>

#include "app/string_list.h"

namespace app {

// Puts path at the top of the history unless the history already holds it (compared
// without regard to ASCII case), where it keeps its place. True when it was added.
bool addToHistory(StringList& history, const std::string& path);

// The caption of the menu item of history entry `index` (from 0): " &1" to " &9" for
// the first nine, "&10" and on without the space; a full-width space; then the path
// when it has at most 36 bytes, else its file name part.
std::string historyCaption(int index, std::string_view path);

}  // namespace app
