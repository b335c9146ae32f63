/*
 * Reads "name=value" lines and turns their values into 16-bit shortcuts. Lines are kept as text
 * and searched from the top at each look-up, so the first of several equal names wins and a bad
 * value is reported only when it is converted. BehaviourName() gives the menu side the same names
 * that the lines use.
 */
#include "custom/key_file.h"

#include <charconv>

#include "platform/error.h"
#include "platform/read_file.h"
#include "platform/sjis_codec.h"
#include "text/line_list.h"

namespace custom {

namespace {
// An optional sign and decimal digits, nothing else, within 32 bits.
bool parseInteger(std::string_view text, std::int32_t& number) {
  bool plus = !text.empty() && text.front() == '+';
  if (plus) text.remove_prefix(1);
  // from_chars takes a minus but no plus, so the plus is removed by hand; without this test "+-5"
  // would pass as -5.
  if (text.empty() || (plus && text.front() == '-')) return false;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
  // The end test refuses "12a", and the error code refuses 2147483648, which is beyond 32 bits.
  return ec == std::errc() && end == text.data() + text.size();
}
}  // namespace

std::string BehaviourName(std::string_view caption) {
  std::size_t n = caption.size();
  // The 7 bytes are an accelerator such as "(&O)" and the three dots; a shorter caption gives an
  // empty name.
  if (caption.ends_with("...")) return std::string(caption.substr(0, n >= 7 ? n - 7 : 0));
  if (n >= 3 && caption.back() == ')' && caption[n - 3] == '&')
    return std::string(caption.substr(0, n >= 4 ? n - 4 : 0));
  return std::string(caption);
}

ShortcutValue shortcutFromText(std::string_view value) {
  std::int32_t number = 0;
  if (!parseInteger(value, number))
    throw platform::Error("'" + std::string(value) + platform::sj("' は有効な整数値ではありません"));
  // The shortcut is 16 bits wide; a larger number keeps its low 16 bits.
  return static_cast<ShortcutValue>(static_cast<std::uint32_t>(number) & 0xFFFF);
}

KeyFileLines KeyFileLines::read(const std::string& osPath) {
  text::TLightStrings list;
  platform::LoadFromFile(list, osPath);
  std::vector<std::string> lines;
  lines.reserve(static_cast<std::size_t>(list.FCount()));
  for (int i = 0; i < list.FCount(); ++i) lines.push_back(list.Get(i));
  return KeyFileLines(std::move(lines));
}

std::string_view KeyFileLines::nameOf(std::string_view line) {
  std::size_t eq = line.find('=');
  return line.substr(0, eq == line.npos ? 0 : eq);
}

// The view returned points into lines_, so it must not outlive this object.
std::string_view KeyFileLines::valueOf(std::string_view name) const {
  for (std::string_view line : lines_) {
    if (!platform::sameTextIgnoringCase(nameOf(line), name)) continue;
    std::size_t eq = line.find('=');
    // A line without "=" has an empty name, so it is matched only when `name` is empty too.
    return eq == line.npos ? std::string_view() : line.substr(eq + 1);
  }
  return {};
}

ShortcutValue KeyFileLines::shortcutOf(std::string_view name) const {
  std::string_view value = valueOf(name);
  return value.empty() ? 0 : shortcutFromText(value);
}

}  // namespace custom
