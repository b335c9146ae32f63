#pragma once
// The key file: one line per command with a shortcut, "behaviour name=value", where the
// value is a shortcut value in decimal. Commands are named by their menu captions
// without the accelerator and ellipsis, so an assignment follows its command when the
// menus are rebuilt.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace custom {

// Low byte: the Windows virtual-key code; the modifiers add the bits of
// platform/shortcut_keys.h. 0: no shortcut.
using ShortcutValue = std::uint16_t;

// The caption without its last 7 bytes when it ends in "..." ("開く(&O)..." gives
// "開く"), else without its last 4 when it ends in ")" with "&" third from the end
// ("新規作成(&N)" gives "新規作成"), else the caption itself.
std::string BehaviourName(std::string_view caption);

// The shortcut a value of the file stands for: a decimal integer, of which the low 16
// bits count. Throws platform::Error for anything else, the empty text included.
ShortcutValue shortcutFromText(std::string_view value);

class KeyFileLines {
 public:
  KeyFileLines() = default;  // no shortcuts
  explicit KeyFileLines(std::vector<std::string> lines) : lines_(std::move(lines)) {}
  // Reads the file (OS path); throws platform::Error when it cannot be read.
  static KeyFileLines read(const std::string& osPath);

  // The name of a line: its text before the first "=", empty when it has none.
  static std::string_view nameOf(std::string_view line);
  // The text after the "=" of the first line named `name` (without regard to ASCII
  // case); empty when no line has the name.
  std::string_view valueOf(std::string_view name) const;
  // The shortcut of `name`, 0 when its value is empty. Throws platform::Error when the
  // value is not a decimal integer.
  ShortcutValue shortcutOf(std::string_view name) const;

  const std::vector<std::string>& lines() const { return lines_; }

 private:
  std::vector<std::string> lines_;
};

}  // namespace custom
