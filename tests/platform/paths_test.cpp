#include "platform/paths.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/sjis_codec.h"
#include "support_files/files.h"

using namespace platform;
using qmtest::writeFile;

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
