#pragma once
// A fake browser for a test: the test suite's qm_fake_browser copied under a name of its
// own (so that tests running side by side never see each other's), either as it is or
// behind a wrapper script named like it, as Debian installs Chromium.
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support_files/files.h"

namespace qmtest {

// Retries `done` every 10 ms for at most `ms`; its last answer.
inline bool waitUntil(const std::function<bool()>& done, int ms = 5000) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (!done()) {
    if (std::chrono::steady_clock::now() >= end) return done();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

class FakeBrowser {
 public:
  // Installs it in `folder` (UTF-8): lib/NAME/NAME, and with `wrapped` the script
  // bin/NAME that runs it.
  explicit FakeBrowser(const std::filesystem::path& folder, bool wrapped = false) {
    namespace fs = std::filesystem;
    static std::atomic<int> serial{0};
    std::string name = "fakebrowser" + std::to_string(::getpid()) + "_" + std::to_string(serial++);
    fs::create_directories(folder / "lib" / name);
    program_ = folder / "lib" / name / name;
    fs::copy_file(fs::path(QM_BIN_DIR) / "qm_fake_browser", program_);
    path_ = program_;
    if (wrapped) {
      fs::create_directories(folder / "bin");
      path_ = folder / "bin" / name;
      std::ofstream(path_) << "#!/bin/sh\nexec '" << program_.string() << "' \"$@\"\n";
      fs::permissions(path_, fs::perms::owner_all);
    }
  }
  ~FakeBrowser() {
    std::ofstream(program_.string() + ".stop") << "";
    std::string pid = readFile(program_.string() + ".pid");
    if (pid.empty()) return;
    pid_t id = std::stoi(pid);
    if (!waitUntil([id] { return ended(id); }, 2000)) ::kill(id, SIGKILL);
  }

  // What the settings name: the wrapper, or the program itself.
  const std::filesystem::path& path() const { return path_; }

  // The arguments of each run of the kind ("started" or "shown"), in the order recorded.
  std::vector<std::vector<std::string>> runs(const std::string& kind) const {
    std::vector<std::vector<std::string>> found;
    std::istringstream log(readFile(program_.string() + ".log"));
    for (std::string line; std::getline(log, line);) {
      std::vector<std::string> fields;
      std::istringstream in(line);
      for (std::string f; std::getline(in, f, '\t');) fields.push_back(f);
      if (fields.empty() || fields[0] != kind) continue;
      fields.erase(fields.begin());
      found.push_back(fields);
    }
    return found;
  }
  // The runs of each kind, once there are at least `count` (at most 5 s later): a
  // browser records its run a moment after it has started.
  std::vector<std::vector<std::string>> started(std::size_t count = 0) const {
    return runsOnce("started", count);
  }
  std::vector<std::vector<std::string>> shown(std::size_t count = 0) const {
    return runsOnce("shown", count);
  }

 private:
  std::vector<std::vector<std::string>> runsOnce(const std::string& kind, std::size_t count) const {
    waitUntil([&] { return runs(kind).size() >= count; });
    return runs(kind);
  }
  // Gone, or a zombie that whoever inherited it has yet to reap.
  static bool ended(pid_t id) {
    std::string stat = readFile("/proc/" + std::to_string(id) + "/stat");
    std::size_t paren = stat.rfind(')');
    return stat.empty() || (paren != std::string::npos && paren + 2 < stat.size() &&
                            stat[paren + 2] == 'Z');
  }

  std::filesystem::path program_, path_;
};

}  // namespace qmtest
