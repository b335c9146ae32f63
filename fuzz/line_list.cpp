// The line list's two readings of text: the whole-text rule (lines end at CR LF, CR or
// LF; a NUL ends the text; no text is one empty line) and the file rule (the same line
// ends, a NUL is kept, Ctrl-Z ends the text, no bytes are no lines), the latter whatever
// the pieces the file arrives in; and the text of the lines is each followed by CR LF.
#include <algorithm>

#include "fuzz_input.h"
#include "line_rules.h"
#include "support_files/line_lists.h"
#include "text/line_list.h"

using qmfuzz::fileRule, qmfuzz::joined, qmfuzz::shownLines, qmfuzz::wholeTextRule;
using qmtest::Lines, qmtest::linesOf;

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
