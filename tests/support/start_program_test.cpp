/*
 * Tests splitting a command line whose program path may hold unquoted blanks, finding the
 * executable, and starting it. The splitting tests pass a made-up resolver, so the paths in their
 * lines need not exist, while the tests of finding and starting work on real files. Where a
 * started script has something to report, it writes a file, and the test waits for that file
 * before comparing.
 */
#include "support/start_program.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>

#include "platform/paths.h"
#include "platform/sjis_codec.h"
#include "support_files/files.h"

using namespace support;
namespace fs = std::filesystem;

namespace {

// Resolves only the names of the set, as they are written.
ExecutableResolver only(std::set<std::string> names) {
  // The prefix tells the resolved program apart from the name as written: for "/opt/my other" the
  // program is "/resolved/opt/my", while argv[0] stays "/opt/my".
  return [names](const std::string& n) -> std::optional<std::string> {
    if (names.count(n)) return "/resolved" + n;
    return std::nullopt;
  };
}

// A folder whose path has blanks, in the test's fresh program folder (UTF-8).
fs::path blankFolder() {
  fs::path dir = fs::path(platform::toOsPath(platform::programFolder())) / "my tools" / "two  blanks";
  fs::create_directories(dir);
  return dir;
}

// A script that writes its arguments, one a line, to `out` and exits at once.
fs::path makeScript(const fs::path& dir, const std::string& name, const fs::path& out) {
  fs::path script = dir / name;
  std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '"
                        << out.string() << "'\n";
  fs::permissions(script, fs::perms::owner_all);
  return script;
}

// Looks up to 500 times, 10 ms apart, so about five seconds. A file that never comes reads as
// empty, and the caller's comparison then fails.
std::string waitForFile(const fs::path& p) {
  for (int i = 0; i < 500 && !fs::exists(p); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  // The shell creates the file when it opens the redirection, before anything is written, so a
  // file that exists may still be empty. The pause leaves time for the contents.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  return qmtest::readFile(p);
}

}  // namespace

TEST(CommandLine, ProgramIsTheLongestLeadingRunThatIsExecutable) {
  // Both "/opt/my" and "/opt/my app/run" are known, so stopping at the first match would give the
  // wrong program for "/opt/my app/run a.html". With "/opt/my other" the longer run is unknown and
  // "other" becomes an argument.
  auto resolve = only({"/opt/my app/run", "/opt/my", "/bin/tool", "/a  b/c", "/x y"});
  struct Case {
    const char* line;
    const char* program;  // nullptr: not startable
    std::vector<std::string> argv;
  } cases[] = {
      {"/opt/my app/run", "/resolved/opt/my app/run", {"/opt/my app/run"}},
      {"  /opt/my app/run  ", "/resolved/opt/my app/run", {"/opt/my app/run"}},
      {"/opt/my app/run a.html", "/resolved/opt/my app/run", {"/opt/my app/run", "a.html"}},
      {"/opt/my other", "/resolved/opt/my", {"/opt/my", "other"}},
      {"\"/opt/my app/run\" \"x y\" z", "/resolved/opt/my app/run",
       {"/opt/my app/run", "x y", "z"}},
      {"/bin/tool  -a\t\"b c\"d", "/resolved/bin/tool", {"/bin/tool", "-a", "b cd"}},
      {"/a  b/c  d", "/resolved/a  b/c", {"/a  b/c", "d"}},  // blanks kept as written
      {"/x y", "/resolved/x y", {"/x y"}},
      {"/bin/nothing here", nullptr, {}},
      {"   ", nullptr, {}},
  };
  for (const auto& c : cases) {
    auto cl = splitCommandLine(c.line, resolve);
    if (!c.program) {
      EXPECT_FALSE(cl) << c.line;
      continue;
    }
    // Stops the test here, since the next lines dereference the result.
    ASSERT_TRUE(cl) << c.line;
    EXPECT_EQ(cl->program, c.program) << c.line;
    EXPECT_EQ(cl->argv, c.argv) << c.line;
  }
}

TEST(CommandLine, HugeLineIsDecidedAtOnce) {
  // Only runs short enough to be a file name are looked up.
  std::string line;
  // Makes 500,000 bytes. Building each leading run in turn would copy about 25 billion bytes in
  // all, which the time limit below is there to catch.
  for (int i = 0; i < 100000; ++i) line += "word ";
  std::size_t longest = 0;
  auto resolve = [&](const std::string& n) -> std::optional<std::string> {
    longest = std::max(longest, n.size());
    return n == "word" ? std::optional<std::string>("/bin/word") : std::nullopt;
  };
  auto start = std::chrono::steady_clock::now();
  auto cl = splitCommandLine(line, resolve);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  ASSERT_TRUE(cl);
  EXPECT_EQ(cl->argv.size(), 100000u);
  EXPECT_LE(longest, 4096u);
  EXPECT_FALSE(splitCommandLine(line));
}

TEST(CommandLine, ResolvesExecutablesOnly) {
  fs::path dir = blankFolder();
  fs::path exe = makeScript(dir, "run", dir / "out");
  fs::path plain = dir / "data.txt";
  std::ofstream(plain) << "x";
  EXPECT_EQ(resolveExecutable(exe.string()), exe.string());
  EXPECT_FALSE(resolveExecutable(plain.string()));
  // A folder normally has execute permission too, so that permission alone must not make it a
  // program.
  EXPECT_FALSE(resolveExecutable(dir.string()));
  EXPECT_FALSE(resolveExecutable((dir / "missing").string()));
  // A bare name is looked for along PATH.
  std::string oldPath = std::getenv("PATH");
  ::setenv("PATH", ("/nonexistent:" + dir.string()).c_str(), 1);
  // The folder that does not exist comes first on PATH and must be passed over, not end the
  // search.
  EXPECT_EQ(resolveExecutable("run"), (dir / "run").string());
  ::setenv("PATH", oldPath.c_str(), 1);
}

TEST(StartProgram, UnquotedPathWithBlanksAndArguments) {
  fs::path dir = blankFolder();
  fs::path out = dir / "args.txt";
  fs::path script = makeScript(dir, "show args", out);
  std::string line;
  // The whole line goes through fromOsPath, yet the script must receive the Japanese name in its
  // operating system form again, as the expected text below shows.
  ASSERT_TRUE(platform::fromOsPath(script.string() + " first \"second arg\" " +
                                       platform::toOsPath(platform::sj("日本語.html")),
                                   line));
  std::uint32_t pid = StartProgram(line, 1);
  EXPECT_NE(pid, 0u);
  EXPECT_EQ(waitForFile(out), "first\nsecond arg\n" + platform::toOsPath(platform::sj("日本語.html")) + "\n");
}

TEST(StartProgram, MissingOrUnrunnableProgramGivesZero) {
  fs::path dir = blankFolder();
  fs::path noExec = dir / "not executable";
  std::ofstream(noExec) << "#!/bin/sh\n";
  // A file marked executable whose interpreter does not exist: the exec itself fails.
  fs::path badInterpreter = dir / "bad";
  std::ofstream(badInterpreter) << "#!/nonexistent/interpreter\n";
  fs::permissions(badInterpreter, fs::perms::owner_all);
  // The empty path gives an empty command line, which must also return zero.
  for (const fs::path& p : {dir / "missing program", noExec, badInterpreter, fs::path("")}) {
    std::string line;
    ASSERT_TRUE(platform::fromOsPath(p.string(), line));
    EXPECT_EQ(StartProgram(line, 1), 0u) << p;
  }
}

TEST(StartProgram, ProgramThatExitsAtOnceIsStartedAndNeverOurZombie) {
  auto start = std::chrono::steady_clock::now();
  std::uint32_t pid = StartProgram("/bin/true", 1);
  EXPECT_NE(pid, 0u);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  // It is not our child: nothing of ours is left to reap.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  errno = 0;
  // With WNOHANG, waitpid gives 0 while a child still runs and a process id for one that has
  // ended. Only -1 with ECHILD proves that no child is left, and errno is cleared first so that an
  // old value cannot pass.
  EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);
  EXPECT_EQ(errno, ECHILD);
}

TEST(StartProgram, ReturnsTheProgramsOwnProcessId) {
  fs::path dir = blankFolder();
  fs::path out = dir / "pid.txt";
  fs::path script = dir / "pid";
  // The shell replaces $$ by its own process id, so the id of a helper process in between would
  // not match.
  std::ofstream(script) << "#!/bin/sh\necho $$ > '" << out.string() << "'\n";
  fs::permissions(script, fs::perms::owner_all);
  std::string line;
  ASSERT_TRUE(platform::fromOsPath(script.string(), line));
  std::uint32_t pid = StartProgram(line, 5);
  ASSERT_NE(pid, 0u);
  EXPECT_EQ(waitForFile(out), std::to_string(pid) + "\n");
}
