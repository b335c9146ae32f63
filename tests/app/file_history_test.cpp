/*
 * Checks the caption built for a history entry and the order the history list takes as files are
 * added. Both work on Shift_JIS byte strings, so lengths count bytes and letter case is compared
 * by character.
 */
#include "app/file_history.h"

#include <gtest/gtest.h>

#include "platform/sjis_codec.h"

using platform::sj;

TEST(FileHistory, Captions) {
  std::string p36 = "/home/user/site/pages/top/index.html";  // 36 bytes
  // One byte longer than p36, which is still shown whole; from 37 bytes on the caption keeps the
  // file name only. The Japanese path below has 26 characters but 42 bytes, so it is cut too.
  std::string p37 = "/home/user/site/pages/top/index2.html";
  ASSERT_EQ(p36.size(), 36u);
  struct Case {
    // Counts from zero, while the caption shows index + 1 padded to two places: 8 gives " &9" and
    // 9 gives "&10".
    int index;
    std::string path, caption;
  } cases[] = {
      {0, "/a.html", sj(" &1　/a.html")},
      {8, "/a.html", sj(" &9　/a.html")},
      {9, "/a.html", sj("&10　/a.html")},
      {10, "/b.htm", sj("&11　/b.htm")},
      {0, p36, sj(" &1　") + p36},
      {1, p37, sj(" &2　index2.html")},
      {2, sj("/ホーム/ユーザー/サイト/文書/日記一覧.html"), sj(" &3　日記一覧.html")},
  };
  for (const Case& c : cases) EXPECT_EQ(app::historyCaption(c.index, c.path), c.caption);
}

TEST(FileHistory, NewFilesGoOnTopKnownOnesStay) {
  app::StringList history;
  history.Add("/w/a.html");
  history.Add("/w/b.html");
  history.Add(sj("/w/ア.html"));
  EXPECT_TRUE(app::addToHistory(history, "/w/c.html"));
  EXPECT_FALSE(app::addToHistory(history, "/W/B.HTML"));  // ASCII case does not count
  // The second byte of ア (83 41) is no letter: ヂ (83 61) is another file.
  EXPECT_TRUE(app::addToHistory(history, sj("/w/ヂ.html")));
  EXPECT_EQ(history.items(), (std::vector<std::string>{sj("/w/ヂ.html"), "/w/c.html",
                                                       "/w/a.html", "/w/b.html",
                                                       sj("/w/ア.html")}));
}
