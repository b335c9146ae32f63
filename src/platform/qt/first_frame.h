#pragma once
// Work that a window does not need for its first frame, done right after that frame, so
// that the window appears as soon as what it shows is ready.
#include <functional>

class QWidget;

namespace platform {

// Runs `work` once, when `window` has put its first frame on the screen. Whatever the
// user does first waits for it: a key, a click, a drop or a request to close the window
// runs `work` before the event goes on. A window that is not drawn (shown minimized)
// gets it a moment after it is shown. Nothing runs once the window is gone.
void afterFirstFrame(QWidget* window, std::function<void()> work);
// Runs at once the work of afterFirstFrame that `window` still waits for, for what needs
// it sooner; nothing when there is none.
void runFirstFrameWorkNow(QWidget* window);

}  // namespace platform
