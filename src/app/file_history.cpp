/*
 * Enters new paths at the top of the file history and builds the numbered menu captions of its
 * entries.
 */
#include "app/file_history.h"

#include "platform/paths.h"
#include "platform/sjis_codec.h"

namespace app {

bool addToHistory(StringList& history, const std::string& path) {
  if (history.IndexOf(path) >= 0) return false;
  history.Insert(0, path);
  return true;
}

std::string historyCaption(int index, std::string_view path) {
  int n = index + 1;
  std::string caption = n < 10 ? " &" + std::to_string(n) : "&" + std::to_string(n);
  caption += platform::sj("　");
  // The limit counts bytes, so 18 two-byte characters already fill it.
  caption += path.size() <= 36 ? std::string(path) : platform::fileNamePart(path);
  return caption;
}

}  // namespace app
