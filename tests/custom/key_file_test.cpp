/*
 * Tests the lower layer of the key files: deriving a command's name from its menu caption, and
 * looking up the number stored for a name. KeyFileLines keeps the lines as text, given directly or
 * read from a file, and converts a value when shortcutOf asks for it.
 */
#include "custom/key_file.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/error.h"
#include "platform/paths.h"
#include "platform/sjis_codec.h"

using custom::BehaviourName;
using custom::KeyFileLines;
using platform::sj;

TEST(KeyFile, BehaviourNames) {
  struct Case {
    const char* caption;
    const char* name;
  } cases[] = {
      {"開く(&O)...", "開く"},
      {"新規作成(&N)", "新規作成"},
      {"ﾌｧｲﾙの挿入(&I)...", "ﾌｧｲﾙの挿入"},  // half-width katakana count one byte each
      {"ﾊﾞｰｼﾞｮﾝ情報'(&A)...", "ﾊﾞｰｼﾞｮﾝ情報'"},
      {"外部ﾂｰﾙ編集(&E)...", "外部ﾂｰﾙ編集"},
      {"-", "-"},
      {" &1　/a.html", " &1　/a.html"},  // history captions keep their "&"
      {"改行を<P>に(&P)", "改行を<P>に"},
      {"(x)", "(x)"},  // ")" without "&" third from the end
      {"ab...", ""},
      {"Tools", "Tools"},
  };
  // "ab..." comes out empty because more than the dots is cut: the characters before them go too,
  // as if they were a mark like "(&O)".
  for (const Case& c : cases) EXPECT_EQ(BehaviourName(sj(c.caption)), sj(c.name)) << c.caption;
}

TEST(KeyFile, LookUp) {
  KeyFileLines keys({sj("新規作成=16462"), "no equals sign", sj("開く=16463"), sj("開く=79"),
                     "PRINT=80", "Empty=", "=5", "Big=70001", "Plus=+116", "Minus=-1"});
  struct Case {
    const char* name;
    unsigned value;
  } cases[] = {
      {"新規作成", 16462}, {"開く", 16463},  // the first line of a name counts
      {"print", 80},       {"Empty", 0},     {"unknown", 0},
      {"", 0},             // the line without "=" has the empty name and no value
      {"Big", 70001 & 0xFFFF}, {"Plus", 116}, {"Minus", 0xFFFF},
  };
  // Values are cut to 16 bits: 70001 gives 4465 and -1 gives 65535.
  for (const Case& c : cases) EXPECT_EQ(keys.shortcutOf(sj(c.name)), c.value) << c.name;
}

TEST(KeyFile, BadValuesAreErrors) {
  for (const char* line : {"X=abc", "X=12a", "X= 12", "X=0x10", "X=+-1", "X=99999999999"}) {
    KeyFileLines keys({"Other=1", line});
    // A malformed line does no harm until its own name is looked up.
    EXPECT_EQ(keys.shortcutOf("Other"), 1u);
    try {
      keys.shortcutOf("x");
      ADD_FAILURE() << line;
    } catch (const platform::Error& e) {
      // Skipping the two characters of "X=" leaves the value exactly as written, so the message
      // keeps even the leading space of " 12".
      EXPECT_EQ(std::string(e.what()),
                "'" + std::string(line + 2) + sj("' は有効な整数値ではありません"));
    }
  }
}

TEST(KeyFile, ReadsLinesOfAFile) {
  std::string folder = platform::toOsPath(platform::programFolder());
  // Binary mode writes the two line endings, CRLF and a bare LF, unchanged; both must end a line.
  std::ofstream(folder + "Default.key", std::ios::binary) << sj("上書き保存=16467\r\n閉じる=115\n");
  KeyFileLines keys = KeyFileLines::read(folder + "Default.key");
  EXPECT_EQ(keys.lines().size(), 2u);
  EXPECT_EQ(keys.shortcutOf(sj("上書き保存")), 16467u);
  EXPECT_EQ(keys.shortcutOf(sj("閉じる")), 115u);
  std::ofstream(folder + "empty.key", std::ios::binary).flush();
  EXPECT_TRUE(KeyFileLines::read(folder + "empty.key").lines().empty());
  EXPECT_THROW(KeyFileLines::read(folder + "missing.key"), platform::Error);
}
