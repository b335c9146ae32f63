#include "platform/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <utility>
#include <vector>

#include "platform/error.h"
#include "platform/sjis_codec.h"
#include "text/line_list.h"

namespace platform {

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

// The file being written: closed on every way out, and a temporary one removed unless
// it has taken the target's place.
struct Output {
  int fd = -1;
  std::string temporary;  // empty when the target itself is written
  Output() = default;
  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;
  ~Output() {
    if (fd >= 0) ::close(fd);
    if (!temporary.empty()) ::unlink(temporary.c_str());
  }
};
}  // namespace

void writeFileAtomically(const std::string& osPath,
                         const std::function<void(const ByteSink&)>& produce) {
  // A link is followed, so that the file it names is replaced and the link stays.
  // Errors name the file as it was given.
  std::string target = osPath;
  struct stat old;
  if (::lstat(osPath.c_str(), &old) == 0 && S_ISLNK(old.st_mode)) {
    if (char* real = ::realpath(osPath.c_str(), nullptr)) {
      target = real;
      std::free(real);
    }
  }
  const bool exists = ::stat(target.c_str(), &old) == 0;
  // Written where they are: a pipe, a terminal or a device, which a file put in its
  // place would destroy; a file with other names, which would keep the old text; and
  // another's file, which would become ours. A folder fails as it is opened.
  bool inPlace = exists && (!S_ISREG(old.st_mode) || old.st_nlink > 1 ||
                            (old.st_uid != ::geteuid() && ::geteuid() != 0));
  if (exists && !inPlace) {
    // Replacing would get round a file's refusal to be written; truncating would not.
    int probe = ::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (probe < 0) throw WriteError(osPath, errno);
    ::close(probe);
  }
  Output out;
  if (!inPlace) {
    std::string templ = target + ".qmXXXXXX";
    std::vector<char> name(templ.begin(), templ.end());
    name.push_back('\0');
    out.fd = ::mkstemp(name.data());
    if (out.fd >= 0) {
      out.temporary = name.data();
    } else if (errno == EACCES || errno == EPERM || errno == ENAMETOOLONG) {
      // A folder we may not add files to can still hold a file we may overwrite, and a
      // name may leave no room for a temporary one beside it.
      inPlace = true;
    }
  }
  if (inPlace)
    out.fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0666);
  if (out.fd < 0) throw WriteError(osPath, errno);
  if (!inPlace) {
    mode_t mode = 0666;
    if (exists) {
      mode = old.st_mode & 07777;
      if (::fchown(out.fd, old.st_uid, old.st_gid) != 0) {
        // Only a group we are not in can fail here: the copy keeps ours.
      }
    } else {
      mode_t mask = ::umask(0);
      ::umask(mask);
      mode &= ~mask;
    }
    if (::fchmod(out.fd, mode) != 0) throw WriteError(osPath, errno);
  }
  // The disk starts on what is written while the rest is made, so that the sync below
  // waits for little more than the last of it.
  constexpr std::size_t kWritebackStep = std::size_t{1} << 20;
  std::size_t written = 0, handedToDisk = 0;
  produce([&](std::string_view bytes) {
    if (int err = writeAll(out.fd, bytes)) throw WriteError(osPath, err);
    written += bytes.size();
    if (!inPlace && written - handedToDisk >= kWritebackStep) {
      ::sync_file_range(out.fd, static_cast<off_t>(handedToDisk),
                        static_cast<off_t>(written - handedToDisk), SYNC_FILE_RANGE_WRITE);
      handedToDisk = written;
    }
  });
  if (!inPlace && ::fsync(out.fd) != 0) throw WriteError(osPath, errno);
  if (::close(std::exchange(out.fd, -1)) != 0) throw WriteError(osPath, errno);
  if (!inPlace && ::rename(out.temporary.c_str(), target.c_str()) != 0)
    throw WriteError(osPath, errno);
  out.temporary.clear();
}

void writeFileAtomically(const std::string& osPath, std::string_view bytes) {
  writeFileAtomically(osPath, [&](const ByteSink& sink) { sink(bytes); });
}

void SaveToFile(const text::TLightStrings& lines, const std::string& osPath,
                std::string_view lineEnd) {
  writeFileAtomically(osPath, [&](const ByteSink& sink) { lines.JoinLinesInPieces(lineEnd, sink); });
}

void makeFolders(const std::string& osPath) {
  for (std::size_t pos = 1; pos <= osPath.size(); ++pos) {
    if (pos != osPath.size() && osPath[pos] != '/') continue;
    std::string part = osPath.substr(0, pos);
    struct stat st;
    if (::stat(part.c_str(), &st) == 0) continue;
    if (::mkdir(part.c_str(), 0777) != 0 && errno != EEXIST)
      throw Error(utf8ToSjis(part) + sj(" を作成できません: ") + utf8ToSjis(osErrorText(errno)));
  }
}

}  // namespace platform
