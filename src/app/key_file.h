#pragma once
// The key file: one line per command with a shortcut, "behaviour name=value", where the
// value is a shortcut value in decimal. Commands are named by their menu captions
// without the accelerator and ellipsis, so an assignment follows its command when the
// menus are rebuilt.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace app {

// Low byte: the Windows virtual-key code; the modifiers add these bits. 0: no shortcut.
using ShortcutValue = std::uint16_t;
inline constexpr ShortcutValue kShortcutShift = 0x2000, kShortcutCtrl = 0x4000,
                               kShortcutAlt = 0x8000;

// The caption without its last 7 bytes when it ends in "..." ("開く(&O)..." gives
// "開く"), else without its last 4 when it ends in ")" with "&" third from the end
// ("新規作成(&N)" gives "新規作成"), else the caption itself.
std::string BehaviourName(std::string_view caption);

class KeyFileLines {
 public:
  KeyFileLines() = default;  // no shortcuts
  explicit KeyFileLines(std::vector<std::string> lines) : lines_(std::move(lines)) {}
  // Reads the file (OS path); throws platform::Error when it cannot be read.
  static KeyFileLines read(const std::string& osPath);

  // The value of the first line named `name` (without regard to ASCII case); 0 when no
  // line has the name or its value is empty. Throws platform::Error when the value is
  // not a decimal integer.
  ShortcutValue shortcutOf(std::string_view name) const;

  const std::vector<std::string>& lines() const { return lines_; }

 private:
  std::vector<std::string> lines_;
};

}  // namespace app
