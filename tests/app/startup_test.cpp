#include "app/startup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/error.h"
#include "platform/paths.h"

using namespace app;
namespace fs = std::filesystem;

namespace {

TEST(ProgramFiles, MissingOnesAreCreatedAndPresentOnesKept) {
  std::string home = platform::programFolder();
  std::ofstream(home + "Mine.tag") << "tags";
  fs::create_directory(home + "Image");
  std::ofstream(home + "Image" + "/keep") << "x";

  createMissingFile(home, "Mine.tag");
  createMissingFile(home, "Default.key");
  createMissingFolder(home, "Image");
  createMissingFolder(home, "Temp");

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

}  // namespace
