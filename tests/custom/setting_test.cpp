// The general settings dialog's rules: the up-downs' stepping, the forbidden characters
// of an extension, the backup folder's final separator and the checks of OK.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "custom/setting.h"
#include "platform/paths.h"
#include "platform/sjis_codec.h"

using namespace custom;
using platform::sj;

namespace {

constexpr int kHeight = 15;  // every up-down's
// The top and bottom rows, 0 and 14, both well away from the middle row 7, which does nothing.
constexpr int kUp = 0, kDown = kHeight - 1;

// The numbers shown after pressing the same half again and again, until one press
// changes nothing.
std::vector<int> pressing(UpDown which, int from, int y) {
  // The starting number is part of the result, so a press that changes nothing at all gives a list
  // of one.
  std::vector<int> shown{from};
  // Only keeps a faulty rule from looping for ever: the longest run here, 32 up to 1024, takes 26
  // presses.
  for (int guard = 0; guard < 1000; ++guard) {
    int next = upDownPressed(which, shown.back(), y, kHeight);
    // Checked before adding, so the last number is not listed twice.
    if (next == shown.back()) break;
    shown.push_back(next);
  }
  return shown;
}

// Both ends are included when the step meets them, and a negative step counts down: range(64, 8,
// -8) is 64, 56 and so on to 8. The step must not be 0, which could loop without end.
std::vector<int> range(int from, int to, int step) {
  std::vector<int> r;
  for (int n = from; step > 0 ? n <= to : n >= to; n += step) r.push_back(n);
  return r;
}

// The first list is taken by value, so the caller's own stays as it was.
std::vector<int> joined(std::vector<int> a, const std::vector<int>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(SettingUpDown, UndoBufferSizeStepsBy8Below128AndBy64FromThereOn) {
  EXPECT_EQ(pressing(UpDown::UBufSize, 32, kUp), joined(range(32, 128, 8), range(192, 1024, 64)));
  EXPECT_EQ(pressing(UpDown::UBufSize, 1024, kDown), joined(range(1024, 128, -64), range(64, 8, -8)));
  // 8 - 8 is below the range; a stored 12 still reaches its lower end.
  EXPECT_EQ(pressing(UpDown::UBufSize, 12, kDown), (std::vector<int>{12, 4}));
  // 128 already belongs to the steps of 64 in both directions, so down from it is 64 and not 120,
  // while 120 still goes up by 8. That is why the way down skips the numbers between 64 and 128.
  EXPECT_EQ(upDownPressed(UpDown::UBufSize, 128, kDown, kHeight), 64);
  EXPECT_EQ(upDownPressed(UpDown::UBufSize, 120, kUp, kHeight), 128);
}

TEST(SettingUpDown, EachUpDownHasItsStepAndRange) {
  // A step that would leave the range is refused as a whole, not cut to the limit: 9600 + 500 is
  // past 10000 and stays 9600, and 50 - 100 is below 0 and stays 50.
  struct Case {
    UpDown which;
    int from, y, shown;
  } cases[] = {
      {UpDown::HistCou, 6, kUp, 7},           {UpDown::HistCou, 20, kUp, 20},
      {UpDown::HistCou, 0, kDown, 0},         {UpDown::HistCou, 1, kDown, 0},
      {UpDown::HintPause, 300, kUp, 400},     {UpDown::HintPause, 10000, kUp, 10000},
      {UpDown::HintPause, 50, kDown, 50},     {UpDown::HintPause, 100, kDown, 0},
      {UpDown::HintHide, 5000, kUp, 5500},    {UpDown::HintHide, 10000, kUp, 10000},
      {UpDown::HintHide, 9600, kUp, 9600},    {UpDown::HintHide, 500, kDown, 0},
      // A number out of range stays, whichever way it would go.
      {UpDown::HistCou, 50, kDown, 50},       {UpDown::UBufSize, 2000, kDown, 2000},
  };
  for (const Case& c : cases)
    EXPECT_EQ(upDownPressed(c.which, c.from, c.y, kHeight), c.shown)
        << static_cast<int>(c.which) << " from " << c.from << " at " << c.y;
}

TEST(SettingUpDown, TheMiddleRowIsHalfTheHeightRoundedToEvenLessOne) {
  // Halves go to the even neighbour: 15 / 2 = 7.5 becomes 8, less one is 7; 17 / 2 = 8.5 also
  // becomes 8, so again 7; 13 / 2 = 6.5 becomes 6, so 5. Plain integer division would give 6 for
  // 15.
  struct Case {
    int height, middle;
  } cases[] = {{15, 7}, {16, 7}, {17, 7}, {13, 5}, {14, 6}, {2, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(upDownPressed(UpDown::HistCou, 5, c.middle, c.height), 5) << c.height;
    // Above the middle is up and below it is down. For a height of 2 the row above is -1, outside
    // the control, and it still counts as up.
    EXPECT_EQ(upDownPressed(UpDown::HistCou, 5, c.middle - 1, c.height), 6) << c.height;
    EXPECT_EQ(upDownPressed(UpDown::HistCou, 5, c.middle + 1, c.height), 4) << c.height;
  }
}

TEST(SettingRules, TheNineForbiddenCharactersCountOnlyAsWholeCharacters) {
  // Each is tried alone and between letters, so its place in the text makes no difference.
  for (const char* c : {"\\", "/", ":", "*", "?", "\"", "<", ">", "|"}) {
    EXPECT_TRUE(hasForbiddenNameCharacter(c)) << c;
    EXPECT_TRUE(hasForbiddenNameCharacter(std::string("b") + c + "k")) << c;
  }
  // The scan has to step over two-byte characters whole. In 表 followed by a backslash the bytes
  // end in 5C 5C: the first belongs to 表, and only the second is a backslash.
  struct Case {
    std::string text;
    bool forbidden;
  } cases[] = {
      {"bak", false},
      {"", false},
      {"~1", false},
      // 表 ソ 十 能: their second byte is 0x5C, and 弓 ends in 0x7C.
      {sj("表"), false},
      {sj("ソ十能"), false},
      {"b" + sj("表") + "k", false},
      {sj("弓"), false},
      // A whole backslash after such a character is one all the same.
      {sj("表") + "\\", true},
      {sj("表") + "|", true},
  };
  for (const Case& c : cases) EXPECT_EQ(hasForbiddenNameCharacter(c.text), c.forbidden) << c.text;
}

TEST(SettingRules, OneFinalSeparatorGoesFromTheBackupFolder) {
  // Only one slash goes, so a double one leaves one behind, and a lone "/" stays because removing
  // it would leave no path. A backslash is not a separator here, whether whole or as the second
  // byte of 表.
  struct Case {
    std::string path, kept;
  } cases[] = {
      {"/home/u/bak/", "/home/u/bak"},
      {"/home/u/bak", "/home/u/bak"},
      {"/home/u/bak//", "/home/u/bak/"},
      {"/", "/"},
      {"", ""},
      {"/home/u/" + sj("表"), "/home/u/" + sj("表")},
      {"/home/u/" + sj("表") + "/", "/home/u/" + sj("表")},
      {"/home/u/bak\\", "/home/u/bak\\"},
  };
  for (const Case& c : cases) EXPECT_EQ(withoutFinalSeparator(c.path), c.kept) << c.path;
}

class OkChecks : public ::testing::Test {
 protected:
  // Declared first because the two paths below are built from it, and members are initialised in
  // the order of their declaration.
  std::string home = platform::programFolder();
  std::string program = home + "bin/browser";
  std::string folder = home + "bak";
  void SetUp() override {
    std::filesystem::create_directories(home + "bin");
    std::filesystem::create_directories(folder);
    std::ofstream(program) << "#!/bin/sh\n";
  }
  // In the order of the fields: both browser paths, the backup switch, the extension and the
  // backup folder. One file serves as both browsers.
  OkFields good() const { return {program, program, true, "bak", folder}; }
};

TEST_F(OkChecks, TheFirstFailingCheckNamesItsMessagePageAndField) {
  // Changes a copy of the good fields, so a row spells out only what is wrong in it.
  auto with = [this](auto change) {
    OkFields f = good();
    change(f);
    return f;
  };
  const std::string missing = home + "nothing";
  // The checks run in the order Netscape, IExplore, extension, folder, and the rows with two
  // faults expect the earlier one. Empty browser paths pass, but an empty backup folder is
  // refused, and with the backup off neither the extension nor the folder is looked at.
  struct Case {
    const char* what;
    OkFields fields;
    const char* message;  // nullptr: every check passes
    SettingPage page;
    CheckedField field;
  } cases[] = {
      {"all good", good(), nullptr, {}, {}},
      {"empty paths", with([](OkFields& f) { f.NNPath.clear(); f.IEPath.clear(); }), nullptr, {}, {}},
      {"no Netscape", with([&](OkFields& f) { f.NNPath = missing; }),
       "指定したパスにNetscapeが存在しません", SettingPage::Browser, CheckedField::NNPathEdit},
      {"a folder is no Netscape", with([&](OkFields& f) { f.NNPath = folder; }),
       "指定したパスにNetscapeが存在しません", SettingPage::Browser, CheckedField::NNPathEdit},
      {"Netscape before IExplore", with([&](OkFields& f) { f.NNPath = f.IEPath = missing; }),
       "指定したパスにNetscapeが存在しません", SettingPage::Browser, CheckedField::NNPathEdit},
      {"no IExplore", with([&](OkFields& f) { f.IEPath = missing; }),
       "指定したパスにIExploreが存在しません", SettingPage::Browser, CheckedField::INPathEdit},
      {"IExplore before the backup", with([&](OkFields& f) { f.IEPath = missing; f.BackKaku = "b?k"; }),
       "指定したパスにIExploreが存在しません", SettingPage::Browser, CheckedField::INPathEdit},
      {"b?k", with([](OkFields& f) { f.BackKaku = "b?k"; }),
       "ファイル名に\\/:*?\"<>|は使えません", SettingPage::File, CheckedField::BackKakuEdit},
      {"the extension before the folder", with([&](OkFields& f) { f.BackKaku = "a|b"; f.BackPath = missing; }),
       "ファイル名に\\/:*?\"<>|は使えません", SettingPage::File, CheckedField::BackKakuEdit},
      {"a Japanese extension", with([](OkFields& f) { f.BackKaku = sj("表ソ"); }), nullptr, {}, {}},
      {"no folder", with([&](OkFields& f) { f.BackPath = missing; }),
       "指定したフォルダが存在しません", SettingPage::File, CheckedField::BackPathEdit},
      {"an empty folder", with([](OkFields& f) { f.BackPath.clear(); }),
       "指定したフォルダが存在しません", SettingPage::File, CheckedField::BackPathEdit},
      {"a file is no folder", with([&](OkFields& f) { f.BackPath = program; }),
       "指定したフォルダが存在しません", SettingPage::File, CheckedField::BackPathEdit},
      {"no backup, nothing of it checked",
       with([&](OkFields& f) { f.BackupChk = false; f.BackKaku = "*"; f.BackPath.clear(); }), nullptr, {}, {}},
  };
  for (const Case& c : cases) {
    std::optional<OkRefusal> refusal = firstRefusal(c.fields);
    if (!c.message) {
      // The message is read only if the expectation fails, and then there is a refusal to read it
      // from.
      EXPECT_FALSE(refusal) << c.what << ": " << refusal->message;
      // Page and field are mere fillers in these rows, so they are not compared.
      continue;
    }
    // The lines below read through the refusal, so the test stops if there is none.
    ASSERT_TRUE(refusal) << c.what;
    // Compares the characters, not the pointers.
    EXPECT_STREQ(refusal->message, c.message) << c.what;
    EXPECT_EQ(refusal->page, c.page) << c.what;
    EXPECT_EQ(refusal->field, c.field) << c.what;
  }
}

}  // namespace
