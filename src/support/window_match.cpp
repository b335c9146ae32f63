/*
 * Picks a window's index from a list in two passes: exact title and class first, then the start of
 * the title or the process, each stopping at its first hit.
 */
#include "support/window_match.h"

#include <string_view>

namespace support {
namespace {

// Titles are read up to 255 characters, as the platform's title look-up does.
constexpr std::size_t kTitleLimit = 255;

std::string_view readTitle(const std::string& title) {
  return std::string_view(title).substr(0, kTitleLimit);
}

}  // namespace

int findWindow(const std::vector<WindowCandidate>& windows, const std::string& title,
               const std::string& className, std::uint32_t processId) {
  TApp app{-1, processId, title};
  const int count = static_cast<int>(windows.size());
  if (!title.empty() || !className.empty()) {
    for (int i = 0; i < count && app.Wnd < 0; ++i) {
      const auto& w = windows[static_cast<std::size_t>(i)];
      if ((title.empty() || w.title == title) && (className.empty() || w.className == className))
        app.Wnd = i;
    }
  }
  // Runs only while Wnd is still -1. A title over 255 bytes cannot match here, since readTitle
  // cuts the window's title to 255 before the comparison.
  for (int i = 0; i < count && app.Wnd < 0; ++i) {
    const auto& w = windows[static_cast<std::size_t>(i)];
    bool match = app.Title.empty() ? w.processId == app.ProcessId
                                   : readTitle(w.title).starts_with(app.Title);
    if (match) app.Wnd = i;
  }
  return app.Wnd;
}

}  // namespace support
