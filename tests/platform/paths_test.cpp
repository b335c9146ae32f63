#include "platform/paths.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>

#include <cstdlib>
#include <thread>

#include "platform/atomic_file.h"
#include "platform/error.h"
#include "platform/sjis_codec.h"
#include "support_files/files.h"

using namespace platform;
using qmtest::readFile, qmtest::writeFile;

TEST(Paths, PartsOfAPath) {
  struct Case {
    std::string path, folder, name, ext;
  } cases[] = {
      {"/home/u/a.html", "/home/u/", "a.html", ".html"},
      {"a.tar.gz", "", "a.tar.gz", ".gz"},
      {"/home/u.d/README", "/home/u.d/", "README", ""},
      {"/x/", "/x/", "", ""},
      // 0x2F is never a trail byte, but 0x5C is: a "\" inside ソ (0x83 0x5C) is no separator
      // on any platform, and the extension dot is found outside double-byte characters.
      {sj("/データ/ソ.txt"), sj("/データ/"), sj("ソ.txt"), ".txt"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(folderPart(c.path), c.folder) << c.path;
    EXPECT_EQ(fileNamePart(c.path), c.name) << c.path;
    EXPECT_EQ(extensionPart(c.path), c.ext) << c.path;
  }
}

TEST(Paths, ExistenceTellsFilesFromFolders) {
  std::string home = programFolder();
  std::string file = home + sj("日本語.html");
  writeFile(toOsPath(file), "x");
  EXPECT_TRUE(fileExists(file));
  EXPECT_FALSE(folderExists(file));
  EXPECT_TRUE(folderExists(home));
  EXPECT_FALSE(fileExists(home));
  EXPECT_FALSE(fileExists(home + "missing"));
  EXPECT_FALSE(fileExists(""));
}

TEST(Paths, ProgramFolderFollowsTheEnvironmentWithTrailingSeparator) {
  ::setenv("QUILLMARK_HOME", "/tmp/somewhere", 1);
  EXPECT_EQ(programFolder(), "/tmp/somewhere/");
  ::unsetenv("QUILLMARK_HOME");
  EXPECT_EQ(programFolder(), executableFolder());
  EXPECT_EQ(executableFolder().back(), '/');
}

TEST(Paths, OsNamesWithoutShiftJisFormAreReported) {
  std::string sjis;
  EXPECT_TRUE(fromOsPath("/tmp/日本.txt", sjis));
  EXPECT_EQ(toOsPath(sjis), "/tmp/日本.txt");
  EXPECT_FALSE(fromOsPath("/tmp/한국.txt", sjis));
}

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
