/*
 * Finds out whether the user has a program running by walking /proc. programRunning resolves the
 * path it is given, then compares it with the executable link of each process that belongs to the
 * same user. It stops at the first match, and a /proc that cannot be opened counts as not running.
 */
#include "platform/processes.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <string_view>

namespace platform {
namespace {

std::string_view baseName(std::string_view path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string realPath(const std::string& path) {
  char buf[PATH_MAX];
  // A path that cannot be resolved is kept as given, so its file name can still match.
  return ::realpath(path.c_str(), buf) ? std::string(buf) : path;
}

// The executable a process runs; empty for a zombie or a process we may not look into.
std::string executableOf(const std::string& procEntry) {
  char buf[PATH_MAX];
  ssize_t n = ::readlink((procEntry + "/exe").c_str(), buf, sizeof buf - 1);
  if (n <= 0) return {};
  std::string exe(buf, static_cast<std::size_t>(n));
  // The program file was replaced (an upgrade) while it ran: still the same program.
  constexpr std::string_view kDeleted = " (deleted)";
  if (exe.size() > kDeleted.size() && exe.ends_with(kDeleted))
    exe.resize(exe.size() - kDeleted.size());
  return exe;
}

}  // namespace

bool programRunning(const std::string& osPath) {
  if (osPath.empty()) return false;
  const std::string program = realPath(osPath);
  // A view into program, which must therefore outlive it.
  const std::string_view name = baseName(program);
  const uid_t me = ::getuid();
  DIR* proc = ::opendir("/proc");
  if (!proc) return false;
  bool found = false;
  while (dirent* e = ::readdir(proc)) {
    std::string_view id = e->d_name;
    // Only the entries made of digits alone are processes; /proc holds other files as well.
    if (id.empty() || id.find_first_not_of("0123456789") != std::string_view::npos) continue;
    std::string entry = std::string("/proc/") + e->d_name;
    struct stat st;
    // A process can end between the listing and this call; it is then skipped like another user's.
    if (::stat(entry.c_str(), &st) != 0 || st.st_uid != me) continue;
    std::string exe = executableOf(entry);
    if (!exe.empty() && (exe == program || baseName(exe) == name)) {
      found = true;
      break;
    }
  }
  ::closedir(proc);
  return found;
}

}  // namespace platform
