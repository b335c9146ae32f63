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

TEST(Paths, TheProgramFolderIsTheEnvironmentsTheExecutablesOrTheUsers) {
  struct Case {
    const char *env, *exe;
    bool writable;
    const char *xdg, *home, *folder;
    bool takesShipped;
  } cases[] = {
      // QUILLMARK_HOME wins, however the rest stands, and takes nothing.
      {"/tmp/mine", "/usr/bin/", false, "/x/data", "/home/u", "/tmp/mine/", false},
      {"/tmp/mine/", "/opt/q/bin/", true, "", "/home/u", "/tmp/mine/", false},
      // A writable executable's folder is the program folder, as in a build.
      {"", "/work/build/bin/", true, "/x/data", "/home/u", "/work/build/bin/", true},
      // One that is not: the user's data folder, from XDG_DATA_HOME...
      {"", "/usr/bin/", false, "/x/data", "/home/u", "/x/data/quillmark/", true},
      {"", "/usr/bin/", false, "/x/data/", "/home/u", "/x/data/quillmark/", true},
      // ...else ~/.local/share: unset, empty, or relative, which the XDG rules ignore.
      {"", "/usr/local/bin/", false, "", "/home/u", "/home/u/.local/share/quillmark/", true},
      {"", "/usr/bin/", false, "data", "/home/u/", "/home/u/.local/share/quillmark/", true},
      {"", "/usr/bin/", false, "./x", "/root", "/root/.local/share/quillmark/", true},
      // No home at all: nowhere better than the executable's folder.
      {"", "/usr/bin/", false, "rel", "", "/usr/bin/", true},
  };
  for (const Case& c : cases) {
    ProgramFolderChoice choice = chooseProgramFolder(c.env, c.exe, c.writable, c.xdg, c.home);
    EXPECT_EQ(choice.folder, c.folder) << c.env << "|" << c.exe << "|" << c.xdg << "|" << c.home;
    EXPECT_EQ(choice.takesShippedFiles, c.takesShipped) << c.folder;
  }
}

TEST(Paths, OsNamesWithoutShiftJisFormAreReported) {
  std::string sjis;
  EXPECT_TRUE(fromOsPath("/tmp/日本.txt", sjis));
  EXPECT_EQ(toOsPath(sjis), "/tmp/日本.txt");
  EXPECT_FALSE(fromOsPath("/tmp/한국.txt", sjis));
}

TEST(Paths, FileUrlsCarryTheNameAsPercentEncodedUtf8) {
  struct Case {
    std::string path, url;
  } cases[] = {
      {"/home/u/tmp_a.html", "file:///home/u/tmp_a.html"},
      {"/my docs/a b.html", "file:///my%20docs/a%20b.html"},
      // Characters that would end the path or start an escape are escaped themselves.
      {"/x/100%#?.html", "file:///x/100%25%23%3F.html"},
      {sj("/web/表.html"), "file:///web/%E8%A1%A8.html"},  // 表 is 0x95 0x5C in Shift_JIS
      {"/a-b_c.d~e/", "file:///a-b_c.d~e/"},
  };
  for (const auto& c : cases) EXPECT_EQ(fileUrl(c.path), c.url) << c.path;
}
