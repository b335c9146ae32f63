#pragma once
// Writing a file so that a failure never leaves half of it: the bytes go to a temporary
// file in the same folder, which replaces the target only once it is complete. Every
// file the program writes goes through here, so it is written by one set of rules.
#include <functional>
#include <string>
#include <string_view>

#include "platform/error.h"

namespace text {
class TLightStrings;
}

namespace platform {

// Takes the bytes of the file in order, a piece at a time; throws WriteError.
using ByteSink = std::function<void(std::string_view)>;

// Replaces the file at osPath (UTF-8) with the bytes `produce` puts into its sink. A
// link is followed and stays; an existing file keeps its permissions and owner. A file
// that may not be written is refused. A pipe or device, a file with other names,
// another user's file and a file whose folder takes no temporary one are written into
// where they are. Throws WriteError.
void writeFileAtomically(const std::string& osPath,
                         const std::function<void(const ByteSink&)>& produce);
void writeFileAtomically(const std::string& osPath, std::string_view bytes);

// Writes every line of the list followed by lineEnd, as writeFileAtomically does.
void SaveToFile(const text::TLightStrings& lines, const std::string& osPath,
                std::string_view lineEnd = "\r\n");

// Creates the folder and its missing parents (OS path); throws platform::Error.
void makeFolders(const std::string& osPath);

}  // namespace platform
