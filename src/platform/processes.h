#pragma once
// Which programs this user has running.
#include <string>

namespace platform {

// Whether some process of this user runs the executable `osPath` (UTF-8), or a file of
// the same name: a symbolic link counts as the file it leads to, and a wrapper script as
// the program it starts when that is named like the wrapper, as Debian's
// /usr/bin/chromium starts /usr/lib/chromium/chromium. The shell still reading the
// wrapper does not count: the program it is about to start is not there yet.
bool programRunning(const std::string& osPath);

}  // namespace platform
