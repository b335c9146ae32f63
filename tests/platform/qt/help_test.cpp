#include "platform/qt/help.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/error.h"
#include "platform/paths.h"

namespace {
// Filled by record, a plain function that can capture nothing; the test clears it before use.
std::vector<QUrl> opened;
bool record(const QUrl& url) {
  opened.push_back(url);
  return true;
}
bool refuse(const QUrl&) { return false; }
}  // namespace

TEST(HelpQt, OpensTheTopicAnchorAsAFileUrl) {
  std::string home = platform::programFolder();
  std::filesystem::create_directories(home + "help");
  std::ofstream(home + "help/index.html") << "x";
  opened.clear();
  // The opener is global state: the former one is kept here and put back at the end.
  auto previous = platform::setUrlOpener(record);
  platform::showHelp(home + "Quilmar.hlp", platform::HelpContext, 81);
  platform::showHelp(home + "Quilmar.hlp", platform::HelpFinder, 1);
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[0].toString(),
            QString::fromStdString("file://" + home + "help/topics.html#topic-81"));
  EXPECT_EQ(opened[1].toLocalFile(), QString::fromStdString(home + "help/index.html"));
  EXPECT_FALSE(opened[1].hasFragment());

  platform::setUrlOpener(refuse);
  EXPECT_THROW(platform::showHelp(home + "Quilmar.hlp", platform::HelpKey, 0), platform::Error);
  platform::setUrlOpener(previous);
}
