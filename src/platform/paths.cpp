#include "platform/paths.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "platform/sjis_codec.h"

namespace platform {

std::size_t fileNameStart(std::string_view path) {
  std::size_t start = 0;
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
  sjisPath = utf8ToSjis(osPath, &lossless);
  return lossless;
}

namespace {
bool statMode(std::string_view sjisPath, mode_t kind) {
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

std::string executableFolder() {
  std::vector<char> buf(4096);
  ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size() - 1);
  std::string sjis;
  if (n <= 0) return "./";
  fromOsPath(std::string_view(buf.data(), static_cast<std::size_t>(n)), sjis);
  return folderPart(sjis);
}

std::string programFolder() {
  if (const char* home = std::getenv("QUILLMARK_HOME"); home && *home) {
    std::string sjis;
    fromOsPath(home, sjis);
    return withSeparator(sjis);
  }
  return executableFolder();
}

std::string configFolder() {
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg) return xdg;
  const char* home = std::getenv("HOME");
  return std::string(home && *home ? home : ".") + "/.config";
}

}  // namespace platform
