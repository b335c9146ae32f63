/*
 * Checks how helpPageFor turns a help command into a page and an anchor, and which folder it takes
 * the page from. The help folder beside the help file wins over the one in the folder passed last,
 * and with neither there the file name is empty.
 */
#include "platform/help.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/paths.h"

namespace fs = std::filesystem;

TEST(Help, PagesBesideTheHelpFileComeFirst) {
  std::string home = platform::programFolder();
  std::string other = home + "installed/";
  // Only index.html is ever created, yet topics.html and keywords.html are expected as answers, so
  // the page itself need not exist.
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
