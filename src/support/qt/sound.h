#pragma once
// The sound of a message kind (0 warning, 1 error, 2 information, 3 confirmation):
// through the desktop's sound theme when there is one, else the beep. Never blocks.

namespace support {

void PlayMessageSound(int kind);

// Replaces what PlayMessageSound does (tests record the kinds); returns the previous
// player, nullptr meaning the real one.
using SoundPlayer = void (*)(int kind);
SoundPlayer setSoundPlayer(SoundPlayer player);

}  // namespace support
