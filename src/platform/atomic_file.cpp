#include "platform/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "platform/error.h"
#include "platform/sjis_codec.h"

namespace platform {
namespace {
[[noreturn]] void fail(const std::string& osPath, int err) {
  throw Error(utf8ToSjis(osPath) + sj(" に書き込めません: ") + osErrorText(err));
}
}  // namespace

namespace {
int writeAll(int fd, std::string_view bytes) {
  for (std::size_t done = 0; done < bytes.size();) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    done += static_cast<std::size_t>(n);
  }
  return 0;
}

// A pipe, a device or a file with other names is written into where it is: a new file
// put in its place would destroy it or leave the other names with the old text.
void writeInPlace(const std::string& osPath, std::string_view bytes) {
  int fd = ::open(osPath.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) fail(osPath, errno);
  int err = writeAll(fd, bytes);
  if (::close(fd) != 0 && !err) err = errno;
  if (err) fail(osPath, err);
}
}  // namespace

void writeFileAtomically(const std::string& givenPath, std::string_view bytes) {
  // A link is followed, so that the file it names is replaced and the link stays.
  std::string osPath = givenPath;
  struct stat old;
  if (::lstat(givenPath.c_str(), &old) == 0 && S_ISLNK(old.st_mode)) {
    if (char* real = ::realpath(givenPath.c_str(), nullptr)) {
      osPath = real;
      std::free(real);
    }
  }
  bool exists = ::stat(osPath.c_str(), &old) == 0;
  if (exists && (!S_ISREG(old.st_mode) || old.st_nlink > 1)) return writeInPlace(osPath, bytes);
  if (exists) {
    // Replacing would get round a file's refusal to be written.
    int probe = ::open(osPath.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (probe < 0) fail(osPath, errno);
    ::close(probe);
  }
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
  mode_t mode = 0666;
  if (exists) {
    mode = old.st_mode & 07777;
    if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
      // Only a group we are not in can fail here: the copy keeps ours.
    }
  } else {
    mode_t mask = ::umask(0);
    ::umask(mask);
    mode &= ~mask;
  }
  if (::fchmod(fd, mode) != 0) abandon(errno);
  if (int err = writeAll(fd, bytes)) abandon(err);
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
