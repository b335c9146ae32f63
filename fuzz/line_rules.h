#pragma once
// The line list's two rules for text, written out plainly, for the fuzz targets that read
// lines: the whole-text rule (a NUL ends the text, no text is one empty line) and the
// file rule (a NUL is kept, Ctrl-Z ends the text, no bytes are no lines).
#include <string>
#include <string_view>

#include "fuzz_input.h"
#include "support_files/line_lists.h"

namespace qmfuzz {

using qmtest::Lines;

// Lines ending at CR LF, CR or LF; a last line without its end is kept when it has bytes.
inline Lines splitLines(std::string_view t) {
  Lines out;
  std::string line;
  bool open = false;
  for (std::size_t i = 0; i < t.size(); ++i) {
    if (t[i] == '\r' || t[i] == '\n') {
      out.push_back(line);
      line.clear();
      open = false;
      if (t[i] == '\r' && i + 1 < t.size() && t[i + 1] == '\n') ++i;
    } else {
      line.push_back(t[i]);
      open = true;
    }
  }
  if (open) out.push_back(line);
  return out;
}

inline Lines wholeTextRule(std::string_view t) {
  t = t.substr(0, t.find('\0'));
  return t.empty() ? Lines{""} : splitLines(t);
}

inline Lines fileRule(std::string_view t) { return splitLines(t.substr(0, t.find('\x1a'))); }

inline std::string joined(const Lines& lines) {
  std::string out;
  for (const std::string& l : lines) out += l + "\r\n";
  return out;
}

inline std::string shownLines(const Lines& lines) {
  std::string out;
  for (const std::string& l : lines) out += "[" + shown(l) + "]";
  return out;
}

}  // namespace qmfuzz
