// The key file reader on any file: its lines by the file rule, each name's value from the
// first line of that name whatever the letter case, shortcuts from decimal integers of 32
// bits alone (an error for anything else), and the behaviour names of captions.
#include <optional>

#include "custom/key_file.h"
#include "fuzz_input.h"
#include "line_rules.h"
#include "platform/error.h"
#include "platform/sjis_codec.h"

namespace {

// A line without "=" gives an empty name, just as a line that starts with "=" does, so both answer
// to the empty name.
std::string_view nameOf(std::string_view line) {
  const std::size_t eq = line.find('=');
  return eq == line.npos ? std::string_view() : line.substr(0, eq);
}

std::string_view valueIn(const std::vector<std::string>& lines, std::string_view name) {
  for (const std::string& line : lines) {
    if (!platform::sameTextIgnoringCase(nameOf(line), name)) continue;
    const std::size_t eq = line.find('=');
    // A line without "=" gets here only when the name asked for is empty; its empty value is the
    // answer, even if a later line reads "=x".
    return eq == line.npos ? std::string_view() : std::string_view(line).substr(eq + 1);
  }
  return {};
}

// An optional sign and at least one decimal digit, nothing else, within 32 bits.
std::optional<std::int64_t> decimal32(std::string_view v) {
  std::size_t i = 0;
  bool negative = false;
  if (i < v.size() && (v[i] == '+' || v[i] == '-')) negative = v[i++] == '-';
  // Catches empty text and a lone sign, which the digit loop would otherwise pass as zero.
  if (i == v.size()) return std::nullopt;
  std::int64_t x = 0;
  for (; i < v.size(); ++i) {
    if (v[i] < '0' || v[i] > '9') return std::nullopt;
    x = x * 10 + (v[i] - '0');
    // Tested after each digit, so x cannot overflow however long the text is. 2147483648 itself
    // must pass here, being the magnitude of the lowest 32-bit value.
    if (x > 2147483648LL) return std::nullopt;
  }
  if (negative) x = -x;
  // "-2147483648" is accepted, while "2147483648" without the minus is one too many and is refused
  // here.
  if (x > 2147483647LL) return std::nullopt;
  return x;
}

// Cuts a fixed number of bytes: "Open(&O)..." loses 7 and "Copy(&C)" loses 4, leaving "Open" and
// "Copy". The 7 go whatever stands before the dots, so "Save..." gives an empty name.
std::string behaviourName(std::string_view c) {
  const std::size_t n = c.size();
  if (n >= 3 && c.substr(n - 3) == "...") return std::string(c.substr(0, n >= 7 ? n - 7 : 0));
  if (n >= 3 && c[n - 1] == ')' && c[n - 3] == '&') return std::string(c.substr(0, n >= 4 ? n - 4 : 0));
  return std::string(c);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::string path = qmfuzz::scratchFolder() + "Default.key";
  qmfuzz::writeFile(path, bytes);
  const custom::KeyFileLines file = custom::KeyFileLines::read(path);
  const std::string what = qmfuzz::shown(bytes);
  QM_FUZZ_CHECK(file.lines() == qmfuzz::fileRule(bytes), what);

  const std::vector<std::string>& lines = file.lines();
  for (std::size_t i = 0; i < lines.size() && i < 32; ++i) {
    const std::string_view line = lines[i];
    QM_FUZZ_CHECK(custom::KeyFileLines::nameOf(line) == nameOf(line), what);
    for (const std::string& name : {std::string(nameOf(line)), platform::lowerCaseLetters(std::string(nameOf(line)))}) {
      // Searched from the top again, because an earlier line with the same name wins over this
      // one.
      const std::string_view value = valueIn(lines, name);
      QM_FUZZ_CHECK(file.valueOf(name) == value, what + " name " + qmfuzz::shown(name));
      const std::optional<std::int64_t> number = decimal32(value);
      try {
        const custom::ShortcutValue got = file.shortcutOf(name);
        QM_FUZZ_CHECK(value.empty() || number, what + " took " + qmfuzz::shown(value));
        // An empty value means shortcut 0 and no error. Otherwise the low 16 bits count: "65537"
        // gives 1 and "-1" gives 65535.
        const custom::ShortcutValue want = value.empty() ? 0 : static_cast<custom::ShortcutValue>(*number & 0xFFFF);
        QM_FUZZ_CHECK(got == want, what + " value " + qmfuzz::shown(value));
      } catch (const platform::Error&) {
        QM_FUZZ_CHECK(!value.empty() && !number, what + " refused " + qmfuzz::shown(value));
      }
    }
    QM_FUZZ_CHECK(custom::BehaviourName(line) == behaviourName(line), what);
  }
  return 0;
}
