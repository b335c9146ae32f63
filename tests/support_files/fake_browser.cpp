// A stand-in browser for the browser tests. Every run appends one line to the file named
// like its executable plus ".log": "started" or, for a run whose one argument is a file
// URL, "shown", then its arguments, tab-separated. A start becomes the running instance
// when there is none and stays up until a file named like the executable plus ".stop"
// appears (at most a minute); a URL is only recorded, as a real browser hands it to the
// instance that runs.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

int main(int argc, char** argv) {
  char buf[4096];
  ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return 1;
  const std::string self(buf, static_cast<std::size_t>(n));

  const bool shown = argc == 2 && std::string(argv[1]).rfind("file:", 0) == 0;
  std::string line = shown ? "shown" : "started";
  for (int i = 1; i < argc; ++i) line += std::string("\t") + argv[i];
  line += "\n";
  int log = ::open((self + ".log").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  if (log < 0 || ::write(log, line.data(), line.size()) != static_cast<ssize_t>(line.size()))
    return 1;
  ::close(log);
  if (shown) return 0;

  int lock = ::open((self + ".lock").c_str(), O_RDWR | O_CREAT, 0644);
  if (lock < 0 || ::flock(lock, LOCK_EX | LOCK_NB) != 0) return 0;  // one runs already
  std::string pid = std::to_string(::getpid());
  int pidFile = ::open((self + ".pid").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (pidFile >= 0) {
    if (::write(pidFile, pid.data(), pid.size()) < 0) return 1;
    ::close(pidFile);
  }
  const std::string stop = self + ".stop";
  auto end = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (::access(stop.c_str(), F_OK) != 0 && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  return 0;
}
