#include "platform/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "platform/error.h"
#include "platform/sjis_codec.h"

namespace platform {
namespace {
[[noreturn]] void fail(const std::string& osPath, int err) {
  throw Error(utf8ToSjis(osPath) + sj(" に書き込めません: ") + osErrorText(err));
}
}  // namespace

void writeFileAtomically(const std::string& osPath, std::string_view bytes) {
  std::string templ = osPath + ".XXXXXX";
  std::vector<char> name(templ.begin(), templ.end());
  name.push_back('\0');
  int fd = ::mkstemp(name.data());
  if (fd < 0) fail(osPath, errno);
  auto abandon = [&](int err) {
    ::close(fd);
    ::unlink(name.data());
    fail(osPath, err);
  };
  struct stat old;
  mode_t mode = 0666;
  if (::stat(osPath.c_str(), &old) == 0) {
    mode = old.st_mode & 07777;
  } else {
    mode_t mask = ::umask(0);
    ::umask(mask);
    mode &= ~mask;
  }
  if (::fchmod(fd, mode) != 0) abandon(errno);
  for (std::size_t done = 0; done < bytes.size();) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      abandon(errno);
    }
    done += static_cast<std::size_t>(n);
  }
  if (::fsync(fd) != 0) abandon(errno);
  if (::close(fd) != 0) {
    int err = errno;
    ::unlink(name.data());
    fail(osPath, err);
  }
  if (::rename(name.data(), osPath.c_str()) != 0) {
    int err = errno;
    ::unlink(name.data());
    fail(osPath, err);
  }
}

void makeFolders(const std::string& osPath) {
  for (std::size_t pos = 1; pos <= osPath.size(); ++pos) {
    if (pos != osPath.size() && osPath[pos] != '/') continue;
    std::string part = osPath.substr(0, pos);
    struct stat st;
    if (::stat(part.c_str(), &st) == 0) continue;
    if (::mkdir(part.c_str(), 0777) != 0 && errno != EEXIST)
      throw Error(utf8ToSjis(part) + sj(" を作成できません: ") + osErrorText(errno));
  }
}

}  // namespace platform
