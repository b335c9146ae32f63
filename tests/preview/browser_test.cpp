/*
 * Checks the steps that bring a document into a browser preview. copyName places the temporary
 * copy, dataFor words its path for the chosen browser, and urlOfData turns that wording into a
 * file URL. StartCommand and defaultBrowserPath supply the program to run. PreviewCopies remembers
 * which copies the program wrote, so that a file of the user is neither taken for one nor deleted.
 */
#include "preview/browser.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/paths.h"
#include "platform/sjis_codec.h"
#include "preview/browser_conversation.h"
#include "support_files/sjis_files.h"

using namespace preview;
using platform::sj;
namespace fs = std::filesystem;

TEST(Browsers, StartCommandsQuoteThePathAndDataTextsFollowTheBrowser) {
  const std::string path = "/opt/my browser/run";
  EXPECT_EQ(StartCommand(Browser::Netscape, path), "\"/opt/my browser/run\" -h");
  EXPECT_EQ(StartCommand(Browser::IExplore, path), "\"/opt/my browser/run\" -nohome");
  // An empty path still gives a command, with empty quotes before the switch.
  EXPECT_EQ(StartCommand(Browser::Netscape, ""), "\"\" -h");
  EXPECT_STREQ(ddeService(Browser::Netscape), "Netscape");
  EXPECT_STREQ(ddeService(Browser::IExplore), "IExplore");
  EXPECT_EQ(dataFor(Browser::Netscape, "/web/tmp_a.html"), "/web/tmp_a.html");
  EXPECT_EQ(dataFor(Browser::IExplore, "/web/tmp_a.html"), "\"file:/web/tmp_a.html\"");
}

// Only index 1 selects the Temp folder under the home folder; 0 and an unknown value such as 7 put
// the copy beside the document.
TEST(Browsers, CopiesLieBesideTheDocumentOrInTheTempFolder) {
  const std::string home = "/opt/qm/";
  struct Case {
    std::string fileName;
    int TempSetIdx;
    std::string copy;
  } cases[] = {
      {"/web/index.html", 0, "/web/tmp_index.html"},
      {"/web/index.html", 1, "/opt/qm/Temp/tmp_index.html"},
      {"/web/index.html", 7, "/web/tmp_index.html"},
      {home + sj("無題1.html"), 0, home + sj("tmp_無題1.html")},
      {home + sj("無題1.html"), 1, home + sj("Temp/tmp_無題1.html")},
      // 表 ends in the byte of "\", which is no separator inside the character.
      {sj("/表/表.html"), 0, sj("/表/tmp_表.html")},
  };
  for (const auto& c : cases)
    EXPECT_EQ(copyName(c.fileName, c.TempSetIdx, home), c.copy)
        << c.fileName << " " << c.TempSetIdx;
}

// The quotes, the "file:" prefix and the host "localhost" are optional in the data, and the result
// has three slashes either way. Paths arrive in Shift_JIS and are percent-encoded as UTF-8, so ウ
// becomes %E3%82%A6.
TEST(Browsers, TheDataTurnsIntoTheFileUrlOfThePath) {
  struct Case {
    std::string data, url;
  } cases[] = {
      {"/web/tmp_a.html", "file:///web/tmp_a.html"},
      {"\"file:/web/tmp_a.html\"", "file:///web/tmp_a.html"},
      {"\"file:/my web/tmp_a.html\"", "file:///my%20web/tmp_a.html"},
      {"file:///web/a.html", "file:///web/a.html"},
      {"\"file://localhost/web/a.html\"", "file:///web/a.html"},
      {sj("/ウェブ/tmp_案内.html"),
       "file:///%E3%82%A6%E3%82%A7%E3%83%96/tmp_%E6%A1%88%E5%86%85.html"},
  };
  for (const auto& c : cases) EXPECT_EQ(urlOfData(c.data), c.url) << c.data;
}

TEST(Browsers, TheFirstOfEachFamilyOnThePathIsTheDefault) {
  fs::path root = platform::toOsPath(platform::programFolder());
  auto executable = [](const fs::path& p) {
    fs::create_directories(p.parent_path());
    std::ofstream(p) << "#!/bin/sh\n";
    fs::permissions(p, fs::perms::owner_all);
  };
  executable(root / "one" / "firefox-esr");
  executable(root / "one" / "google-chrome");
  executable(root / "two" / "firefox");
  executable(root / "two" / "chromium");
  fs::create_directories(root / "two");
  // Without the execute permission this file must be passed over, although its folder is searched.
  std::ofstream(root / "one" / "chromium-browser") << "not executable";
  // Copied into a string, because setenv may invalidate the pointer that getenv returned.
  const std::string oldPath = std::getenv("PATH");
  struct Case {
    std::string path, netscape, explorer;
  } cases[] = {
      {(root / "one").string() + ":" + (root / "two").string(), (root / "two" / "firefox").string(),
       (root / "two" / "chromium").string()},
      {(root / "one").string(), (root / "one" / "firefox-esr").string(),
       (root / "one" / "google-chrome").string()},
      {(root / "empty").string(), "", ""},
  };
  // The first row shows that the program name outranks the folder order: firefox in "two" wins
  // over firefox-esr in "one", though "one" comes first in PATH. Only when "two" is not searched
  // do firefox-esr and google-chrome get their turn.
  for (const auto& c : cases) {
    ::setenv("PATH", c.path.c_str(), 1);
    EXPECT_EQ(platform::toOsPath(defaultBrowserPath(Browser::Netscape)), c.netscape) << c.path;
    EXPECT_EQ(platform::toOsPath(defaultBrowserPath(Browser::IExplore)), c.explorer) << c.path;
  }
  // A folder of PATH relative to the working folder gives no full path.
  const fs::path oldFolder = fs::current_path();
  // From this folder "two" does lead to a firefox, so the empty answer comes from the relative
  // entry and not from a missing program.
  fs::current_path(root);
  ::setenv("PATH", "two", 1);
  EXPECT_EQ(defaultBrowserPath(Browser::Netscape), "");
  // The working folder and PATH belong to the whole process, so both are put back for the tests
  // that follow.
  fs::current_path(oldFolder);
  ::setenv("PATH", oldPath.c_str(), 1);
}

// written() must be called after the file is on disk, as it records the copy in the state just
// written. A path never recorded belongs to someone else as soon as a file exists there.
TEST(Browsers, OnlyCopiesAsWeWroteThemAreOurs) {
  const std::string home = platform::programFolder();
  const std::string ours = home + "tmp_a.html", users = home + "tmp_b.html";
  PreviewCopies copies;
  EXPECT_FALSE(copies.someoneElses(ours)) << "nothing there yet";
  qmtest::put(ours, "copy");
  copies.written(ours);
  qmtest::put(users, "the user's own");
  EXPECT_FALSE(copies.someoneElses(ours));
  EXPECT_TRUE(copies.someoneElses(users));

  // Saved over by the user: no longer ours, and it stays when the copies go.
  qmtest::put(ours, "the user saved this");
  EXPECT_TRUE(copies.someoneElses(ours));
  // remove() checks again before it deletes, so the caller may pass a path whose file has changed
  // since.
  copies.remove(ours);
  EXPECT_EQ(qmtest::bytesOf(ours), "the user saved this");

  qmtest::put(ours, "copy again");
  // Recording the path again makes the new contents ours, after the user's version had ended the
  // earlier claim.
  copies.written(ours);
  copies.remove(ours);
  EXPECT_FALSE(platform::fileExists(ours));
  copies.remove(ours);  // gone already: nothing to do
}
