#include "platform/read_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <functional>

#include "text/line_list.h"

namespace platform {

namespace {
// Copies up to its size into the buffer, gives how many bytes it copied (0 at the end).
using ByteSource = std::function<std::size_t(char*, std::size_t)>;

// Opens the file and hands `consume` its size (0 where the file has none, such as a
// pipe) and its bytes. POSIX reads, so that every failure, a folder in the file's place
// included, has its errno.
void readFileInPieces(const std::string& osPath,
                      const std::function<void(std::size_t, const ByteSource&)>& consume) {
  struct Input {
    int fd;
    ~Input() {
      if (fd >= 0) ::close(fd);
    }
  } in{::open(osPath.c_str(), O_RDONLY | O_CLOEXEC)};
  if (in.fd < 0) throw ReadError(osPath, errno);
  struct stat st;
  std::size_t size = 0;
  if (::fstat(in.fd, &st) == 0 && S_ISREG(st.st_mode)) size = static_cast<std::size_t>(st.st_size);
  consume(size, [&](char* buffer, std::size_t room) {
    for (;;) {
      ssize_t got = ::read(in.fd, buffer, room);
      if (got >= 0) return static_cast<std::size_t>(got);
      if (errno != EINTR) throw ReadError(osPath, errno);
    }
  });
  int fd = in.fd;
  in.fd = -1;
  if (::close(fd) != 0) throw ReadError(osPath, errno);
}
}  // namespace

std::string readFileBytes(const std::string& osPath) {
  std::string bytes;
  readFileInPieces(osPath, [&](std::size_t size, const ByteSource& read) {
    bytes.reserve(size);
    char buf[8192];
    while (std::size_t n = read(buf, sizeof buf)) bytes.append(buf, n);
  });
  return bytes;
}

void LoadFromFile(text::TLightStrings& lines, const std::string& osPath) {
  lines.Clear();  // also when the file cannot be opened
  readFileInPieces(osPath, [&](std::size_t size, const ByteSource& read) {
    lines.LoadFromPieces(size, read);
  });
}

}  // namespace platform
