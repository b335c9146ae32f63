// The help pages that ship against every topic the program can ask them for: the help
// buttons and settings pages of the windows, and state-aware help at the help number of
// each tag of the shipped tag set that the inspector can show.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <set>

#include "inspector/tag_analysis.h"
#include "platform/help.h"
#include "platform/help_topics.h"
#include "platform/sjis_codec.h"
#include "support_files/files.h"
#include "tags/tag_file.h"
#include "tags/tag_set.h"
#include "text/utf8.h"

namespace fs = std::filesystem;

namespace {

const std::string kAssets = std::string(QM_SOURCE_DIR) + "/assets/";
const fs::path kPages = fs::path(kAssets) / "help";

// The anchors of a page, each as often as it is there.
std::multiset<std::string> idsIn(const std::string& html) {
  std::multiset<std::string> ids;
  static const std::regex id("\\bid=\"([^\"]+)\"");
  for (auto it = std::sregex_iterator(html.begin(), html.end(), id); it != std::sregex_iterator(); ++it)
    ids.insert((*it)[1]);
  return ids;
}

// Whether the page the program opens for the topic has the topic's anchor.
::testing::AssertionResult pageHasTopic(int topic) {
  platform::HelpPage page = platform::helpPageFor("", platform::HelpContext, topic, kAssets);
  if (page.file.empty()) return ::testing::AssertionFailure() << "no page set in " << kAssets;
  if (!idsIn(qmtest::readFile(page.file)).count(page.anchor))
    return ::testing::AssertionFailure() << page.file << " has no #" << page.anchor;
  return ::testing::AssertionSuccess();
}

}  // namespace

TEST(HelpPages, EveryWindowTopicHasItsAnchor) {
  std::set<int> numbers;
  std::set<std::string_view> windows;
  for (const platform::HelpTopic& topic : platform::kHelpTopics) {
    EXPECT_TRUE(numbers.insert(topic.number).second) << "topic " << topic.number << " twice";
    EXPECT_TRUE(windows.insert(topic.window).second) << topic.window << " twice";
    EXPECT_TRUE(pageHasTopic(topic.number)) << topic.window;
  }
}

TEST(HelpPages, EveryShippedTagTheInspectorShowsHasItsTopic) {
  tags::TTagSet set;
  ASSERT_TRUE(tags::ReadTagFile(set, kAssets, "Quilmar.tag"));
  std::map<std::string, int> topicOfElement;
  int tagsWithTopics = 0;
  for (int p = 0; p < set.PageCount; ++p)
    for (int t = 0; t < set.TagPages[p].Count; ++t) {
      const tags::TTag& tag = set.TagPages[p].Tags[t];
      SCOPED_TRACE(platform::sjisToUtf8(set.TagPages[p].Name + " / " + tag.Name));
      int topic = inspector::helpContextOf(tag.HelpNo);
      if (tag.ElemName.empty()) {
        EXPECT_EQ(topic, 0) << "a text the inspector never shows";
        continue;
      }
      ASSERT_NE(topic, 0) << "state-aware help would stay disabled";
      EXPECT_TRUE(pageHasTopic(topic));
      // The inspector finds a tag by its element, so one element opens one topic.
      auto [it, fresh] = topicOfElement.emplace(tag.ElemName, topic);
      EXPECT_EQ(it->second, topic) << tag.ElemName;
      ++tagsWithTopics;
    }
  EXPECT_GT(tagsWithTopics, 0);
  // The tags' topics stay clear of the windows' ones.
  for (const platform::HelpTopic& window : platform::kHelpTopics)
    for (const auto& [element, topic] : topicOfElement) EXPECT_NE(window.number, topic) << element;
}

TEST(HelpPages, EveryLinkAndPictureLeadsToAFile) {
  int pages = 0;
  static const std::regex ref("\\b(?:href|src)=\"([^\"]*)\"");
  for (const auto& entry : fs::directory_iterator(kPages)) {
    if (entry.path().extension() != ".html") continue;
    ++pages;
    const std::string html = qmtest::readFile(entry.path());
    SCOPED_TRACE(entry.path().filename().string());
    EXPECT_EQ(text::ValidUtf8Prefix(html), html.size());
    EXPECT_NE(html.find("<meta charset=\"utf-8\">"), std::string::npos);
    // A browser goes to the first of two equal anchors; the second topic would never show.
    const std::multiset<std::string> ids = idsIn(html);
    for (const std::string& anchor : ids) EXPECT_EQ(ids.count(anchor), 1u) << "#" << anchor;
    for (auto it = std::sregex_iterator(html.begin(), html.end(), ref); it != std::sregex_iterator(); ++it) {
      std::string target = (*it)[1];
      if (target.rfind("http:", 0) == 0 || target.rfind("https:", 0) == 0) continue;
      std::string file = target.substr(0, target.find('#'));
      std::string anchor = target.find('#') == std::string::npos ? "" : target.substr(target.find('#') + 1);
      fs::path path = file.empty() ? entry.path() : kPages / file;
      ASSERT_TRUE(fs::is_regular_file(path)) << target;
      if (!anchor.empty()) EXPECT_TRUE(idsIn(qmtest::readFile(path)).count(anchor)) << target;
    }
  }
  EXPECT_GE(pages, 3);
}
