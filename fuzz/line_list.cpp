// The line list's two readings of text: the whole-text rule (lines end at CR LF, CR or
// LF; a NUL ends the text; no text is one empty line) and the file rule (the same line
// ends, a NUL is kept, Ctrl-Z ends the text, no bytes are no lines), the latter whatever
// the pieces the file arrives in; and the text of the lines is each followed by CR LF.
#include <algorithm>

#include "fuzz_input.h"
#include "support_files/line_lists.h"
#include "text/line_list.h"

using qmtest::Lines, qmtest::linesOf;

namespace {

// Lines ending at CR LF, CR or LF; a last line without its end is kept when it has bytes.
Lines splitLines(std::string_view t) {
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

Lines wholeTextRule(std::string_view t) {
  t = t.substr(0, t.find('\0'));
  return t.empty() ? Lines{""} : splitLines(t);
}

Lines fileRule(std::string_view t) { return splitLines(t.substr(0, t.find('\x1a'))); }

std::string joined(const Lines& lines) {
  std::string out;
  for (const std::string& l : lines) out += l + "\r\n";
  return out;
}

std::string shownLines(const Lines& lines) {
  std::string out;
  for (const std::string& l : lines) out += "[" + qmfuzz::shown(l) + "]";
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  qmfuzz::Input in(data, size);
  // The sizes of the pieces the file arrives in, then the file.
  std::vector<std::size_t> pieces;
  for (std::size_t n = in.below(8); n > 0; --n) pieces.push_back(1 + in.below(9000));
  const std::string_view bytes = in.rest();
  const std::string what = qmfuzz::shown(bytes);

  text::TLightStrings list;
  list.SetText(bytes);
  const Lines whole = wholeTextRule(bytes);
  QM_FUZZ_CHECK(linesOf(list) == whole, what + " gave " + shownLines(linesOf(list)));
  QM_FUZZ_CHECK(list.GetText() == joined(whole), what);
  QM_FUZZ_CHECK(list.FCount() <= list.FCapacity(), what);

  std::size_t at = 0, call = 0;
  text::TLightStrings file;
  file.LoadFromPieces(pieces.empty() ? bytes.size() : pieces[0], [&](char* buf, std::size_t room) {
    std::size_t n = pieces.empty() ? room : std::min(room, pieces[call++ % pieces.size()]);
    n = std::min(n, bytes.size() - at);
    std::copy_n(bytes.data() + at, n, buf);
    at += n;
    return n;
  });
  const Lines read = fileRule(bytes);
  QM_FUZZ_CHECK(linesOf(file) == read, what + " gave " + shownLines(linesOf(file)));
  QM_FUZZ_CHECK(file.GetText() == joined(read), what);
  return 0;
}
