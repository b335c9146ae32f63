// The coloured RTF must read back as the same text in an RTF reader that we did not
// write: LibreOffice, converting to plain text.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "editor/html_coloring.h"
#include "platform/sjis_codec.h"
#include "support_files/files.h"

extern char** environ;

namespace fs = std::filesystem;
using qmtest::readData, qmtest::readFile, qmtest::writeFile;

namespace {

std::string findOnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "");
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    fs::path p = fs::path(dir) / name;
    if (!dir.empty() && ::access(p.c_str(), X_OK) == 0) return p.string();
  }
  return {};
}

// Runs the program with the arguments as given (no shell); exit status, or -1 when it had
// to be killed after the time limit.
int run(const std::vector<std::string>& args, std::chrono::seconds limit) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid;
  int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return rc;
  auto deadline = std::chrono::steady_clock::now() + limit;
  int status = 0;
  while (::waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// LibreOffice's text export puts U+2006 before each leading blank of a line and ends the
// document's last paragraph with a line break of its own; neither is part of the text.
std::string normalise(std::string utf8) {
  if (utf8.rfind("\xEF\xBB\xBF", 0) == 0) utf8.erase(0, 3);
  std::string out;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    if (utf8.compare(i, 3, "\xE2\x80\x86") == 0) {
      i += 2;
    } else if (utf8[i] != '\r') {
      out += utf8[i];
    }
  }
  while (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

}  // namespace

TEST(RtfInLibreOffice, JapanesePagesReadBackIntact) {
  std::string soffice = findOnPath("soffice");
  if (soffice.empty()) GTEST_SKIP() << "soffice not found: LibreOffice check skipped";

  fs::path dir = fs::path(std::getenv("QUILLMARK_HOME")) / "lo";
  fs::create_directories(dir / "out");
  std::vector<std::pair<std::string, std::string>> texts;  // name, Shift_JIS text
  for (const char* name : {"coloring_homepage", "coloring_diary", "coloring_shop",
                           "coloring_guide"})
    texts.emplace_back(name, readData(std::string(name) + ".html"));
  // The malformed cases in one text, ending in an unterminated tag whose last byte is a
  // digit: nothing may be swallowed by a control word.
  texts.emplace_back("edge_cases",
                     "<a1\r\n<b<i>2\r\n<!-- x\r\n9&x <b>y;z\r\n&a;;\r\n{a\\b}<{a<\r\n"
                     "<a b=\"x\r\ny\">\r\n<a\r\n\r\nb=1>\x83\x5C\x95\x5C\x83\x7B\xB1\xDF\r\n"
                     "<!DOCTYPE x><!--->\x82\xA0<x<a9");

  std::vector<std::string> args = {soffice, "-env:UserInstallation=file://" + (dir / "profile").string(),
                                   "--headless", "--convert-to", "txt:Text", "--outdir",
                                   (dir / "out").string()};
  editor::ColoringFields fields;
  for (const auto& [name, text] : texts) {
    ASSERT_FALSE(text.empty()) << name;
    writeFile(dir / (name + ".rtf"), editor::ColoredRtf(text, fields));
    args.push_back((dir / (name + ".rtf")).string());
  }
  ASSERT_EQ(run(args, std::chrono::seconds(180)), 0);

  for (const auto& [name, text] : texts) {
    std::string got = readFile(dir / "out" / (name + ".txt"));
    std::string want = platform::sjisToUtf8(text);
    std::string wantLines;
    for (char c : want)
      if (c != '\r') wantLines += c;
    while (!wantLines.empty() && wantLines.back() == '\n') wantLines.pop_back();
    EXPECT_EQ(normalise(got), wantLines) << name;
  }
}
