#pragma once
// The files and folders that the program expects in its program folder.
#include <string>

namespace app {

// The help file's name, in the program folder.
inline constexpr const char* kHelpFileName = "Quilmar.hlp";

// Creates an empty file `name` in `folder` (ending in a separator) when no file of that
// name exists there. Throws platform::Error when it cannot be created.
void createMissingFile(const std::string& folder, const std::string& name);

// Creates the folder `name` in `folder` when it does not exist. Throws platform::Error.
void createMissingFolder(const std::string& folder, const std::string& name);

}  // namespace app
