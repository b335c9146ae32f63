#pragma once
// The files and folders that the program expects in its program folder.
#include <string>

namespace app {

// The help file's name, in the program folder.
inline constexpr const char* kHelpFileName = "Quilmar.hlp";

// Creates an empty file `name` in `folder` (ending in a separator) when no file of that
// name exists there. Throws platform::Error when it cannot be created, and when `name`
// is not a bare file name: a setting must not make a file outside the folder.
void createMissingFile(const std::string& folder, const std::string& name);

// Creates the folder `name` in `folder` when it does not exist. Throws platform::Error.
void createMissingFolder(const std::string& folder, const std::string& name);

// What ships in the folder of the shipped files for a program folder to copy.
inline constexpr const char* kShippedProgramFiles[] = {"Quilmar.tag", "Default.key", "Image"};

// Makes `folder` when it is missing and copies into it each of kShippedProgramFiles from
// `shipped` (both ending in a separator) that it lacks, every picture of "Image" one by
// one: whatever is there, even an empty file or a dangling link, stays. Nothing is
// copied when the two are one folder. Throws platform::Error naming what failed.
void fillProgramFolder(const std::string& folder, const std::string& shipped);

}  // namespace app
