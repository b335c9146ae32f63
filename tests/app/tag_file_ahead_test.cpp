/*
 * Checks the early reading of the tag file and its later hand-over to start-up. readTagFileAhead
 * finds the file's name in the settings, or falls back to Quilmar.tag, and returns the parsed set
 * with the folder and name it came from. TagFileAhead wraps that result in a future, and take()
 * gives it out once, if folder, name and file still match. The tests share the settings and the
 * program folder on disk, so each one writes what it needs before it reads.
 */
#include "app/tag_file_ahead.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "platform/paths.h"
#include "platform/registry.h"
#include "platform/sjis_codec.h"
#include "support_files/sjis_files.h"
#include "tags/tag_file.h"

using namespace app;
using platform::sj;
namespace fs = std::filesystem;

namespace {

std::string home() { return platform::programFolder(); }
// Used for direct std::filesystem calls and as the folder passed to the read; home() is the form
// the read reports back and take() is asked with.
std::string osHome() { return platform::programFolderChoice().folder; }

// Holds a page name outside ASCII, so it goes through sj() before it is written to be read as a
// valid file; kTwoPages is plain ASCII and needs no conversion.
const char* const kOnePage = "Version 1.13\r\n//Page//\r\n基本\r\n0\r\n//EndPage//\r\n";
const char* const kTwoPages =
    "Version 1.13\r\n//Page//\r\nA\r\n0\r\n//EndPage//\r\n//Page//\r\nB\r\n0\r\n//EndPage//\r\n";

void nameTagFile(const std::string& sjisName) {
  platform::RegistryKey key(platform::RegistryKey::defaultPath());
  key.writeString("AppInfo", "TagFile", sjisName);
  key.close();
}

std::optional<TagFileRead> readAhead() {
  return readTagFileAhead(osHome(), platform::RegistryKey::defaultPath());
}

TEST(TagFileAhead, ReadsTheFileTheSettingsNameAsStartUpWould) {
  const std::string name = sj("タグ.tag");
  nameTagFile(name);
  qmtest::put(home() + name, sj(kOnePage));
  qmtest::put(home() + "Quilmar.tag", kTwoPages);
  std::optional<TagFileRead> read = readAhead();
  ASSERT_TRUE(read);
  EXPECT_EQ(read->folder, home());
  EXPECT_EQ(read->fileName, name);
  ASSERT_TRUE(read->valid);
  EXPECT_EQ(read->set->PageCount, 1);
  EXPECT_EQ(read->set->TagPages[0].Name, sj("基本"));
}

TEST(TagFileAhead, AFirstStartReadsTheDefaultNameAndAMissingFileGivesNothing) {
  EXPECT_FALSE(readAhead()) << "no settings, no tag file yet";
  EXPECT_FALSE(fs::exists(platform::RegistryKey::defaultPath())) << "the settings are only read";
  qmtest::put(home() + "Quilmar.tag", sj(kOnePage));
  std::optional<TagFileRead> read = readAhead();
  ASSERT_TRUE(read);
  EXPECT_EQ(read->fileName, "Quilmar.tag");
  EXPECT_TRUE(read->valid);
}

TEST(TagFileAhead, AFileThatIsNoTagFileIsReadAsSuchWithAnEmptySet) {
  // The page is cut off before its //EndPage// line.
  qmtest::put(home() + "Quilmar.tag", "Version 1.13\r\n//Page//\r\nP\r\n");
  std::optional<TagFileRead> read = readAhead();
  ASSERT_TRUE(read);
  EXPECT_FALSE(read->valid);
  EXPECT_EQ(read->set->PageCount, 0);
}

TEST(TagFileAhead, ANameWithAFolderOrAFileThatCannotBeReadGivesNothing) {
  qmtest::put(home() + "sub/Quilmar.tag", sj(kOnePage));
  nameTagFile("sub/Quilmar.tag");
  EXPECT_FALSE(readAhead());
  nameTagFile("Folder.tag");
  // The name itself is acceptable here, but it belongs to a directory, which cannot be read as a
  // file.
  fs::create_directory(osHome() + "Folder.tag");
  EXPECT_FALSE(readAhead());
}

// Start-up takes the read only for the same file, unchanged since, and only once.
TEST(TagFileAhead, StartUpTakesTheReadOnlyForTheSameUnchangedFile) {
  struct Case {
    const char* what;
    std::function<void()> after;  // what happens between the read and start-up's reading
    std::string folder, fileName;
    bool taken;
  };
  // In the same-size case offset 24 is the first byte of the page name: 14 bytes for the version
  // line and 10 for "//Page//", line ends included. One byte replaces one, so the size cannot
  // reveal the change.
  const Case cases[] = {
      {"unchanged", [] {}, home(), "Quilmar.tag", true},
      {"another name", [] { qmtest::put(home() + "Other.tag", sj(kOnePage)); }, home(), "Other.tag",
       false},
      {"another folder", [] {}, home() + "sub/", "Quilmar.tag", false},
      {"written again, same size, at once",
       [] { qmtest::put(home() + "Quilmar.tag", std::string(sj(kOnePage)).replace(24, 1, "X")); },
       home(), "Quilmar.tag", false},
      {"replaced by another",
       [] {
         qmtest::put(home() + "new.tag", kTwoPages);
         fs::rename(osHome() + "new.tag", osHome() + "Quilmar.tag");
       },
       home(), "Quilmar.tag", false},
      {"removed", [] { fs::remove(osHome() + "Quilmar.tag"); }, home(), "Quilmar.tag", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    qmtest::put(home() + "Quilmar.tag", sj(kOnePage));
    // The read is over before the file changes.
    std::optional<TagFileRead> done = readAhead();
    ASSERT_TRUE(done);
    // A deferred future runs its lambda only when it is asked for the result. The lambda refers to
    // done, which must therefore outlive ahead.
    TagFileAhead ahead(std::async(std::launch::deferred, [&] { return std::move(done); }));
    c.after();
    std::optional<TagFileRead> taken = ahead.take(c.folder, c.fileName);
    EXPECT_EQ(bool(taken), c.taken);
    if (taken) EXPECT_EQ(taken->set->TagPages[0].Name, sj("基本"));
    // In the cases of another name or folder Quilmar.tag is unchanged, so this also shows that a
    // refused take uses up the read.
    EXPECT_FALSE(ahead.take(home(), "Quilmar.tag")) << "taken once";
    // Starts the next case without leftovers such as Other.tag.
    fs::remove_all(osHome());
    fs::create_directories(osHome());
  }
}

TEST(TagFileAhead, NothingReadAheadGivesNothing) {
  qmtest::put(home() + "Quilmar.tag", sj(kOnePage));
  EXPECT_FALSE(TagFileAhead().take(home(), "Quilmar.tag"));
}

}  // namespace
