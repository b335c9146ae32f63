/*
 * Checks which command messageSoundCommand builds for a message kind, without depending on the
 * machine's own players or sounds. Each case names the programs and sound files that are to exist,
 * fake turns them into two lookups and a fixed list of data folders, and the command must match
 * word for word. An empty command means that nothing can be played.
 */
#include "support/sound_theme.h"

#include <gtest/gtest.h>

#include <set>

using namespace support;

namespace {
// The lookups outlive this call, so each keeps its own copy of its set. The home folder is listed
// before /usr/share, which the case with a dialog-error in both relies on.
SoundEnvironment fake(std::set<std::string> programs, std::set<std::string> files) {
  return {[programs](const std::string& p) { return programs.count(p) > 0; },
          [files](const std::string& f) { return files.count(f) > 0; },
          {"/home/u/.local/share", "/usr/share"}};
}
const std::string kTheme = "/usr/share/sounds/freedesktop/stereo/";
}  // namespace

TEST(SoundTheme, EachKindFindsItsSoundOrNothing) {
  std::set<std::string> theme = {kTheme + "dialog-warning.oga", kTheme + "dialog-information.oga",
                                 kTheme + "bell.oga"};
  using Cmd = std::vector<std::string>;
  struct Case {
    std::set<std::string> programs, files;
    int kind;
    Cmd command;
  } cases[] = {
      {{"pw-play", "paplay"}, theme, 0, {"pw-play", kTheme + "dialog-warning.oga"}},
      // error and question fall back along their names to what the theme has
      {{"paplay"}, theme, 1, {"paplay", kTheme + "dialog-warning.oga"}},
      {{"paplay"}, theme, 3, {"paplay", kTheme + "dialog-information.oga"}},
      {{"canberra-gtk-play", "paplay"}, theme, 3,
       {"canberra-gtk-play", "--id=dialog-information", "--description=Quillmark"}},
      {{"canberra-gtk-play"}, {}, 1, {"canberra-gtk-play", "--id=dialog-error", "--description=Quillmark"}},
      // the user's own data folder comes first
      {{"paplay"}, {"/home/u/.local/share/sounds/freedesktop/stereo/dialog-error.wav",
                    kTheme + "dialog-error.oga"}, 1,
       {"paplay", "/home/u/.local/share/sounds/freedesktop/stereo/dialog-error.wav"}},
      {{"paplay"}, {}, 2, {}},   // no theme: the caller beeps
      {{}, theme, 2, {}},        // no player
  };
  for (const auto& c : cases)
    EXPECT_EQ(messageSoundCommand(c.kind, fake(c.programs, c.files)), c.command) << c.kind;
}
