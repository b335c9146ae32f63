#include "platform/help.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>

#include "platform/paths.h"
#include "support_files/files.h"

namespace fs = std::filesystem;

namespace {
std::string shipped(const char* page) {
  return qmtest::readFile(std::string(QM_SOURCE_DIR) + "/assets/help/" + page);
}
}  // namespace

TEST(Help, EveryTopicTheProgramOpensHasItsAnchor) {
  std::string topics = shipped("topics.html");
  // The topics of the help buttons and of the pages of the settings dialog.
  for (int topic : {67, 74, 76, 78, 80, 81, 82, 84, 85, 86, 87, 88, 89, 90})
    EXPECT_NE(topics.find("id=\"topic-" + std::to_string(topic) + "\""), std::string::npos)
        << topic;
  // And every link of the set leads to an anchor that is there.
  std::set<std::string> ids;
  std::regex id("id=\"([^\"]+)\"");
  for (auto it = std::sregex_iterator(topics.begin(), topics.end(), id); it != std::sregex_iterator(); ++it)
    ids.insert((*it)[1]);
  for (const char* page : {"index.html", "keywords.html", "topics.html"}) {
    std::string text = shipped(page);
    ASSERT_FALSE(text.empty()) << page;
    std::regex link("href=\"topics\\.html#([^\"]+)\"");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), link); it != std::sregex_iterator(); ++it)
      EXPECT_TRUE(ids.count((*it)[1])) << page << " links to #" << (*it)[1];
  }
}

TEST(Help, PagesBesideTheHelpFileComeFirst) {
  std::string home = platform::programFolder();
  std::string other = home + "installed/";
  fs::create_directories(other + "help");
  std::ofstream(other + "help/index.html") << "x";
  const std::string helpFile = home + "Quilmar.hlp";

  struct Case {
    int command;
    long data;
    const char* file;
    std::string anchor;
  } cases[] = {
      {platform::HelpContext, 78, "topics.html", "topic-78"},
      {platform::HelpFinder, 1, "index.html", ""},
      {platform::HelpKey, 0, "keywords.html", ""},
  };
  for (const Case& c : cases) {
    platform::HelpPage page = platform::helpPageFor(helpFile, c.command, c.data, other);
    EXPECT_EQ(page.file, other + "help/" + c.file);
    EXPECT_EQ(page.anchor, c.anchor);
  }
  fs::create_directories(home + "help");
  std::ofstream(home + "help/index.html") << "x";
  EXPECT_EQ(platform::helpPageFor(helpFile, platform::HelpContext, 5, other).file,
            home + "help/topics.html");
  fs::remove_all(home + "help");
  fs::remove_all(other + "help");
  EXPECT_EQ(platform::helpPageFor(helpFile, platform::HelpContext, 5, other).file, "");
}
