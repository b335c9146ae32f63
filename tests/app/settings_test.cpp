/*
 * Checks what SettingsIO moves between the settings file, the Settings and ProgramLists objects
 * and the window in its three modes. Create reads the store, places the window and brings the
 * stored version up to date, or writes the defaults when there is no store; Read fills only the
 * objects; Write stores the values and rebuilds the lists. Tests put a file down as raw text or
 * fill the objects, call io, then compare the objects, the window or the file. The objects live on
 * between calls to io, so a test of reading first resets or spoils them, lest a value left in
 * memory pass for one read.
 */
#include "app/settings.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/error.h"
#include "platform/paths.h"
#include "platform/registry.h"
#include "platform/sjis_codec.h"
#include "support_files/files.h"
#include "support_files/placement_host.h"

using namespace app;
using platform::sj;
using qmtest::FakeWindow, qmtest::readFile, qmtest::writeFile;
using namespace std::string_literals;

namespace {

std::string storePath() { return platform::RegistryKey::defaultPath(); }

class SettingsStore : public ::testing::Test {
 protected:
  Settings settings;
  ProgramLists lists;
  FakeWindow window;
  std::string home = platform::programFolder();
  // The environment belongs to the whole process, so TearDown puts this back for the tests that
  // follow.
  std::string oldPath = std::getenv("PATH");

  // The first start looks for browsers along PATH: none unless a test puts one there.
  void SetUp() override { ::setenv("PATH", platform::toOsPath(home + "no browsers").c_str(), 1); }
  void TearDown() override { ::setenv("PATH", oldPath.c_str(), 1); }

  // The path is a parameter only so that a test can name a place where no file can be made; the
  // others use the default store.
  void io(SettingsMode mode, const std::string& path = storePath()) {
    SettingsIO(mode, settings, lists, window, home, path);
  }
  std::optional<std::string> stored(const char* section, const std::string& name) {
    // Gives nullopt for a missing value, which the tests keep apart from an empty one.
    return platform::RegistryKey(storePath()).readString(section, name);
  }
  std::string existingFile(const char* name) {
    std::string path = home + name;
    // The temporary stream closes at the end of the statement, so the file is on disk when its
    // path is returned.
    std::ofstream(platform::toOsPath(path)) << "x";
    return path;
  }
};

}  // namespace

// Numbers above 99 all give "99", so 100 and 250 name the same entry. The lists must therefore
// stop at a hundred entries, 00 to 99, or they would meet the last one again.
TEST(TwoDigitsNames, PadsAndStopsAt99) {
  std::pair<int, const char*> cases[] = {{0, "00"}, {7, "07"}, {10, "10"},
                                         {99, "99"}, {100, "99"}, {250, "99"}};
  for (auto [n, text] : cases) EXPECT_EQ(TwoDigits(n), text) << n;
}

TEST_F(SettingsStore, FirstStartWritesEveryDefaultInOrderAndCentresTheWindow) {
  io(SettingsMode::Create);
  // The whole file is compared, so the order of sections and values counts as much as their
  // contents. Text is UTF-8 in the file and Shift-JIS in memory, as the font name shows.
  const std::string expected =
      "[AppInfo]\nVersion=1.13\nTop=234\nleft=285\nHeight=556\nWidth=710\nPropWidth=164\n"
      "TagFile=Quilmar.tag\nKeyFile=Default.key\nNNPath=\nIEPath=\n"
      "\n[Editor]\nWordWrap=1\nOptReWrite=0\nCurState=0\nNewFileChk=0\nReadTemplChk=0\n"
      "ReadTemplName=\nFontName=ＭＳ ゴシック\nFontSize=11\nItalic=0\nBold=0\nKanjiRead=0\n"
      "KanjiWrite=0\nDFormat=yyyy/mm/dd\nUBufSize=32\nOnceUpdate=0\nImeTextColor=16777215\n"
      "ImeBgColor=8388608\n"
      "\n[Emphasis]\nEmphChk=1\nComColor=32768\nMarkColor=255\nTagColor=16711680\n"
      "OptColor=8388736\nValueColor=255\n"
      "\n[ReLoad]\nTempReLoad=1\nTempSetIdx=0\nDocSetIdx=0\n"
      "\n[Hint]\nHintPause=300\nHintHide=5000\n"
      "\n[URL]\nURLChar=0\nURLStyle=0\nURLList=http://|ftp://|mailto:\n"
      "\n[Backup]\nBackupChk=0\nBackKaku=bak\nBackPathChk=1\nBackPath=" +
      platform::toOsPath(home) + "Temp\n" +
      "\n[Tool]\nCount=0\n\n[History]\nMax=6\nCount=0\n\n[Templete]\nCount=0\n";
  EXPECT_EQ(readFile(storePath()), expected);
  // 234 + 556/2 is 512 and 285 + 710/2 is 640: the middle of a screen of 1280 by 1024.
  EXPECT_EQ(window.top, 234);
  EXPECT_EQ(window.left, 285);
  Settings defaults;
  // This default depends on the program folder, so a plain Settings does not hold it and it is
  // filled in here.
  defaults.BackPath = home + "Temp";
  EXPECT_EQ(settings, defaults);
  EXPECT_EQ(settings.FontName, sj("ＭＳ ゴシック"));
}

TEST_F(SettingsStore, FirstStartNamesTheBrowsersFoundAlongPath) {
  std::string bin = platform::toOsPath(home + sj("ブラウザ"));
  std::filesystem::create_directories(bin);
  for (const char* name : {"firefox-esr", "chromium"}) {
    std::ofstream(bin + "/" + name) << "#!/bin/sh\n";
    // Files made by a stream have no execute permission, which a program found along PATH needs in
    // order to run.
    std::filesystem::permissions(bin + "/" + name, std::filesystem::perms::owner_all);
  }
  ::setenv("PATH", bin.c_str(), 1);
  io(SettingsMode::Create);
  // The folder has a Japanese name, so the path found along PATH must also come back from the
  // system's encoding to the program's.
  EXPECT_EQ(settings.NNPath, home + sj("ブラウザ/firefox-esr"));
  EXPECT_EQ(settings.IEPath, home + sj("ブラウザ/chromium"));
  EXPECT_EQ(stored("AppInfo", "NNPath"), settings.NNPath);
}

TEST_F(SettingsStore, FirstStartRoundsEachHalfToEvenOnTheScreenItOpensOn) {
  // The screen's half and the window's half are rounded separately, then subtracted and added to
  // the screen's origin. For a width of 710 on 1023 that is 512 - 355 = 157, while rounding the
  // half of the difference, 156.5, to even would give 156.
  struct Case {
    int screenX, screenY, screenW, screenH, width, height, left, top;
  } cases[] = {
      // 1025/2 = 512.5 -> 512 and 1027/2 = 513.5 -> 514, the window's halves exact
      {0, 0, 1025, 1027, 556, 556, 512 - 278, 514 - 278},
      // 1023/2 -> 512; 711/2 = 355.5 -> 356
      {0, 0, 1023, 1024, 710, 711, 512 - 355, 512 - 356},
      // 557/2 = 278.5 -> 278; 1021/2 -> 510 and 709/2 -> 354
      {0, 0, 1280, 1021, 557, 709, 640 - 278, 510 - 354},
      // a primary screen right of (and above) another one
      {1920, -200, 1280, 1024, 710, 556, 1920 + 640 - 355, -200 + 512 - 278},
  };
  for (const auto& c : cases) {
    // With a store left from the previous case, Create would read the old position back instead of
    // centring the window.
    std::filesystem::remove(storePath());
    window = FakeWindow{};
    window.screenX = c.screenX, window.screenY = c.screenY;
    window.screenW = c.screenW, window.screenH = c.screenH;
    window.width = c.width, window.height = c.height;
    io(SettingsMode::Create);
    EXPECT_EQ(window.left, c.left) << c.screenX << " " << c.screenW << " " << c.width;
    EXPECT_EQ(window.top, c.top) << c.screenY << " " << c.screenH << " " << c.height;
    EXPECT_EQ(stored("AppInfo", "left"), std::to_string(c.left));
  }
}

TEST_F(SettingsStore, AnotherVersionOnlyChangesVersionAndPlacesTheWindow) {
  const std::string before =
      "[AppInfo]\nVersion=1.10\nTop=10\nleft=20\nHeight=300\nWidth=400\nPropWidth=99\n"
      "\n[Editor]\nFontSize=14\nOldValue=kept\n\n[History]\nCount=1\nFile00=/x.html\n";
  writeFile(storePath(), before);
  io(SettingsMode::Create);
  std::string after = before;
  after.replace(after.find("1.10"), 4, "1.13");
  // Comparing the full text shows that values missing from an older store are not added to it and
  // unknown ones are not removed. The defaults for them go into memory only.
  EXPECT_EQ(readFile(storePath()), after);
  EXPECT_EQ((std::array{window.top, window.left, window.height, window.width, window.prop}),
            (std::array{10, 20, 300, 400, 99}));
  EXPECT_EQ(settings.FontSize, 14);
  EXPECT_EQ(settings.WordWrap, true);  // missing: its default
  // The file does not exist, yet the entry stays: reading does not look for the files.
  EXPECT_EQ(lists.HistoryList.items(), std::vector<std::string>{"/x.html"});
}

TEST_F(SettingsStore, PlacementMissingFromTheStoreKeepsTheWindowsOwn) {
  // The version is already the current one. "abc" is no number, so left counts as missing just
  // like Top, and only Width is taken from the store.
  writeFile(storePath(), "[AppInfo]\nVersion=1.13\nleft=abc\nWidth=800\n");
  window.top = 5, window.left = 6, window.height = 7, window.prop = 8;
  io(SettingsMode::Create);
  EXPECT_EQ((std::array{window.top, window.left, window.height, window.width, window.prop}),
            (std::array{5, 6, 7, 800, 8}));
}

TEST_F(SettingsStore, ReadingRules) {
  // A number is the whole text in decimal, with a sign if negative, or in hexadecimal after 0x or
  // 0X. A trailing space, a bare "0x" or a value past 32 bits signed makes it unreadable and gives
  // the default: 2147483648 yields 11, while -2147483648 just fits. A leading zero does not mean
  // octal, so "010" is 10.
  struct Case {
    const char* section;
    const char* name;
    const char* text;  // nullptr: the value is absent
    // Returns a type wide enough for signed and unsigned fields alike. Switches take any number
    // but 0 as true. Byte-sized fields keep the low eight bits, so 258 gives 2, -1 gives 255 and
    // 0x103 gives 3. A colour of -1 reads as 0xFFFFFFFF.
    std::function<long long(const Settings&)> get;
    long long expected;
  } cases[] = {
      {"Editor", "FontSize", "0x10", [](auto& s) { return s.FontSize; }, 16},
      {"Editor", "FontSize", "0X1f", [](auto& s) { return s.FontSize; }, 31},
      {"Editor", "FontSize", "abc", [](auto& s) { return s.FontSize; }, 11},
      {"Editor", "FontSize", "", [](auto& s) { return s.FontSize; }, 11},
      {"Editor", "FontSize", "0x", [](auto& s) { return s.FontSize; }, 11},
      {"Editor", "FontSize", "0xg1", [](auto& s) { return s.FontSize; }, 11},
      {"Editor", "FontSize", "12 ", [](auto& s) { return s.FontSize; }, 11},
      {"Editor", "FontSize", "-5", [](auto& s) { return s.FontSize; }, -5},
      {"Editor", "FontSize", "2147483648", [](auto& s) { return s.FontSize; }, 11},
      {"Editor", "FontSize", "-2147483648", [](auto& s) { return s.FontSize; }, -2147483648LL},
      {"Editor", "FontSize", "010", [](auto& s) { return s.FontSize; }, 10},
      {"Hint", "HintPause", "0", [](auto& s) { return s.HintPause; }, 0},
      {"Hint", "HintPause", nullptr, [](auto& s) { return s.HintPause; }, 300},
      {"Editor", "WordWrap", "2", [](auto& s) { return s.WordWrap; }, 1},
      {"Editor", "WordWrap", "0", [](auto& s) { return s.WordWrap; }, 0},
      {"Editor", "WordWrap", "yes", [](auto& s) { return s.WordWrap; }, 1},
      {"Editor", "Bold", "-1", [](auto& s) { return s.Bold; }, 1},
      {"Editor", "Bold", "no", [](auto& s) { return s.Bold; }, 0},
      {"Editor", "KanjiRead", "258", [](auto& s) { return s.KanjiRead; }, 2},
      {"Editor", "KanjiRead", "-1", [](auto& s) { return s.KanjiRead; }, 255},
      {"URL", "URLStyle", "0x103", [](auto& s) { return s.URLStyle; }, 3},
      {"Emphasis", "TagColor", "0xFF", [](auto& s) { return s.TagColor; }, 255},
      {"Emphasis", "TagColor", "-1", [](auto& s) { return s.TagColor; }, 0xFFFFFFFFLL},
      {"Emphasis", "TagColor", "x", [](auto& s) { return s.TagColor; }, 16711680},
      {"History", "Max", "3", [](auto& s) { return s.HistoryMax; }, 3},
      {"History", "Max", "many", [](auto& s) { return s.HistoryMax; }, 6},
  };
  for (const auto& c : cases) {
    std::string text = "[Other]\nX=1\n";
    if (c.text) text += std::string("[") + c.section + "]\n" + c.name + "=" + c.text + "\n";
    writeFile(storePath(), text);
    settings = Settings{};
    // A fresh Settings already holds the defaults, so without this a field that reading skipped
    // would look correctly defaulted.
    settings.FontSize = settings.HintPause = settings.HistoryMax = 777;  // must be replaced
    io(SettingsMode::Read);
    EXPECT_EQ(c.get(settings), c.expected) << c.name << "=" << (c.text ? c.text : "(absent)");
  }
}

TEST_F(SettingsStore, StringsTakeEmptyTextButDefaultWhenAbsent) {
  writeFile(storePath(), "[Editor]\nDFormat=\nFontName=IPAGothic\n");
  // Neither value is in the file, so both have to come back as defaults over what memory held.
  settings.TagFile = settings.BackPath = "changed";
  io(SettingsMode::Read);
  // For a string, empty text is a value of its own; for a number, as in ReadingRules, it counts as
  // unreadable and gives the default.
  EXPECT_EQ(settings.DFormat, "");
  EXPECT_EQ(settings.FontName, "IPAGothic");
  EXPECT_EQ(settings.TagFile, "Quilmar.tag");
  EXPECT_EQ(settings.BackPath, home + "Temp");
}

TEST_F(SettingsStore, ReadLeavesTheWindowAndTheFileAlone) {
  const std::string text = "[AppInfo]\nVersion=0.9\nTop=1\nleft=2\nHeight=3\nWidth=4\n";
  writeFile(storePath(), text);
  FakeWindow before = window;
  // Both the old version and the stored placement would make Create act; Read must ignore them.
  io(SettingsMode::Read);
  EXPECT_EQ(readFile(storePath()), text);
  EXPECT_EQ(window.top, before.top);
  EXPECT_EQ(window.width, before.width);
}

TEST_F(SettingsStore, WriteThenReadGivesBackEveryValue) {
  // Each field gets a value other than its default. One that was not written, or not read, would
  // come back as the default and fail the comparison.
  Settings s;
  s.TagFile = sj("私の.tag"), s.KeyFile = "my.key", s.NNPath = "/usr/bin/nn", s.IEPath = "/ie";
  s.WordWrap = false, s.OptReWrite = 1, s.CurState = 2, s.NewFileChk = true;
  s.ReadTemplChk = true, s.ReadTemplName = sj("ひな形"), s.FontName = "IPAGothic";
  s.FontSize = 14, s.Italic = true, s.Bold = true, s.KanjiRead = 3, s.KanjiWrite = 2;
  s.DFormat = "dd.mm.yyyy", s.UBufSize = 64, s.OnceUpdate = true;
  s.ImeTextColor = 1, s.ImeBgColor = 0xFFFFFFFF;
  s.EmphChk = false, s.ComColor = 2, s.MarkColor = 3, s.TagColor = 4, s.OptColor = 5;
  s.ValueColor = 6, s.TempReLoad = false, s.TempSetIdx = 1, s.DocSetIdx = 2;
  s.HintPause = 0, s.HintHide = 100, s.URLChar = 1, s.URLStyle = 3;
  s.BackupChk = true, s.BackKaku = "old", s.BackPathChk = false, s.BackPath = "/backups";
  s.HistoryMax = 12;
  settings = s;
  window.top = -5, window.left = 300, window.height = 480, window.width = 640, window.prop = 200;
  io(SettingsMode::Write);

  settings = Settings{};
  io(SettingsMode::Read);
  EXPECT_EQ(settings, s);
  // Read does not touch the window, so the placement is checked in the store instead.
  const std::pair<const char*, const char*> appInfo[] = {
      {"Top", "-5"}, {"left", "300"}, {"Height", "480"}, {"Width", "640"}, {"PropWidth", "200"}};
  for (auto [name, text] : appInfo) EXPECT_EQ(stored("AppInfo", name), text) << name;
  EXPECT_EQ(stored("Editor", "OptReWrite"), "1");
  // Colours are stored as signed 32-bit numbers, so 0xFFFFFFFF becomes -1, which reading turns
  // back.
  EXPECT_EQ(stored("Editor", "ImeBgColor"), "-1");
  // Version and URLList are put into the store by Create alone. Write started here without a
  // store, so they are absent.
  EXPECT_EQ(stored("AppInfo", "Version"), std::nullopt);
  EXPECT_EQ(stored("URL", "URLList"), std::nullopt);
}

TEST_F(SettingsStore, WriteKeepsWhatItDoesNotOwnAndRebuildsTheLists) {
  writeFile(storePath(),
       "[AppInfo]\nVersion=1.13\n[URL]\nURLList=a|b|c\n[Editor]\nOldValue=kept\n"
       "[Tool]\nCount=3\nTitle02=stale\nPath02=stale\n");
  lists.ToolTitles.Add("vi");
  lists.ToolPaths.Add("/usr/bin/vi");
  io(SettingsMode::Write);
  EXPECT_EQ(stored("AppInfo", "Version"), "1.13");
  EXPECT_EQ(stored("URL", "URLList"), "a|b|c");
  EXPECT_EQ(stored("Editor", "OldValue"), "kept");
  EXPECT_EQ(stored("Tool", "Count"), "1");
  EXPECT_EQ(stored("Tool", "Title00"), "vi");
  EXPECT_EQ(stored("Tool", "Path00"), "/usr/bin/vi");
  // The Tool section is built anew, so entries beyond the new Count disappear. In the other
  // sections a value Write does not know, such as OldValue, stays.
  EXPECT_EQ(stored("Tool", "Title02"), std::nullopt);
}

TEST_F(SettingsStore, HistoryIsPrunedByMaxEmptinessAndExistence) {
  std::string a = existingFile("a.html"), c = existingFile("c.html"),
              d = existingFile("d.html"), e = existingFile("e.html");
  settings.HistoryMax = 3;
  // The deleted file is passed over without using up a place: a, c and d fill the maximum of 3 and
  // e is cut off. The list in memory is pruned as well as the stored one.
  for (const auto& f : {a, home + "deleted.html", c, d, e}) lists.HistoryList.Add(f);
  io(SettingsMode::Write);
  EXPECT_EQ(lists.HistoryList.items(), (std::vector<std::string>{a, c, d}));
  EXPECT_EQ(stored("History", "Max"), "3");
  EXPECT_EQ(stored("History", "Count"), "3");
  EXPECT_EQ(stored("History", "File02"), d);
  EXPECT_EQ(stored("History", "File03"), std::nullopt);

  lists.HistoryList.Clear();
  // Two empty names and one missing file leave two entries, fewer than the maximum still set from
  // above.
  for (const auto& f : {std::string(), a, home + "gone.html", std::string(), c})
    lists.HistoryList.Add(f);
  io(SettingsMode::Write);
  EXPECT_EQ(lists.HistoryList.items(), (std::vector<std::string>{a, c}));
}

TEST_F(SettingsStore, HistoryReadingKeepsEmptyEntries) {
  writeFile(storePath(), "[History]\nMax=4\nCount=3\nFile00=/a\nFile01=\n");
  io(SettingsMode::Read);
  EXPECT_EQ(settings.HistoryMax, 4);
  // Count alone decides the length: File01 is stored empty and File02 is missing, and both give an
  // empty entry. Nothing is checked for existence here; that happens on writing.
  EXPECT_EQ(lists.HistoryList.items(), (std::vector<std::string>{"/a", "", ""}));
}

TEST_F(SettingsStore, UnpairedToolsAndTemplatesAreSkippedAsPairs) {
  // Count 2 with Title01 missing: the second tool goes as a whole.
  writeFile(storePath(),
       "[Tool]\nCount=2\nTitle00=vi\nPath00=/usr/bin/vi\nPath01=/usr/bin/ed\n"
       "[Templete]\nCount=4\nName00=a\nPath00=\nName01=b\nPath01=/b.html\n"
       "Path02=/c.html\nName03=d\nPath03=/d.html\n");
  // Reading replaces the lists, so this entry must be gone afterwards.
  lists.ToolTitles.Add("old");
  io(SettingsMode::Read);
  EXPECT_EQ(lists.ToolTitles.items(), std::vector<std::string>{"vi"});
  EXPECT_EQ(lists.ToolPaths.items(), std::vector<std::string>{"/usr/bin/vi"});
  // The first pair has an empty path and the third no name, so only the second and fourth remain.
  // Dropping half a pair would shift the later titles against their paths.
  EXPECT_EQ(lists.TemplateNames.items(), (std::vector<std::string>{"b", "d"}));
  EXPECT_EQ(lists.TemplatePaths.items(), (std::vector<std::string>{"/b.html", "/d.html"}));
}

TEST_F(SettingsStore, ListsStopAtAHundredEntriesAndStayPaired) {
  // Thirty more than two digits can name; the surplus is dropped from both lists alike.
  for (int i = 0; i < 130; ++i) {
    lists.TemplateNames.Add("name" + std::to_string(i));
    lists.TemplatePaths.Add("/path" + std::to_string(i));
  }
  io(SettingsMode::Write);
  EXPECT_EQ(stored("Templete", "Count"), "100");
  EXPECT_EQ(stored("Templete", "Name99"), "name99");
  EXPECT_EQ(stored("Templete", "Path99"), "/path99");
  io(SettingsMode::Read);
  ASSERT_EQ(lists.TemplateNames.Count(), 100);
  ASSERT_EQ(lists.TemplatePaths.Count(), 100);
  EXPECT_EQ(lists.TemplatePaths[99], "/path99");

  // An edited Count above the nameable entries reads no entry twice.
  writeFile(storePath(), "[Tool]\nCount=500\nTitle99=last\nPath99=/last\n[History]\nCount=500\n");
  io(SettingsMode::Read);
  // Reading up to the stored Count would ask for numbers 99 to 499 under the one name "99" and
  // list the last tool 401 times.
  EXPECT_EQ(lists.ToolTitles.items(), std::vector<std::string>{"last"});
  // No File values are stored, so these are a hundred empty entries; the limit holds for the
  // history too.
  EXPECT_EQ(lists.HistoryList.Count(), 100);
}

TEST_F(SettingsStore, DamagedStoresFollowTheMissingValueRules) {
  std::string junk;
  // The same bytes on each run. 251 is prime and does not divide 7919, so each stretch of 251
  // steps goes through the values 0 to 250 once, zero bytes and line breaks among them.
  for (int i = 0; i < 4096; ++i) junk.push_back(char((i * 7919 + 13) % 251));
  struct Case {
    const char* what;
    // Held as a std::string because the last case contains a zero byte; its literal has the s
    // suffix so that the text is not cut there.
    std::string bytes;
    int fontSize;
    bool wordWrap;
  } cases[] = {
      {"binary junk", junk, 11, true},
      {"truncated", "[AppInfo]\nVersion=1.13\n[Editor]\nWordWrap=0\nFontSi", 11, false},
      {"junk values", "[AppInfo]\nVersion=1.13\n[Editor]\nFontSize=\x01\x02\0\nWordWrap\n===\n[Editor\n"s,
       11, true},
  };
  for (const auto& c : cases) {
    writeFile(storePath(), c.bytes);
    settings = Settings{};
    // Both start out different from what is expected, so a right answer must come from the
    // reading. In the truncated case WordWrap=0 is still read, while the broken "FontSi" leaves
    // the size at its default.
    settings.FontSize = 0, settings.WordWrap = !c.wordWrap;
    io(SettingsMode::Create);
    EXPECT_EQ(settings.FontSize, c.fontSize) << c.what;
    EXPECT_EQ(settings.WordWrap, c.wordWrap) << c.what;
    EXPECT_EQ(stored("AppInfo", "Version"), "1.13") << c.what;
  }
}

TEST_F(SettingsStore, AStoredValueThatIsNotTextRaises) {
  // The bytes 0xFF and 0xFE never occur in UTF-8. An unreadable number falls back to its default,
  // but a string that cannot be decoded raises an error.
  writeFile(storePath(), "[AppInfo]\nVersion=1.13\n[Editor]\nDFormat=\xff\xfe\n");
  EXPECT_THROW(io(SettingsMode::Read), platform::Error);
  EXPECT_THROW(io(SettingsMode::Create), platform::Error);
}

TEST_F(SettingsStore, AnUnreadableStoreRaises) {
  // A directory in the file's place cannot be read as a file, whatever rights the test runs with.
  std::filesystem::create_directories(storePath());
  settings.FontSize = 99;
  for (SettingsMode mode : {SettingsMode::Create, SettingsMode::Read, SettingsMode::Write})
    EXPECT_THROW(io(mode), platform::Error) << static_cast<int>(mode);
  // The error comes before any setting is assigned, so memory keeps what it had.
  EXPECT_EQ(settings.FontSize, 99);
}

TEST_F(SettingsStore, AStoreThatCannotBeWrittenRaisesAfterReading) {
  // Nobody, root included, can create a file in /proc.
  const std::string path = "/proc/quillmark-settings.ini";
  settings.FontSize = 99;
  EXPECT_THROW(io(SettingsMode::Create, path), platform::Error);
  EXPECT_EQ(settings.FontSize, 11);  // the reading was done all the same
  // The window has been centred too by the time the writing fails.
  EXPECT_EQ(window.top, 234);
  EXPECT_THROW(io(SettingsMode::Write, path), platform::Error);
  // A store that does not exist is no error for Read: it gives the defaults and writes nothing.
  EXPECT_NO_THROW(io(SettingsMode::Read, path));
}
