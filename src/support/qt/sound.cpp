/*
 * Plays a message kind's sound by starting a player program and not waiting for it to finish, or
 * hands the kind to the replacement set by setSoundPlayer.
 */
#include "support/qt/sound.h"

#include <QApplication>

#include "support/sound_theme.h"
#include "support/start_program.h"

namespace support {
namespace {
SoundPlayer g_player = nullptr;
}

SoundPlayer setSoundPlayer(SoundPlayer player) {
  SoundPlayer previous = g_player;
  g_player = player;
  return previous;
}

void PlayMessageSound(int kind) {
  if (g_player) {
    g_player(kind);
    return;
  }
  std::vector<std::string> command = messageSoundCommand(kind, currentSoundEnvironment());
  if (!command.empty()) {
    // With a wait of 0, a nonzero id says the process was created, not that its exec succeeded.
    if (auto path = resolveExecutable(command.front());
        path && spawnDetached(*path, command, 0) != 0)
      return;
  }
  QApplication::beep();
}

}  // namespace support
