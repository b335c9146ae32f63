/*
 * Starts a private copy of sleep and asks programRunning about it by different paths, before,
 * during and after its run. The path itself, a link to it and a script of the same file name must
 * count as running; a copy under another name and an empty path must not.
 */
#include "platform/processes.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/paths.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

// A copy of sleep under a name no other test uses, in the test's program folder.
fs::path sleeper(const std::string& folder) {
  fs::path dir = fs::path(platform::toOsPath(platform::programFolder())) / folder;
  fs::create_directories(dir);
  fs::path p = dir / ("sleeper" + std::to_string(::getpid()));
  fs::copy_file("/bin/sleep", p);
  return p;
}

pid_t run(const fs::path& program) {
  std::string path = program.string();
  // Long enough to outlast the checks, while a copy left over by an aborted test still ends by
  // itself.
  char seconds[] = "30";
  char* argv[] = {path.data(), seconds, nullptr};
  pid_t pid = 0;
  EXPECT_EQ(::posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv, environ), 0);
  return pid;
}

}  // namespace

TEST(Processes, ARunningProgramIsSeenByItsFileItsLinksAndWrappersOfItsName) {
  fs::path program = sleeper("lib");
  fs::path link = program.parent_path() / "link";
  fs::create_symlink(program, link);
  fs::create_directories(program.parent_path() / "bin");
  fs::path wrapper = program.parent_path() / "bin" / program.filename();
  // The script is another file in another folder and is never started here; it shares the
  // program's file name and names its path in the exec line.
  std::ofstream(wrapper) << "#!/bin/sh\nexec '" << program.string() << "' \"$@\"\n";
  fs::permissions(wrapper, fs::perms::owner_all);
  fs::path other = program.parent_path() / "other";
  fs::copy_file(program, other);

  EXPECT_FALSE(platform::programRunning(program.string()));
  pid_t pid = run(program);
  EXPECT_TRUE(platform::programRunning(program.string()));
  EXPECT_TRUE(platform::programRunning(link.string()));
  EXPECT_TRUE(platform::programRunning(wrapper.string()));
  EXPECT_FALSE(platform::programRunning(other.string())) << "the same bytes under another name";
  EXPECT_FALSE(platform::programRunning(""));

  ::kill(pid, SIGKILL);
  // Waiting for the child makes sure that it has ended and leaves no zombie entry before the last
  // check.
  int status;
  ::waitpid(pid, &status, 0);
  EXPECT_FALSE(platform::programRunning(program.string()));
}
