/*
 * Covers the step from menus to commands and from commands to shortcut keys. commandList flattens
 * a menu tree into command names, and KeyAssignments pairs such names with key texts by position
 * in KeyList. Reading a key file turns its name=number lines into those texts, and writing turns
 * them back.
 */
#include "custom/key_assignment.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/error.h"
#include "platform/paths.h"
#include "platform/sjis_codec.h"
#include "support_files/files.h"

using custom::commandList;
using custom::KeyAssignments;
using custom::MenuNode;
using platform::sj;
using Names = std::vector<std::string>;

namespace {

MenuNode item(const char* caption, std::vector<MenuNode> items = {}) {
  return {sj(caption), std::move(items)};
}

std::string home() { return platform::toOsPath(platform::programFolder()); }

Names sjNames(std::initializer_list<const char*> names) {
  Names out;
  for (const char* n : names) out.push_back(sj(n));
  return out;
}

}  // namespace

TEST(KeyAssignment, TheCommandsAreTheLeavesDownToTheThirdLevel) {
  std::vector<MenuNode> bar = {
      item("ﾌｧｲﾙ(&F)", {item("新規作成(&N)"), item("-"), item("開く(&O)..."),
                        item("ﾃﾝﾌﾟﾚｰﾄ(&T)"),  // no items: a command itself
                        item("変換(&V)", {item("JIS(&J)"), item("深い(&D)", {item("四段目")})}),
                        item(" &1　/a.html"), item("A&B"), item("ftp(&F)")}),
      item("単独(&S)"),  // a top menu without items
      item("ﾂｰﾙ(&L)", {item("外部ﾂｰﾙ編集(&E)...")}),
  };
  // 変換 and 深い are left out because they have items of their own, and 四段目 because it is on the
  // fourth level. The separator is dropped too, as are the two captions in which an "&" remains.
  EXPECT_EQ(commandList(bar), sjNames({"新規作成", "開く", "ﾃﾝﾌﾟﾚｰﾄ", "JIS", "ftp", "単独",
                                       "外部ﾂｰﾙ編集"}));
}

TEST(KeyAssignment, ReadingAKeyFile) {
  KeyAssignments a(sjNames({"新規作成", "印刷", "上書き保存", "Grep", "終了"}));
  qmtest::writeFile(home() + "a.key",
                    sj("印刷=116\r\n印刷=117\r\nGREP=16432\r\n上書き保存=16467\r\nない=5\r\n"
                       "新規作成=255\r\n終了=\r\n終了=70\r\n"));
  // The first line of a name counts, for 終了 an empty value: reading stops there.
  EXPECT_THROW(a.ReadKeyFile(home() + "a.key"), platform::Error);
  // The list follows the order of the commands, not of the file. 16467 is 0x4000 + 83, hence
  // Ctrl+S; 255 has no key name, and ない is no command and is passed over.
  EXPECT_EQ(a.KeyList, (Names{"", "F5", "Ctrl+S", "Ctrl+0", ""}))
      << "a name matched without regard to case; a value without a key name gives none";

  qmtest::writeFile(home() + "b.key", sj("新規作成=16462\r\n上書き保存=x\r\n印刷=116\r\n"));
  try {
    a.ReadKeyFile(home() + "b.key");
    ADD_FAILURE();
  } catch (const platform::Error& e) {
    EXPECT_EQ(std::string(e.what()), sj("'x' は有効な整数値ではありません"));
  }
  // 印刷 comes before 上書き保存 among the commands but after it in the file, and gets nothing: lines are
  // handled in file order. The keys from a.key are gone as well.
  EXPECT_EQ(a.KeyList, (Names{"Ctrl+N", "", "", "", ""})) << "the lines before the bad one";

  for (const char* bad : {"\r\n", "blank=1\r\n\r\n"}) {
    qmtest::writeFile(home() + "c.key", bad);
    EXPECT_THROW(a.ReadKeyFile(home() + "c.key"), platform::Error) << "a blank line";
  }

  qmtest::writeFile(home() + "d.key", sj("=116\r\nno value\r\n"));
  a.ReadKeyFile(home() + "d.key");
  EXPECT_EQ(a.KeyList, (Names{"", "", "", "", ""})) << "the empty name takes the first value";

  qmtest::writeFile(home() + "e.key", sj("印刷=116"));
  a.ReadKeyFile(home() + "e.key");
  EXPECT_THROW(a.ReadKeyFile(home() + "missing.key"), platform::Error);
  EXPECT_EQ(a.KeyList[1], "F5") << "a file that cannot be read changes nothing";
  // Unlike a missing file, an empty one is read successfully and clears the assignments.
  qmtest::writeFile(home() + "empty.key", "");
  a.ReadKeyFile(home() + "empty.key");
  EXPECT_EQ(a.KeyList, (Names{"", "", "", "", ""}));
}

TEST(KeyAssignment, WritingKeepsTheAssignments) {
  KeyAssignments a(sjNames({"新規作成", "印刷", "上書き保存", "Grep"}));
  a.KeyList = {"", "Shift+F5", "ctrl+s", "Ctrl+0"};
  a.WriteKeyFile(home() + "Default.key");
  // Commands without a key get no line. Shift+F5 becomes 8192 + 116 = 8308, and "ctrl+s" is
  // understood despite its case.
  EXPECT_EQ(qmtest::readFile(home() + "Default.key"),
            sj("印刷=8308\r\n上書き保存=16467\r\nGrep=16432\r\n"));
  EXPECT_EQ(a.BehaviourList.size(), 4u) << "every command can still be assigned";
  a.KeyList[0] = "Alt+F1";
  a.KeyList[2].clear();
  a.WriteKeyFile(home() + "Default.key");
  EXPECT_EQ(qmtest::readFile(home() + "Default.key"),
            sj("新規作成=32880\r\n印刷=8308\r\nGrep=16432\r\n"));

  KeyAssignments none(sjNames({"新規作成"}));
  // With nothing assigned the file is still written, replacing the earlier lines with none.
  none.WriteKeyFile(home() + "Default.key");
  EXPECT_EQ(qmtest::readFile(home() + "Default.key"), "");
  EXPECT_THROW(none.WriteKeyFile(home() + "no/such/folder.key"), platform::WriteError);
}
