#include "support/start_program.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <chrono>
#include <cstdlib>
#include <cstring>

#include "platform/paths.h"

extern char** environ;

namespace support {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

bool isExecutableFile(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

std::string trimmed(const std::string& s) {
  // Like the program's other trims: every control character and blank counts.
  std::size_t b = 0, e = s.size();
  while (b < e && static_cast<unsigned char>(s[b]) <= ' ') ++b;
  while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ') --e;
  return s.substr(b, e - b);
}

struct Word {
  std::string text;        // quotes dropped
  std::size_t begin, end;  // its span in the line, quotes included
};

std::vector<Word> wordsOf(const std::string& line) {
  std::vector<Word> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && isBlank(line[i])) ++i;
    if (i == line.size()) break;
    Word w{{}, i, i};
    bool quoted = false;
    for (; i < line.size() && (quoted || !isBlank(line[i])); ++i) {
      if (line[i] == '"')
        quoted = !quoted;
      else
        w.text.push_back(line[i]);
    }
    w.end = i;
    words.push_back(std::move(w));
  }
  return words;
}

std::string withoutQuotes(std::string_view s) {
  std::string out;
  for (char c : s)
    if (c != '"') out.push_back(c);
  return out;
}

// Writes all of buf, retrying after signals; async-signal-safe.
void writeAll(int fd, const void* buf, std::size_t n) {
  const char* p = static_cast<const char*>(buf);
  while (n > 0) {
    ssize_t k = ::write(fd, p, n);
    if (k < 0 && errno == EINTR) continue;
    if (k <= 0) return;
    p += k;
    n -= static_cast<std::size_t>(k);
  }
}

// Reads exactly n bytes unless end of file or the deadline comes first; returns the
// count read, or -1 on timeout.
long readUntil(int fd, void* buf, std::size_t n, std::chrono::steady_clock::time_point deadline,
               bool bounded) {
  char* p = static_cast<char*>(buf);
  std::size_t got = 0;
  while (got < n) {
    int timeout = -1;
    if (bounded) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) return -1;
      timeout = static_cast<int>(left.count());
    }
    pollfd pfd{fd, POLLIN, 0};
    int r = ::poll(&pfd, 1, timeout);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) break;
    if (r == 0) return -1;
    ssize_t k = ::read(fd, p + got, n - got);
    if (k < 0 && errno == EINTR) continue;
    if (k <= 0) break;
    got += static_cast<std::size_t>(k);
  }
  return static_cast<long>(got);
}

}  // namespace

std::optional<std::string> resolveExecutable(const std::string& name) {
  if (name.empty()) return std::nullopt;
  if (name.find('/') != std::string::npos)
    return isExecutableFile(name) ? std::optional<std::string>(name) : std::nullopt;
  const char* path = std::getenv("PATH");
  std::string dirs = path && *path ? path : "/usr/local/bin:/usr/bin:/bin";
  std::size_t start = 0;
  while (start <= dirs.size()) {
    std::size_t colon = dirs.find(':', start);
    if (colon == std::string::npos) colon = dirs.size();
    std::string dir = dirs.substr(start, colon - start);
    std::string candidate = (dir.empty() ? std::string(".") : dir) + "/" + name;
    if (isExecutableFile(candidate)) return candidate;
    start = colon + 1;
  }
  return std::nullopt;
}

std::optional<CommandLine> splitCommandLine(const std::string& line,
                                            const ExecutableResolver& resolve) {
  std::string whole = trimmed(line);
  if (whole.empty()) return std::nullopt;
  if (whole.size() < PATH_MAX)
    if (auto program = resolve(whole)) return CommandLine{*program, {whole}};
  std::vector<Word> words = wordsOf(whole);
  for (std::size_t n = words.size(); n >= 1; --n) {
    // No file has a name this long; looking them all up would take ages on a long line.
    std::size_t span = words[n - 1].end - words[0].begin;
    if (span >= 2 * PATH_MAX) continue;
    // The run keeps the blanks between its words as they were written.
    std::string name = n == 1 ? words[0].text
                              : withoutQuotes(std::string_view(whole).substr(words[0].begin, span));
    if (name.size() >= PATH_MAX) continue;
    if (auto program = resolve(name)) {
      CommandLine cl{*program, {name}};
      for (std::size_t i = n; i < words.size(); ++i) cl.argv.push_back(words[i].text);
      return cl;
    }
  }
  return std::nullopt;
}

std::uint32_t spawnDetached(const std::string& path, const std::vector<std::string>& argv,
                            int execWaitMs) {
  // Everything the children need is made before fork: after it only async-signal-safe
  // calls are allowed.
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return 0;

  // A middle child starts the program and exits at once, so the program is handed to
  // init (no zombie of ours) and is not in our process group. The pipe tells us the
  // program's id, then either its exec's errno or, closing on exec, its success.
  pid_t middle = ::fork();
  if (middle < 0) {
    ::close(fds[0]);
    ::close(fds[1]);
    return 0;
  }
  if (middle == 0) {
    ::close(fds[0]);
    pid_t child = ::fork();
    if (child == 0) {
      ::setsid();
      sigset_t none;
      sigemptyset(&none);
      ::sigprocmask(SIG_SETMASK, &none, nullptr);
      for (int sig : {SIGPIPE, SIGCHLD, SIGINT, SIGTERM, SIGHUP}) ::signal(sig, SIG_DFL);
      // Our descriptors are not the program's.
      ::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC);
      ::execve(path.c_str(), args.data(), environ);
      int err = errno;
      writeAll(fds[1], &err, sizeof err);
      ::_exit(127);
    }
    std::int32_t id = child;
    int err = errno;
    writeAll(fds[1], &id, sizeof id);
    if (child < 0) writeAll(fds[1], &err, sizeof err);
    ::_exit(0);
  }
  ::close(fds[1]);
  int status;
  while (::waitpid(middle, &status, 0) < 0 && errno == EINTR) {
  }
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(execWaitMs);
  std::int32_t id = 0;
  std::uint32_t result = 0;
  if (readUntil(fds[0], &id, sizeof id, deadline, false) == sizeof id && id > 0) {
    result = static_cast<std::uint32_t>(id);
    if (execWaitMs > 0) {
      int err = 0;
      // End of file: the exec closed the pipe. A timeout leaves the program running.
      if (readUntil(fds[0], &err, sizeof err, deadline, true) == sizeof err) result = 0;
    }
  }
  ::close(fds[0]);
  return result;
}

std::uint32_t StartProgram(const std::string& commandLine, int ShowMode) {
  // ShowMode is not passed on: X lets no one but the program and its window manager
  // decide how its first window shows, which is normally.
  (void)ShowMode;
  auto cl = splitCommandLine(platform::toOsPath(commandLine));
  if (!cl) return 0;
  return spawnDetached(cl->program, cl->argv, kStartWaitMs);
}

}  // namespace support
