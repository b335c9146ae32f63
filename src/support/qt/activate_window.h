#pragma once
// Bringing one of the program's own top-level windows to the front.
#include <cstdint>
#include <string>

namespace support {

// The program's visible top-level windows, in the order their native windows were
// made, are searched: exact title (Shift_JIS) and class (the widget's class name
// without its namespace; empty matches any) first, then the first title that begins
// with `title`, or, with an empty title, any window of process `processId`. The window
// found is raised and activated; true once it is the active window. The wait for that
// is bounded by kActivateWaitMs, after which the answer is false.
bool ActivateWindow(const std::string& title, const std::string& className,
                    std::uint32_t processId);

constexpr int kActivateWaitMs = 1000;

}  // namespace support
