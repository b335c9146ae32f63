/*
 * Checks the two ways of reading a file: LoadFromFile, which splits it into lines and stops at
 * Ctrl-Z, and readFileBytes, which returns it unchanged. Both must report failure as a ReadError
 * that carries the path, the error code and the system's text.
 */
#include "platform/read_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include "platform/paths.h"
#include "platform/sjis_codec.h"
#include "support_files/files.h"
#include "support_files/line_lists.h"
#include "text/line_list.h"

using namespace platform;
using qmtest::Lines, qmtest::linesOf, qmtest::listOf;
using qmtest::writeFile;
using text::TLightStrings;
using namespace std::string_literals;

namespace {
// Joins the variable and the name as they are, so the variable must be set and end in a separator.
// An empty name gives the folder itself.
std::string scratch(const std::string& name) { return std::string(std::getenv("QUILLMARK_HOME")) + name; }

struct FileCase {
  std::string bytes;
  Lines lines;
};
}  // namespace

TEST(LoadFromFile, SplitsLikeSetTextAndStopsAtCtrlZ) {
  const std::string edge(65535, 'e');  // puts a CR LF across the 65536-byte reads
  const std::string huge(200000, 'h');
  // CR LF, LF and CR each end a line, but LF CR counts as two ends and gives an empty line
  // between. An end at the close of the file adds no further line. Text before a Ctrl-Z still
  // counts as a line, as "y" does.
  const FileCase cases[] = {
      {"", {}},
      {"\r\n", {""}},
      {"a\r\nb", {"a", "b"}},
      {"a\nb\n", {"a", "b"}},
      {"a\rb\r", {"a", "b"}},
      {"a\n\rb", {"a", "", "b"}},
      {"x\r\ny\x1az\r\nw", {"x", "y"}},
      {"\x1a" "abc", {}},
      {"a\0b\r\n"s, {"a\0b"s}},
      {edge + "\r\nb", {edge, "b"}},
      {huge + "\n" + huge, {huge, huge}},
  };
  for (const auto& c : cases) {
    writeFile(scratch("in.txt"), c.bytes);
    // Starts with a line of its own, so each case also proves that loading replaces the content
    // instead of adding to it.
    TLightStrings list = listOf({"old"});
    LoadFromFile(list, scratch("in.txt"));
    EXPECT_EQ(linesOf(list), c.lines) << testing::PrintToString(c.bytes.substr(0, 40));
    // Loading leaves no spare room in the list, not even after many reads.
    EXPECT_EQ(list.FCapacity(), list.FCount());
  }
}

TEST(LoadFromFile, FileErrorsNameTheFileAndTheSystemsReason) {
  TLightStrings list = listOf({"old"});
  const std::string missing = scratch("nowhere/missing.html");
  try {
    LoadFromFile(list, missing);
    FAIL() << "no error";
  } catch (const ReadError& e) {
    EXPECT_EQ(e.path(), missing);
    EXPECT_EQ(e.errorCode(), ENOENT);
    EXPECT_EQ(e.osText(), std::strerror(ENOENT));
    EXPECT_NE(std::string(e.what()).find(missing), std::string::npos);
    EXPECT_NE(std::string(e.what()).find(std::strerror(ENOENT)), std::string::npos);
  }
  // A failed load does not keep the former line; the list is left empty.
  EXPECT_EQ(list.FCount(), 0);

  EXPECT_THROW(LoadFromFile(list, scratch("")), ReadError) << "a folder is no text file";
}

TEST(ReadError, NamesTheFileAsGivenAndTheSystemsReason) {
  const std::string home = programFolder();
  ASSERT_EQ(::mkdir(toOsPath(home + "folder").c_str(), 0755), 0);
  const struct {
    std::string name;  // Shift_JIS, in the program folder
    int error;
  } cases[] = {
      {sj("ない/日本語.html"), ENOENT},  // cannot be opened
      {"folder", EISDIR},                // opened, but cannot be read
  };
  // Both readers go through the same cases, so their messages cannot drift apart.
  const std::function<void(const std::string&)> readers[] = {
      [](const std::string& osPath) { readFileBytes(osPath); },
      [](const std::string& osPath) {
        TLightStrings list;
        LoadFromFile(list, osPath);
      },
  };
  for (const auto& c : cases) {
    for (const auto& read : readers) {
      const std::string osPath = toOsPath(home + c.name);
      try {
        read(osPath);
        ADD_FAILURE() << osPath << ": no error";
      } catch (const ReadError& e) {
        // What the error box shows, in Shift_JIS; the system's reason is ASCII here.
        EXPECT_EQ(e.what(), home + c.name + sj(" を読み込めません: ") + std::strerror(c.error));
        // path() returns the name in the system's form, as it was passed in, while the message
        // above has it in Shift_JIS.
        EXPECT_EQ(e.path(), osPath);
        EXPECT_EQ(e.errorCode(), c.error);
        EXPECT_EQ(e.osText(), std::strerror(c.error));
      }
    }
  }
}

TEST(ReadFileBytes, GivesEveryByteOfTheFile) {
  // Ctrl-Z is the fourth byte and a NUL follows it; all 20006 bytes must come back.
  std::string bytes = "a\r\n\x1a\0b"s + std::string(20000, 'h');  // nothing stops it
  writeFile(scratch("in.bin"), bytes);
  EXPECT_EQ(readFileBytes(scratch("in.bin")), bytes);
}
