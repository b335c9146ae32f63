/*
 * Exercises RegistryKey, a store of named values in sections kept as an INI-like text file. The
 * constructor reads the file, readString and writeString work on the sections by name, and changes
 * reach the disk at close() or when the object goes out of scope. Tests of saving therefore end
 * the writing object's scope first and open a second one on the same path, so that the answers
 * come from the file and not from memory. The static parse and format are also run on their own,
 * without a file.
 */
#include "platform/registry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "platform/error.h"
#include "platform/sjis_codec.h"
#include "support_files/files.h"

using namespace platform;
using qmtest::readFile, qmtest::writeFile;

namespace {
// Nobody, root included, can create a file in /proc, and the name does not exist there.
const char* const kUnwritable = "/proc/quillmark-test.ini";
}  // namespace

// The values are ones a line-based format could lose: line breaks, outer blanks, the separators
// "=" and ";", a backslash at the end, and no text at all.
TEST(RegistryKey, ValuesSurviveTheFileAsUtf8Text) {
  std::string path = RegistryKey::defaultPath();
  const std::string values[] = {sj("ＭＳ ゴシック"), "", "C:\\Program Files\\x.exe",
                                "two\r\nlines", " padded ", "a=b;c", "ends\\"};
  {
    RegistryKey key(path);
    for (std::size_t i = 0; i < std::size(values); ++i)
      key.writeString("Sec", "V" + std::to_string(i), values[i]);
  }  // closing writes, also without close()
  // In memory the value holds code page 932 bytes from sj(), while the literal searched for is
  // UTF-8, so a match shows that the text was converted on its way to the file.
  EXPECT_NE(readFile(path).find("V0=ＭＳ ゴシック\n"), std::string::npos) << readFile(path);
  RegistryKey key(path);
  for (std::size_t i = 0; i < std::size(values); ++i)
    EXPECT_EQ(key.readString("Sec", "V" + std::to_string(i)), values[i]) << i;
}

// A caller can supply a default for nullopt and still respect a value that was deliberately left
// empty. A missing section answers like a missing name, with nullopt and no exception.
TEST(RegistryKey, AbsenceIsToldApartFromEmptyText) {
  std::string path = RegistryKey::defaultPath();
  writeFile(path, "[Editor]\nEmpty=\n");
  RegistryKey key(path);
  EXPECT_EQ(key.readString("Editor", "Empty"), std::string());
  EXPECT_EQ(key.readString("Editor", "Missing"), std::nullopt);
  EXPECT_EQ(key.readString("Nowhere", "Empty"), std::nullopt);
}

// The second write replaces the first value instead of adding another. The section keeps the
// spelling it was created with, so "APPINFO" leaves one section called "AppInfo".
TEST(RegistryKey, NamesIgnoreAsciiCase) {
  RegistryKey key(RegistryKey::defaultPath());
  key.writeString("AppInfo", "Left", "1");
  key.writeString("APPINFO", "left", "2");
  EXPECT_EQ(key.readString("appinfo", "LEFT"), "2");
  EXPECT_EQ(key.sectionNames(), std::vector<std::string>{"AppInfo"});
}

// Numbered entries must not outlive their section: after the erasure only Count is written again,
// and a Title00 still found in the file would be a leftover. The erasure also goes by "tool" for
// "[Tool]", and the neighbouring section has to survive the rewrite.
TEST(RegistryKey, ErasingASectionDropsAllItsValues) {
  std::string path = RegistryKey::defaultPath();
  writeFile(path, "[Tool]\nCount=2\nTitle00=a\nTitle01=b\n[Other]\nX=1\n");
  {
    RegistryKey key(path);
    key.eraseSection("tool");
    EXPECT_FALSE(key.sectionExists("Tool"));
    key.writeString("Tool", "Count", "0");
  }
  RegistryKey key(path);
  EXPECT_EQ(key.readString("Tool", "Count"), "0");
  EXPECT_EQ(key.readString("Tool", "Title00"), std::nullopt);
  EXPECT_EQ(key.readString("Other", "X"), "1");
}

TEST(RegistryKey, HandWrittenFilesAreRead) {
  struct Case {
    const char* what;
    std::string text;
  } cases[] = {
      {"byte order mark", "\xEF\xBB\xBF[AppInfo]\nVersion=1.13\n"},
      {"CR LF and blanks", "; note\r\n[ AppInfo ]\r\n  Version =1.13\r\n"},
      {"no final line break", "[AppInfo]\nVersion=1.13"},
      {"later duplicate wins", "[AppInfo]\nVersion=1.0\n[appinfo]\nversion=1.13\n"},
  };
  // Every text must give the same answer, 1.13. In the last one "[appinfo]" continues "[AppInfo]",
  // and its 1.13 replaces the earlier 1.0.
  for (const auto& c : cases) {
    writeFile(RegistryKey::defaultPath(), c.text);
    RegistryKey key(RegistryKey::defaultPath());
    EXPECT_EQ(key.readString("AppInfo", "Version"), "1.13") << c.what;
  }
  // A single backslash that is no escape of ours stays as it is.
  writeFile(RegistryKey::defaultPath(), "[A]\nP=C:\\Temp\\x\n");
  EXPECT_EQ(RegistryKey(RegistryKey::defaultPath()).readString("A", "P"), "C:\\Temp\\x");
}

// The constructor accepts the broken bytes and the exception comes only when that value is asked
// for. One damaged entry thus costs its own value and not the whole store.
TEST(RegistryKey, AValueThatIsNotTextRaisesAndTheRestStaysReadable) {
  std::string path = RegistryKey::defaultPath();
  writeFile(path, "[Editor]\nFontName=\xff\xfe\x80\nFontSize=12\n");
  RegistryKey key(path);
  EXPECT_THROW(key.readString("Editor", "FontName"), Error);
  EXPECT_EQ(key.readString("Editor", "FontSize"), "12");
}

// Something that exists but cannot be read raises at once, unlike a file that does not exist,
// which opens as an empty store.
TEST(RegistryKey, AFileThatCannotBeReadRaises) {
  std::string path = RegistryKey::defaultPath();
  std::filesystem::create_directories(path);  // a folder where the file should be
  EXPECT_THROW(RegistryKey key(path), Error);
}

TEST(RegistryKey, OnlyChangesTouchTheFileAndAFailedWriteRaises) {
  {
    RegistryKey key(kUnwritable);
    EXPECT_EQ(key.readString("AppInfo", "Version"), std::nullopt);
    // Erasing a section that is not there is no change, so close() has nothing to write and does
    // not run into the unwritable path.
    key.eraseSection("Absent");
    EXPECT_NO_THROW(key.close());
  }
  RegistryKey key(kUnwritable);
  // The write itself only changes memory; the failure shows at close(), and its message has to
  // name the file.
  key.writeString("AppInfo", "Version", "1.13");
  try {
    key.close();
    ADD_FAILURE() << "close() did not raise";
  } catch (const Error& e) {
    EXPECT_NE(std::string(e.what()).find("quillmark-test.ini"), std::string::npos) << e.what();
  }
}

// The promise is that format loses nothing of what parse understood, not that it gives back the
// original bytes. Comparing the parsed sections allows for comments, blanks and duplicates that
// parse drops or merges.
TEST(RegistryKey, AnyBytesParseAndTheirFormatReadsBackTheSame) {
  const char alphabet[] = "[]=;# \t\r\n\\nrab\x80\xff\xef\xbb\xbf";
  std::mt19937 rng(7);
  for (int round = 0; round < 3000; ++round) {
    std::string junk(rng() % 200, '\0');
    // Three bytes in four come from the alphabet of structural and non-ASCII bytes, the rest are
    // arbitrary. The "- 1" leaves out the terminating NUL of the literal. The fixed seed makes a
    // failing round repeatable.
    for (char& c : junk) c = rng() % 4 ? alphabet[rng() % (sizeof alphabet - 1)] : char(rng());
    auto sections = RegistryKey::parse(junk);
    ASSERT_EQ(RegistryKey::parse(RegistryKey::format(sections)), sections) << junk;
  }
}

TEST(RegistryKey, AHugeFileIsReadWhole) {
  // A store grown by a runaway tool or an edit gone wrong: every start reads it whole.
  // (Its reading time is watched by bench_settings, not here.) Names that differ in a
  // digit, and one name in many sections, must each keep a value of their own.
  std::string text = "[Big]\n";
  for (int i = 0; i < 60000; ++i) text += "Value" + std::to_string(i) + "=x" + std::to_string(i) + "\n";
  for (int i = 0; i < 30000; ++i) text += "[S" + std::to_string(i) + "]\nA=" + std::to_string(i) + "\n";
  text += "[big]\nvalue59999=last\n";
  writeFile(RegistryKey::defaultPath(), text);
  RegistryKey key(RegistryKey::defaultPath());
  EXPECT_EQ(key.readString("Big", "Value59999"), "last");
  EXPECT_EQ(key.readString("S29999", "A"), "29999");
  auto sections = RegistryKey::parse(text);
  // 30000 numbered sections and "[Big]" make 30001; the closing "[big]" joins the first section
  // and adds none.
  ASSERT_EQ(sections.size(), 30001u);
  ASSERT_EQ(sections[0].values.size(), 60000u);
  // Stops before Value59999, which the last lines of the text replaced with "last". The comparison
  // by index also requires the values to stay in file order.
  for (int i = 0; i < 59999; ++i)
    ASSERT_EQ(sections[0].values[i], (RegistryKey::Value{"Value" + std::to_string(i), "x" + std::to_string(i)}));
  for (int i = 0; i < 30000; ++i) {
    // Section i sits at i + 1 because "[Big]" comes first.
    std::vector<RegistryKey::Value> own{{"A", std::to_string(i)}};
    ASSERT_EQ(sections[i + 1].values, own) << i;
  }
}
