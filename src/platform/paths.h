#pragma once
// Path helpers: the only place that knows the path separator. Paths are Shift_JIS
// strings inside the program and UTF-8 at the operating system's boundary.
#include <string>
#include <string_view>

namespace platform {

constexpr char kPathSeparator = '/';

// Index just after the last separator (0 when there is none). A double-byte
// character's second byte is never taken for a separator.
std::size_t fileNameStart(std::string_view path);

// Everything up to and including the last separator ("" when none).
std::string folderPart(std::string_view path);
// Everything after the last separator.
std::string fileNamePart(std::string_view path);
// The extension with its dot (".html"), "" when the file name has none.
std::string extensionPart(std::string_view path);

// The path as the operating system sees it (UTF-8), and back.
std::string toOsPath(std::string_view sjisPath);
// False when some character of the OS name has no Shift_JIS form.
bool fromOsPath(std::string_view osPath, std::string& sjisPath);

bool fileExists(std::string_view sjisPath);    // a file (not a folder) of that name
bool folderExists(std::string_view sjisPath);  // a folder of that name

// The file URL of an absolute path: "file://" and the path in UTF-8, every byte but
// the unreserved ones and the separators percent-encoded.
std::string fileUrl(std::string_view sjisPath);

// Where the program folder is (OS path, trailing separator), and whether it is to be
// given copies of the shipped files that it lacks. $QUILLMARK_HOME wins and is taken as
// it is; otherwise the executable's folder, unless it is not writable (an installation
// into /usr), when each user gets $XDG_DATA_HOME/quillmark, or ~/.local/share/quillmark
// when XDG_DATA_HOME is unset or, as the XDG rules say, not absolute.
struct ProgramFolderChoice {
  std::string folder;
  bool takesShippedFiles = false;
};
ProgramFolderChoice chooseProgramFolder(std::string_view quillmarkHome,
                                        std::string_view executableFolder,
                                        bool executableFolderWritable,
                                        std::string_view xdgDataHome, std::string_view home);
// The choice for this process, from its environment and executable.
ProgramFolderChoice programFolderChoice();

// The program folder of this process (Shift_JIS, trailing separator).
std::string programFolder();
// The folder of the running executable, with a trailing separator.
std::string executableFolder();
// The folder of the files that ship with the program (the tag set, its pictures, the key
// file, the help pages), with a trailing separator: the installation's data folder beside
// the executable's when there is one, otherwise (a build) the executable's folder.
std::string shippedFolder();

// The user's configuration folder ($XDG_CONFIG_HOME, else ~/.config), no trailing
// separator, in the OS encoding.
std::string configFolder();

}  // namespace platform
