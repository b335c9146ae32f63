#include "text/line_list.h"

#include <gtest/gtest.h>
#include <iconv.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "support_files/files.h"
#include "support_files/line_lists.h"

namespace {
using text::TLightStrings;
using qmtest::Lines, qmtest::linesOf, qmtest::listOf;
using qmtest::readFile, qmtest::writeFile;
using namespace std::string_literals;

std::string scratch(const std::string& name) { return std::string(std::getenv("QUILLMARK_HOME")) + name; }

std::string utf8ToCp932(const std::string& utf8) {
  iconv_t cd = iconv_open("CP932", "UTF-8");
  std::string out(utf8.size() * 2, '\0');
  char* in = const_cast<char*>(utf8.data());
  size_t inLeft = utf8.size(), outLeft = out.size();
  char* w = out.data();
  EXPECT_NE(iconv(cd, &in, &inLeft, &w, &outLeft), static_cast<size_t>(-1));
  iconv_close(cd);
  out.resize(out.size() - outLeft);
  return out;
}

struct SplitCase {
  std::string text;
  Lines lines;
};

TEST(LineList, SetTextSplitsAtEveryKindOfLineEndAndStopsAtNul) {
  const SplitCase cases[] = {
      {"", {""}},
      {"x\r\n", {"x"}},
      {"x\r\n\r\n", {"x", ""}},
      {"a\n\rb", {"a", "", "b"}},
      {"a\rb\nc\r\nd", {"a", "b", "c", "d"}},
      {"a\r", {"a"}},
      {"\n\n", {"", ""}},
      {"a\0b\r\nc"s, {"a"}},
      {"\r\n\0x"s, {""}},
  };
  for (const auto& c : cases) {
    TLightStrings list;
    list.Add("old");
    list.SetText(c.text);
    EXPECT_EQ(linesOf(list), c.lines) << testing::PrintToString(c.text);
    EXPECT_EQ(list.FCapacity(), list.FCount()) << "slots are trimmed to the lines";
  }
}

TEST(LineList, GetTextEndsEveryLineWithCrLf) {
  EXPECT_EQ(TLightStrings().GetText(), "");
  EXPECT_EQ(listOf({"a"}).GetText(), "a\r\n");
  EXPECT_EQ(listOf({"a", "", "\x82\xa0"}).GetText(), "a\r\n\r\n\x82\xa0\r\n");
  EXPECT_EQ(listOf({"a", "b"}).JoinLines("\n"), "a\nb\n");
  EXPECT_EQ(listOf({"a", ""}).JoinLines("<br>\r\n"), "a<br>\r\n<br>\r\n");
}

TEST(LineList, GrowsThirtyTwoSlotsAtATime) {
  TLightStrings list;
  EXPECT_EQ(list.FCapacity(), 0);
  for (int i = 0; i < 32; ++i) EXPECT_EQ(list.Add(std::to_string(i)), i);
  EXPECT_EQ(list.FCapacity(), 32);
  list.Add("33rd");
  EXPECT_EQ(list.FCapacity(), 64);
  EXPECT_EQ(list.Get(0), "0");
  EXPECT_EQ(list.Get(32), "33rd");
  list.Clear();
  EXPECT_EQ(list.FCount(), 0);
  EXPECT_EQ(list.FCapacity(), 0);
}

TEST(LineList, SetTextPresizesAtTwentyEightBytesALine) {
  // One line of 280 bytes: room for ten lines is made, then trimmed to one.
  TLightStrings list;
  list.SetText(std::string(280, 'x'));
  EXPECT_EQ(list.FCount(), 1);
  EXPECT_EQ(list.FCapacity(), 1);
  // Many short lines outgrow the estimate and still all arrive.
  std::string many;
  for (int i = 0; i < 5000; ++i) many += std::to_string(i) + "\n";
  list.SetText(many);
  ASSERT_EQ(list.FCount(), 5000);
  EXPECT_EQ(list.Get(4999), "4999");
  EXPECT_EQ(list.FCapacity(), 5000);
}

TEST(LineList, IndexErrorsCarryTheExactMessageAndChangeNothing) {
  const std::string message = utf8ToCp932("インデックスがリストの範囲を超えています");
  TLightStrings list = listOf({"a", "b"});
  auto expectIndexError = [&](auto&& call) {
    try {
      call();
      ADD_FAILURE() << "no index error";
    } catch (const text::IndexError& e) {
      EXPECT_EQ(e.what(), message);
    }
    EXPECT_EQ(linesOf(list), (Lines{"a", "b"}));
  };
  expectIndexError([&] { list.Get(-1); });
  expectIndexError([&] { list.Get(2); });
  expectIndexError([&] { list.SetCapacity(1); });
  expectIndexError([&] { list.SetCapacity(TLightStrings::kMaxListSize + 1); });
  expectIndexError([&] { list.SetCount(-1); });
  expectIndexError([&] { list.SetCount(TLightStrings::kMaxListSize + 1); });
  EXPECT_EQ(list.FCapacity(), 32);
}

TEST(LineList, SetCountAddsEmptyLinesAndDropsTrailingOnes) {
  TLightStrings list = listOf({"a", "b", "c"});
  list.SetCount(1);
  list.Add("d");
  list.SetCount(4);
  EXPECT_EQ(linesOf(list), (Lines{"a", "d", "", ""}));
  list.SetCapacity(100);
  EXPECT_EQ(list.FCapacity(), 100);
  list.SetCapacity(4);
  EXPECT_EQ(linesOf(list), (Lines{"a", "d", "", ""}));
}

TEST(LineList, IndexOfComparesWholeLinesByteForByte) {
  TLightStrings list = listOf({"Ab", "", "ab", "ab"});
  EXPECT_EQ(list.IndexOf("ab"), 2);
  EXPECT_EQ(list.IndexOf(""), 1);
  EXPECT_EQ(list.IndexOf("AB"), -1);
  EXPECT_EQ(list.IndexOf("a"), -1);
}

TEST(LineList, CommaText) {
  EXPECT_EQ(listOf({"a b", "c"}).GetCommaText(), "\"a b\",c");
  EXPECT_EQ(listOf({"x,y", "", "q\"r"}).GetCommaText(), "\"x,y\",,q\"r");
  EXPECT_EQ(TLightStrings().GetCommaText(), "");
  std::string longLine(5000, 'z');  // longer than the first work buffer
  EXPECT_EQ(listOf({longLine, "a b"}).GetCommaText(), longLine + ",\"a b\"");

  const SplitCase cases[] = {
      {"a,b", {"a", "b"}},          {"a,", {"a"}},
      {",a", {"", "a"}},            {"\"a b\",c", {"a b", "c"}},
      {"a\rb", {"a", "b"}},         {"", {}},
      {"\"a,b\"", {"a,b"}},         {"a\r\nb", {"a", "\nb"}},
      {"a\"b", {"a", "b"}},         {"\"open", {"open"}},
  };
  for (const auto& c : cases) {
    TLightStrings list = listOf({"old"});
    list.SetCommaText(c.text);
    EXPECT_EQ(linesOf(list), c.lines) << testing::PrintToString(c.text);
  }
}

TEST(LineList, StreamsReadFromAndWriteAtThePosition) {
  TLightStrings list = listOf({"old"});
  text::MemoryStream exhausted("abc");
  exhausted.Seek(3);
  list.LoadFromStream(exhausted);
  EXPECT_EQ(list.FCount(), 0) << "an exhausted stream gives no lines, unlike SetText(\"\")";
  exhausted.Seek(5);
  list.LoadFromStream(exhausted);
  EXPECT_EQ(linesOf(list), Lines{""}) << "past the end, size and position differ: SetText of nothing";

  text::MemoryStream stream("skip|x\r\ny");
  stream.Seek(5);
  list.LoadFromStream(stream);
  EXPECT_EQ(linesOf(list), (Lines{"x", "y"}));

  text::MemoryStream out("0123456789");
  out.Seek(2);
  listOf({"ab"}).SaveToStream(out);
  EXPECT_EQ(out.Bytes(), "01ab\r\n6789");
  EXPECT_EQ(out.Position(), 6u);
}

struct FileCase {
  std::string bytes;
  Lines lines;
};

TEST(LineList, LoadFromFileSplitsLikeSetTextAndStopsAtCtrlZ) {
  const std::string edge(8191, 'e');  // puts a CR LF across the 8192-byte reads
  const std::string huge(20000, 'h');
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
    TLightStrings list = listOf({"old"});
    list.LoadFromFile(scratch("in.txt"));
    EXPECT_EQ(linesOf(list), c.lines) << testing::PrintToString(c.bytes.substr(0, 40));
    EXPECT_EQ(list.FCapacity(), list.FCount());
  }
}

TEST(LineList, FileErrorsNameTheFileAndTheSystemsReason) {
  TLightStrings list = listOf({"old"});
  const std::string missing = scratch("nowhere/missing.html");
  try {
    list.LoadFromFile(missing);
    FAIL() << "no error";
  } catch (const text::IoError& e) {
    EXPECT_EQ(e.path(), missing);
    EXPECT_EQ(e.errorCode(), ENOENT);
    EXPECT_EQ(e.osText(), std::strerror(ENOENT));
    EXPECT_NE(std::string(e.what()).find(missing), std::string::npos);
    EXPECT_NE(std::string(e.what()).find(std::strerror(ENOENT)), std::string::npos);
    EXPECT_FALSE(e.writing());
  }
  EXPECT_EQ(list.FCount(), 0);

  EXPECT_THROW(list.LoadFromFile(scratch("")), text::IoError) << "a folder is no text file";
  try {
    listOf({"a"}).SaveToFile(missing);
    FAIL() << "no error";
  } catch (const text::IoError& e) {
    EXPECT_EQ(e.path(), missing);
    EXPECT_TRUE(e.writing());
  }
}

TEST(LineList, SaveToFileWritesEveryLineWithItsEndAndReplacesTheFileWhole) {
  const std::string path = scratch("out.html");
  writeFile(path, "an older and much longer text");
  ::chmod(path.c_str(), 0640);
  listOf({"a", "", "\x82\xa0"}).SaveToFile(path);
  EXPECT_EQ(readFile(path), "a\r\n\r\n\x82\xa0\r\n");
  struct stat st;
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u) << "the file keeps its permissions";

  listOf({"a", "b"}).SaveToFile(path, "\n");
  EXPECT_EQ(readFile(path), "a\nb\n");
  TLightStrings().SaveToFile(path);
  EXPECT_EQ(readFile(path), "");

  // Through a link, the file it names is replaced and the link stays.
  const std::string link = scratch("link.html");
  ASSERT_EQ(::symlink(path.c_str(), link.c_str()), 0);
  listOf({"via link"}).SaveToFile(link);
  EXPECT_EQ(readFile(path), "via link\r\n");
  ASSERT_EQ(::lstat(link.c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));

  // Read back: what was written is what is read.
  TLightStrings back;
  back.LoadFromFile(path);
  EXPECT_EQ(linesOf(back), (Lines{"via link"}));
}

// Saves in a child process as an ordinary user, since root may write any file; gives
// 0 when the save took place, else the error code.
int saveAsOrdinaryUser(const TLightStrings& list, const std::string& path) {
  pid_t pid = ::fork();
  if (pid == 0) {
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(254);
    try {
      list.SaveToFile(path);
      ::_exit(0);
    } catch (const text::IoError& e) {
      ::_exit(e.writing() ? e.errorCode() : 253);
    } catch (...) {
      ::_exit(255);
    }
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 252;
}

TEST(LineList, SaveToFileKeepsTheRightsOfTheFileItWrites) {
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

TEST(LineList, SaveToFileWritesIntoWhatItCannotReplace) {
  // A pipe stays a pipe and receives the text (so does a device: putting a file in
  // its place would destroy it).
  const std::string fifo = scratch("pipe");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  listOf({"a", "\x82\xa0"}).SaveToFile(fifo, "\n");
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
  listOf({"new"}).SaveToFile(second);
  EXPECT_EQ(readFile(first), "new\r\n");

  // A name that leaves no room for a temporary one beside it is still saved.
  const std::string longName = scratch(std::string(250, 'n') + ".html");
  writeFile(longName, "old");
  listOf({"new"}).SaveToFile(longName);
  EXPECT_EQ(readFile(longName), "new\r\n");

  // A folder is no file to write.
  EXPECT_THROW(listOf({"x"}).SaveToFile(scratch("")), text::IoError);
}

TEST(LineList, CopiesAreIndependent) {
  TLightStrings a = listOf({"x", "y"});
  TLightStrings b = a;
  b.Add("z");
  TLightStrings c = std::move(b);
  EXPECT_EQ(linesOf(a), (Lines{"x", "y"}));
  EXPECT_EQ(linesOf(c), (Lines{"x", "y", "z"}));
  a = c;
  EXPECT_EQ(linesOf(a), (Lines{"x", "y", "z"}));
}

}  // namespace
