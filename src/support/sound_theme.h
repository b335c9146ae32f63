#pragma once
// The desktop's sound for each message kind: which program to run to play it.
#include <functional>
#include <string>
#include <vector>

namespace support {

struct SoundEnvironment {
  std::function<bool(const std::string&)> hasProgram;  // on PATH
  std::function<bool(const std::string&)> isFile;
  std::vector<std::string> dataDirs;                  // XDG data folders, in order
};

// $XDG_DATA_HOME and $XDG_DATA_DIRS, with their defaults, and the real file system.
SoundEnvironment currentSoundEnvironment();

// The command line (program first) that plays the sound of message kind 0 to 3
// (warning, error, information, confirmation), or empty when the desktop has no
// sound theme or no player: the caller beeps then.
std::vector<std::string> messageSoundCommand(int kind, const SoundEnvironment& env);

}  // namespace support
