#pragma once
// Reading a file: opened and read one way, so that a failure is reported one way
// whatever the file.
#include <string>

#include "platform/error.h"

namespace text {
class TLightStrings;
}

namespace platform {

// The bytes of the file at osPath (UTF-8). Throws ReadError.
std::string readFileBytes(const std::string& osPath);

// Replaces the list's lines by those of the file at osPath (UTF-8), split as the list
// splits a file. Throws ReadError, and the list's own IndexError for a file too large
// for it; the file is closed first.
void LoadFromFile(text::TLightStrings& lines, const std::string& osPath);

}  // namespace platform
