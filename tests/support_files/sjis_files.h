#pragma once
// Files named by Shift_JIS paths, as the program names them (see files.h).
#include <string>
#include <string_view>

#include "platform/paths.h"
#include "support_files/files.h"

namespace qmtest {

inline void put(const std::string& sjisPath, std::string_view bytes) {
  writeFile(platform::toOsPath(sjisPath), bytes);
}

// A file that may be run as a program (a script, with its "#!" line in `bytes`), and that
// reads as any other file too.
inline void putExecutable(const std::string& sjisPath, std::string_view bytes) {
  put(sjisPath, bytes);
  std::filesystem::permissions(platform::toOsPath(sjisPath), std::filesystem::perms::owner_all);
}

inline std::string bytesOf(const std::string& sjisPath) {
  return readFile(platform::toOsPath(sjisPath));
}

}  // namespace qmtest
