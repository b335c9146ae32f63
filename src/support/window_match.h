#pragma once
// Finding a top-level window by title or by process, over a list of candidates given
// in the platform's order.
#include <cstdint>
#include <string>
#include <vector>

namespace support {

struct WindowCandidate {
  std::string title;      // Shift_JIS
  std::string className;  // the window's class
  std::uint32_t processId = 0;
};

// The search record: Wnd is the index of the window found, -1 while none is.
struct TApp {
  int Wnd = -1;
  std::uint32_t ProcessId = 0;
  std::string Title;
};

// First a window whose title is exactly `title` and whose class is `className` (an
// empty argument matching any), asked only when one of them is not empty; then the
// first window whose title begins with `title`, byte for byte, or when `title` is empty
// the first of process `processId`. The index found, or -1.
int findWindow(const std::vector<WindowCandidate>& windows, const std::string& title,
               const std::string& className, std::uint32_t processId);

}  // namespace support
