#pragma once
// Writing a file so that a failure never leaves half of it: the bytes go to a temporary
// file in the same folder, which replaces the target only once it is complete.
#include <string>
#include <string_view>

namespace platform {

// Replaces the file at osPath (UTF-8) with `bytes`. Keeps the permissions of an
// existing file. Throws platform::Error, naming the file and the system's reason.
void writeFileAtomically(const std::string& osPath, std::string_view bytes);

// Creates the folder and its missing parents (OS path); throws platform::Error.
void makeFolders(const std::string& osPath);

}  // namespace platform
