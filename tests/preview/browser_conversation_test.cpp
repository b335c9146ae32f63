#include "preview/browser_conversation.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "platform/paths.h"
#include "support/start_program.h"
#include "support_files/fake_browser.h"

using namespace preview;
using qmtest::FakeBrowser;
namespace fs = std::filesystem;

namespace {

fs::path home() { return platform::toOsPath(platform::programFolder()); }

std::string sjis(const fs::path& p) {
  std::string s;
  platform::fromOsPath(p.string(), s);
  return s;
}

using Runs = std::vector<std::vector<std::string>>;

}  // namespace

// Runs once with the program called directly and once through a wrapper, each in a folder of its
// own so that their records do not mix.
TEST(BrowserConversation, OpeningStartsTheBrowserOnceAndTheDataGoesToIt) {
  for (bool wrapped : {false, true}) {
    FakeBrowser browser(home() / (wrapped ? "wrapped" : "plain"), wrapped);
    BrowserConversation conversation;
    // The command is a quoted path followed by switches. The quotes are no part of the path, and
    // the switch arrives as an argument of its own.
    conversation.setServiceApplication("\"" + sjis(browser.path()) + "\" -nohome");
    conversation.setLink("IExplore", "WWW_OpenURL");
    conversation.executeMacro("/web/a.html");  // no conversation yet: nothing is sent
    ASSERT_TRUE(conversation.openLink());
    EXPECT_EQ(browser.started(1), (Runs{{"-nohome"}})) << wrapped;
    conversation.executeMacro("\"file:/web/a b.html\"");
    EXPECT_EQ(browser.shown(1), (Runs{{"file:///web/a%20b.html"}})) << wrapped;
    conversation.closeLink();
    conversation.executeMacro("/web/closed.html");

    // Seen through its wrapper, the running browser is not started again.
    ASSERT_TRUE(conversation.openLink());
    conversation.executeMacro("/web/b.html");
    conversation.closeLink();
    // The list holds nothing of /web/closed.html, which was passed while the link was closed.
    EXPECT_EQ(browser.shown(2), (Runs{{"file:///web/a%20b.html"}, {"file:///web/b.html"}}))
        << wrapped;
    // Two openings, one start: closing the link leaves the browser running.
    EXPECT_EQ(browser.started().size(), 1u) << wrapped;
  }
}

TEST(BrowserConversation, ABrowserRunningAlreadyIsNotStarted) {
  FakeBrowser browser(home());
  // Started by the user, without the switch.
  ASSERT_NE(support::spawnDetached(browser.path().string(), {browser.path().string()}, 5000), 0u);
  ASSERT_EQ(browser.started(1).size(), 1u);
  BrowserConversation conversation;
  conversation.setServiceApplication("\"" + sjis(browser.path()) + "\" -h");
  ASSERT_TRUE(conversation.openLink());
  conversation.executeMacro("/web/a.html");
  EXPECT_EQ(browser.shown(1), (Runs{{"file:///web/a.html"}}));
  // One run with an empty argument list, the user's own start. A second start by openLink would
  // have added a run with "-h".
  EXPECT_EQ(browser.started(), (Runs{{}}));
}

TEST(BrowserConversation, ABrowserThatNeverComesUpFailsOpeningWithinTheWait) {
  fs::path log = home() / "runs";
  fs::path never = home() / "never";
  // The script notes its arguments and exits at once, so no running browser is ever found and
  // openLink has to use up its whole wait.
  std::ofstream(never) << "#!/bin/sh\necho \"$@\" >> '" << log.string() << "'\n";
  fs::permissions(never, fs::perms::owner_all);
  int waited = 0;
  BrowserConversation conversation([&] { ++waited; });
  conversation.setServiceApplication("\"" + sjis(never) + "\" -h");
  auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(conversation.openLink());
  auto took = std::chrono::steady_clock::now() - start;
  EXPECT_GE(took, std::chrono::milliseconds(kBrowserWaitMs));
  // The 1500 ms on top leave room for a slow machine, yet still catch a second round of waiting if
  // that takes longer.
  EXPECT_LT(took, std::chrono::milliseconds(kBrowserWaitMs + 1500));
  EXPECT_GT(waited, 0) << "pending events ran while it waited";
  // A single line shows that the command was started once and not tried again during the wait.
  EXPECT_EQ(qmtest::readFile(log), "-h\n");
}

// With no command, or a program that does not exist, there is nothing to wait for, so the failure
// must come without the long wait.
TEST(BrowserConversation, NothingToStartFailsAtOnce) {
  for (const char* command : {"", "\"/nonexistent/browser\" -h"}) {
    BrowserConversation conversation;
    conversation.setServiceApplication(command);
    auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(conversation.openLink()) << command;
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1)) << command;
  }
}
