/*
 * Path work for a program that holds paths in Shift_JIS while the system wants UTF-8. The
 * splitting functions walk a path by whole characters and all rest on fileNameStart; the file
 * tests convert through toOsPath just before they ask the system. The folder functions find the
 * executable and the environment in OS encoding, let chooseProgramFolder decide from plain
 * arguments, and convert to Shift_JIS as the last step. configFolder alone stays in the OS
 * encoding throughout.
 */
#include "platform/paths.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "platform/sjis_codec.h"

namespace platform {

std::size_t fileNameStart(std::string_view path) {
  std::size_t start = 0;
  // The index moves by whole characters, so it stands on a first byte at each test. For
  // "a/b/c.txt" start goes 0, 2, 4, and a path ending in a separator gives its own length, hence
  // an empty file name.
  for (std::size_t i = 0; i < path.size();) {
    std::size_t n = sjisCharLength(path, i);
    if (n == 1 && path[i] == kPathSeparator) start = i + 1;
    i += n;
  }
  return start;
}

std::string folderPart(std::string_view path) {
  return std::string(path.substr(0, fileNameStart(path)));
}

std::string fileNamePart(std::string_view path) {
  return std::string(path.substr(fileNameStart(path)));
}

std::string extensionPart(std::string_view path) {
  std::string_view name = path.substr(fileNameStart(path));
  std::size_t dot = std::string_view::npos;
  // The last dot wins: "a.tar.gz" gives ".gz" and a bare ".profile" gives itself. Only the file
  // name is searched, so a dot in a folder's name does not count.
  for (std::size_t i = 0; i < name.size();) {
    std::size_t n = sjisCharLength(name, i);
    if (n == 1 && name[i] == '.') dot = i;
    i += n;
  }
  return dot == std::string_view::npos ? std::string() : std::string(name.substr(dot));
}

std::string toOsPath(std::string_view sjisPath) { return sjisToUtf8(sjisPath); }

bool fromOsPath(std::string_view osPath, std::string& sjisPath) {
  bool lossless = true;
  // sjisPath is overwritten even when the result is false, so a caller that needs the old value
  // must keep it.
  sjisPath = utf8ToSjis(osPath, &lossless);
  return lossless;
}

namespace {
bool statMode(std::string_view sjisPath, mode_t kind) {
  // stat follows symbolic links, so a link counts as what it leads to, and a link to nothing
  // counts as absent.
  struct stat st;
  return !sjisPath.empty() && ::stat(toOsPath(sjisPath).c_str(), &st) == 0 &&
         (st.st_mode & S_IFMT) == kind;
}
std::string withSeparator(std::string s) {
  if (s.empty() || s.back() != kPathSeparator) s.push_back(kPathSeparator);
  return s;
}
}  // namespace

bool fileExists(std::string_view sjisPath) { return statMode(sjisPath, S_IFREG); }
bool folderExists(std::string_view sjisPath) { return statMode(sjisPath, S_IFDIR); }

std::string fileUrl(std::string_view sjisPath) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string url = "file://";
  for (unsigned char c : toOsPath(sjisPath)) {
    bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                 c == '-' || c == '.' || c == '_' || c == '~' || c == kPathSeparator;
    if (plain) {
      url.push_back(static_cast<char>(c));
    } else {
      url.push_back('%');
      url.push_back(kHex[c >> 4]);
      url.push_back(kHex[c & 15]);
    }
  }
  return url;
}

namespace {
std::string osExecutableFolder() {
  std::vector<char> buf(4096);
  // readlink writes no terminating zero, so the string is built from the length it returns.
  ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size() - 1);
  if (n <= 0) return "./";
  std::string path(buf.data(), static_cast<std::size_t>(n));
  return path.substr(0, path.rfind(kPathSeparator) + 1);
}

std::string envValue(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// HOME goes first so that the user can redirect it; the password entry serves when it is unset or
// empty.
std::string userHome() {
  if (std::string home = envValue("HOME"); !home.empty()) return home;
  const passwd* entry = ::getpwuid(::getuid());
  return entry && entry->pw_dir ? entry->pw_dir : "";
}
}  // namespace

// Reads nothing but its arguments, so each case can be tried without touching the environment.
// With an executable folder that is not writable, no XDG folder and the home "/home/u", the result
// is "/home/u/.local/share/quillmark/".
ProgramFolderChoice chooseProgramFolder(std::string_view quillmarkHome,
                                        std::string_view executableFolder,
                                        bool executableFolderWritable,
                                        std::string_view xdgDataHome, std::string_view home) {
  if (!quillmarkHome.empty()) return {withSeparator(std::string(quillmarkHome)), false};
  if (!executableFolderWritable) {
    std::string data;
    if (!xdgDataHome.empty() && xdgDataHome.front() == kPathSeparator)
      data = xdgDataHome;
    else if (!home.empty())
      data = withSeparator(std::string(home)) + ".local/share";
    // Without a home there is nowhere better: the start-up then says what it cannot make.
    if (!data.empty()) return {withSeparator(data) + "quillmark/", true};
  }
  return {withSeparator(std::string(executableFolder)), true};
}

ProgramFolderChoice programFolderChoice() {
  std::string exe = osExecutableFolder();
  return chooseProgramFolder(envValue("QUILLMARK_HOME"), exe, ::access(exe.c_str(), W_OK) == 0,
                             envValue("XDG_DATA_HOME"), userHome());
}

std::string executableFolder() {
  std::string sjis;
  fromOsPath(osExecutableFolder(), sjis);
  return sjis;
}

std::string programFolder() {
  std::string sjis;
  fromOsPath(programFolderChoice().folder, sjis);
  return sjis;
}

std::string shippedFolder() {
  // The ".." parts are resolved in the text alone, without asking the disk; whether the folder is
  // there is tested below.
  std::string installed =
      std::filesystem::path(osExecutableFolder() + QM_SHIPPED_FROM_EXECUTABLE).lexically_normal();
  std::string sjis;
  fromOsPath(withSeparator(installed), sjis);
  return folderExists(sjis) ? sjis : executableFolder();
}

std::string configFolder() {
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg) return xdg;
  // With HOME unset or empty too, the result is "./.config".
  const char* home = std::getenv("HOME");
  return std::string(home && *home ? home : ".") + "/.config";
}

}  // namespace platform
