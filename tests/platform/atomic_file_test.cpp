#include "platform/atomic_file.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "platform/paths.h"
#include "platform/read_file.h"
#include "platform/sjis_codec.h"
#include "support_files/files.h"
#include "support_files/line_lists.h"
#include "text/line_list.h"

using namespace platform;
using qmtest::readFile, qmtest::writeFile;
using qmtest::Lines, qmtest::linesOf, qmtest::listOf;
using text::TLightStrings;

namespace {
std::string scratch(const std::string& name) { return std::string(std::getenv("QUILLMARK_HOME")) + name; }

TEST(AtomicFile, ReplacesContentAndKeepsPermissions) {
  std::string path = toOsPath(programFolder()) + "f.txt";
  writeFile(path, "old");
  ::chmod(path.c_str(), 0640);
  writeFileAtomically(path, "new text");
  EXPECT_EQ(readFile(path), "new text");
  struct stat st;
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST(AtomicFile, FailedWriteLeavesTheOldFileAndNamesIt) {
  // A file size limit makes the write fail half-way, as a full disk would (also as root).
  std::string path = toOsPath(programFolder()) + "keep.txt";
  writeFile(path, "old");
  struct rlimit saved;
  ::getrlimit(RLIMIT_FSIZE, &saved);
  struct rlimit small = saved;
  small.rlim_cur = 1024;
  auto previous = ::signal(SIGXFSZ, SIG_IGN);
  ::setrlimit(RLIMIT_FSIZE, &small);
  std::string message;
  try {
    writeFileAtomically(path, std::string(100000, 'x'));
  } catch (const Error& e) {
    message = e.what();
  }
  ::setrlimit(RLIMIT_FSIZE, &saved);
  ::signal(SIGXFSZ, previous);
  EXPECT_NE(message.find("keep.txt"), std::string::npos) << message;
  EXPECT_EQ(readFile(path), "old");
  // No temporary file is left behind.
  int files = 0;
  for (auto& e : std::filesystem::directory_iterator(toOsPath(programFolder()))) ++files, (void)e;
  EXPECT_EQ(files, 1);
}

TEST(AtomicFile, ALinkStaysAndTheFileItNamesIsReplaced) {
  std::string home = toOsPath(programFolder());
  writeFile(home + "real.ini", "old");
  std::filesystem::create_symlink(home + "real.ini", home + "link.ini");
  writeFileAtomically(home + "link.ini", "new");
  EXPECT_TRUE(std::filesystem::is_symlink(home + "link.ini"));
  EXPECT_EQ(readFile(home + "real.ini"), "new");
}

TEST(AtomicFile, WhatCannotBeReplacedIsWrittenWhereItIs) {
  std::string home = toOsPath(programFolder());
  ASSERT_EQ(::mkfifo((home + "pipe").c_str(), 0600), 0);
  writeFile(home + "a", "old");
  std::filesystem::create_hard_link(home + "a", home + "b");
  std::thread reader([&] {
    EXPECT_EQ(readFile(home + "pipe"), "through the pipe");
  });
  writeFileAtomically(home + "pipe", "through the pipe");
  reader.join();
  EXPECT_EQ(std::filesystem::status(home + "pipe").type(), std::filesystem::file_type::fifo);
  writeFileAtomically(home + "a", "both names");
  EXPECT_EQ(readFile(home + "b"), "both names");
}

TEST(SaveToFile, WritesEveryLineWithItsEndAndReplacesTheFileWhole) {
  const std::string path = scratch("out.html");
  writeFile(path, "an older and much longer text");
  ::chmod(path.c_str(), 0640);
  SaveToFile(listOf({"a", "", "\x82\xa0"}), path);
  EXPECT_EQ(readFile(path), "a\r\n\r\n\x82\xa0\r\n");
  struct stat st;
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u) << "the file keeps its permissions";

  SaveToFile(listOf({"a", "b"}), path, "\n");
  EXPECT_EQ(readFile(path), "a\nb\n");
  SaveToFile(TLightStrings(), path);
  EXPECT_EQ(readFile(path), "");

  // Through a link, the file it names is replaced and the link stays.
  const std::string link = scratch("link.html");
  ASSERT_EQ(::symlink(path.c_str(), link.c_str()), 0);
  SaveToFile(listOf({"via link"}), link);
  EXPECT_EQ(readFile(path), "via link\r\n");
  ASSERT_EQ(::lstat(link.c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));

  // Read back: what was written is what is read.
  TLightStrings back;
  LoadFromFile(back, path);
  EXPECT_EQ(linesOf(back), (Lines{"via link"}));
}

// Saves in a child process as an ordinary user, since root may write any file; gives
// 0 when the save took place, else the error code.
int saveAsOrdinaryUser(const TLightStrings& list, const std::string& path) {
  pid_t pid = ::fork();
  if (pid == 0) {
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(254);
    try {
      SaveToFile(list, path);
      ::_exit(0);
    } catch (const WriteError& e) {
      ::_exit(e.errorCode());
    } catch (...) {
      ::_exit(255);
    }
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 252;
}

TEST(SaveToFile, KeepsTheRightsOfTheFileItWrites) {
  // In a folder open to all, a new file could always be put in the old one's place.
  std::string folder = (std::filesystem::temp_directory_path() / "qmrights.XXXXXX").string();
  ASSERT_NE(::mkdtemp(folder.data()), nullptr);
  ::chmod(folder.c_str(), 0777);
  const struct {
    const char* what;
    mode_t mode;
    int error;
    const char* after;
  } cases[] = {
      {"a read-only file is refused", 0444, EACCES, "old\r\n"},
      {"another's file that all may write is written and stays his", 0666, 0, "new\r\n"},
  };
  for (const auto& c : cases) {
    const std::string path = folder + "/doc.html";
    writeFile(path, "old\r\n");
    ::chmod(path.c_str(), c.mode);
    struct stat before, after;
    ASSERT_EQ(::stat(path.c_str(), &before), 0);
    EXPECT_EQ(saveAsOrdinaryUser(listOf({"new"}), path), c.error) << c.what;
    EXPECT_EQ(readFile(path), c.after) << c.what;
    ASSERT_EQ(::stat(path.c_str(), &after), 0);
    EXPECT_EQ(after.st_uid, before.st_uid) << c.what;
    EXPECT_EQ(after.st_mode, before.st_mode) << c.what;
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) files += !entry.is_directory();
    EXPECT_EQ(files, 1u) << c.what << ": no temporary file is left";
    ::unlink(path.c_str());
  }
  std::filesystem::remove_all(folder);
}

TEST(SaveToFile, WritesIntoWhatItCannotReplace) {
  // A pipe stays a pipe and receives the text (so does a device: putting a file in
  // its place would destroy it).
  const std::string fifo = scratch("pipe");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  SaveToFile(listOf({"a", "\x82\xa0"}), fifo, "\n");
  char got[16] = {};
  EXPECT_EQ(::read(reader, got, sizeof got), 5);
  EXPECT_EQ(std::string(got), "a\n\x82\xa0\n");
  ::close(reader);
  struct stat st;
  ASSERT_EQ(::lstat(fifo.c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));

  // A file with a second name changes under both.
  const std::string first = scratch("first.html"), second = scratch("second.html");
  writeFile(first, "old");
  ASSERT_EQ(::link(first.c_str(), second.c_str()), 0);
  SaveToFile(listOf({"new"}), second);
  EXPECT_EQ(readFile(first), "new\r\n");

  // A name that leaves no room for a temporary one beside it is still saved.
  const std::string longName = scratch(std::string(250, 'n') + ".html");
  writeFile(longName, "old");
  SaveToFile(listOf({"new"}), longName);
  EXPECT_EQ(readFile(longName), "new\r\n");

  // A folder is no file to write.
  EXPECT_THROW(SaveToFile(listOf({"x"}), scratch("")), WriteError);
}

TEST(WriteError, NamesTheFileAsGivenAndTheSystemsReason) {
  const std::string home = programFolder();
  ASSERT_EQ(::mkdir(toOsPath(home + "folder").c_str(), 0755), 0);
  ASSERT_EQ(::symlink(toOsPath(home + "folder").c_str(), toOsPath(home + "link.html").c_str()), 0);
  const struct {
    std::string name;  // Shift_JIS, in the program folder
    int error;
  } cases[] = {
      {sj("ない/日本語.html"), ENOENT},
      {"folder", EISDIR},
      {"link.html", EISDIR},  // named as given, not as the folder it leads to
  };
  const std::function<void(const std::string&)> writers[] = {
      [](const std::string& osPath) { writeFileAtomically(osPath, "x"); },
      [](const std::string& osPath) { SaveToFile(listOf({"x"}), osPath); },
  };
  for (const auto& c : cases) {
    for (const auto& write : writers) {
      const std::string osPath = toOsPath(home + c.name);
      try {
        write(osPath);
        ADD_FAILURE() << osPath << ": no error";
      } catch (const WriteError& e) {
        // What the error box shows, in Shift_JIS; the system's reason is ASCII here.
        EXPECT_EQ(e.what(), home + c.name + sj(" に書き込めません: ") + std::strerror(c.error));
        EXPECT_EQ(e.path(), osPath);
        EXPECT_EQ(e.errorCode(), c.error);
        EXPECT_EQ(e.osText(), std::strerror(c.error));
      }
    }
  }
}

}  // namespace
