/*
 * Exercises how the program folder is prepared at start-up. The single-item helpers create one
 * missing file or folder and throw when something of the wrong type has the name.
 * fillProgramFolder copies a fixed choice of shipped items into a user's folder and may be run
 * again on a folder already in use. The tests build real files below platform::programFolder(),
 * run the call and look at the disk afterwards. Paths are joined by plain concatenation, so folder
 * arguments carry their trailing slash.
 */
#include "app/startup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/error.h"
#include "platform/paths.h"
#include "support_files/files.h"

using namespace app;
namespace fs = std::filesystem;

namespace {

TEST(ProgramFiles, MissingOnesAreCreatedAndPresentOnesKept) {
  std::string home = platform::programFolder();
  // The stream is a temporary, so the file is closed, with its four bytes on disk, before the
  // calls below look at it.
  std::ofstream(home + "Mine.tag") << "tags";
  fs::create_directory(home + "Image");
  std::ofstream(home + "Image" + "/keep") << "x";

  createMissingFile(home, "Mine.tag");
  createMissingFile(home, "Default.key");
  createMissingFolder(home, "Image");
  createMissingFolder(home, "Temp");

  // Still the four bytes of "tags": a present file is not truncated, while the newly made
  // Default.key has size 0.
  EXPECT_EQ(fs::file_size(home + "Mine.tag"), 4u);
  ASSERT_TRUE(fs::is_regular_file(home + "Default.key"));
  EXPECT_EQ(fs::file_size(home + "Default.key"), 0u);
  EXPECT_TRUE(fs::exists(home + "Image/keep"));
  EXPECT_TRUE(fs::is_directory(home + "Temp"));
}

TEST(ProgramFiles, SomethingElseInTheirPlaceIsAnError) {
  std::string home = platform::programFolder();
  fs::create_directory(home + "Quilmar.tag");
  std::ofstream(home + "Temp") << "a file, not a folder";
  EXPECT_THROW(createMissingFile(home, "Quilmar.tag"), platform::Error);
  EXPECT_THROW(createMissingFolder(home, "Temp"), platform::Error);
}

TEST(ProgramFiles, AFolderIsFilledWithWhatShipsAndKeepsWhatItHas) {
  std::string home = platform::programFolder();
  std::string shipped = home + "share/", mine = home + "user/quillmark/";
  qmtest::writeFile(shipped + "Quilmar.tag", "tags");
  qmtest::writeFile(shipped + "Default.key", "keys");
  qmtest::writeFile(shipped + "Image/a.png", "a");
  qmtest::writeFile(shipped + "Image/b.png", "b");
  qmtest::writeFile(shipped + "Image/more/c.png", "c");
  qmtest::writeFile(shipped + "Other.tag", "not shipped for the program folder");

  fillProgramFolder(mine, shipped);
  EXPECT_EQ(qmtest::readFile(mine + "Quilmar.tag"), "tags");
  EXPECT_EQ(qmtest::readFile(mine + "Default.key"), "keys");
  EXPECT_EQ(qmtest::readFile(mine + "Image/b.png"), "b");
  EXPECT_EQ(qmtest::readFile(mine + "Image/more/c.png"), "c");
  EXPECT_FALSE(fs::exists(mine + "Other.tag"));

  // Edited, emptied, deleted or linked nowhere: what the user has stays as it is.
  qmtest::writeFile(mine + "Quilmar.tag", "edited");
  qmtest::writeFile(mine + "Default.key", "");
  fs::remove(mine + "Image/a.png");
  fs::remove(mine + "Image/b.png");
  // The link's target does not exist, so a check that follows links reports b.png as missing.
  // Copying on that basis would write through the link and create "nowhere", which the last
  // expectation rules out.
  fs::create_symlink(home + "nowhere", mine + "Image/b.png");
  fillProgramFolder(mine, shipped);
  EXPECT_EQ(qmtest::readFile(mine + "Quilmar.tag"), "edited");
  EXPECT_EQ(fs::file_size(mine + "Default.key"), 0u);
  EXPECT_EQ(qmtest::readFile(mine + "Image/a.png"), "a") << "a missing picture comes back";
  EXPECT_TRUE(fs::is_symlink(mine + "Image/b.png"));
  EXPECT_FALSE(fs::exists(home + "nowhere"));
}

TEST(ProgramFiles, FillingFromItselfOrFromNothingChangesNothing) {
  std::string home = platform::programFolder();
  qmtest::writeFile(home + "Quilmar.tag", "tags");
  fillProgramFolder(home, home);
  EXPECT_EQ(qmtest::readFile(home + "Quilmar.tag"), "tags");
  // A source that does not exist is no error: the target folder is still made and stays empty.
  fillProgramFolder(home + "fresh/", home + "no-such-folder/");
  EXPECT_TRUE(fs::is_directory(home + "fresh"));
  EXPECT_TRUE(fs::is_empty(home + "fresh"));
}

TEST(ProgramFiles, AFolderThatCannotBeMadeIsAnErrorAndAFileInItsPlaceStays) {
  std::string home = platform::programFolder();
  qmtest::writeFile(home + "share/Image/a.png", "a");
  // Left for the start-up's own check of the folder to report.
  qmtest::writeFile(home + "user/Image", "a file where the folder goes");
  fillProgramFolder(home + "user/", home + "share/");
  EXPECT_EQ(qmtest::readFile(home + "user/Image"), "a file where the folder goes");
  qmtest::writeFile(home + "blocked", "a file where the program folder goes");
  // "blocked" is a regular file, so no folder can be created below it.
  EXPECT_THROW(fillProgramFolder(home + "blocked/quillmark/", home + "share/"), platform::Error);
}

}  // namespace
