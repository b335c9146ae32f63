#include "platform/line_pieces.h"

#include <algorithm>

#include "platform/sjis_codec.h"

namespace platform {

std::vector<std::size_t> pieceEnds(std::string_view line, std::size_t from, std::size_t to,
                                   std::size_t pieceLimit) {
  pieceLimit = std::max<std::size_t>(pieceLimit, 2);
  to = std::min(to, line.size());
  std::vector<std::size_t> ends;
  std::size_t b = from;
  while (b < to) {
    if (to - b <= pieceLimit) {
      ends.push_back(to);
      break;
    }
    // A cut in the first half would leave short pieces behind: look only in the second.
    const std::size_t limit = b + pieceLimit, half = b + pieceLimit / 2;
    std::size_t afterSpace = 0, afterWide = 0, any = 0;
    for (std::size_t i = b; i < to;) {
      std::size_t n = sjisCharLength(line, i);
      if (i + n > limit) break;
      unsigned char c = static_cast<unsigned char>(line[i]);
      i += n;
      any = i;
      if (i < half) continue;
      if (n == 1 && (c == ' ' || c == '\t' || c == '>')) afterSpace = i;
      else if (n == 2) afterWide = i;  // Japanese text breaks between any two characters
    }
    std::size_t cut = afterSpace ? afterSpace : afterWide ? afterWide : any;
    if (cut <= b) cut = b + sjisCharLength(line, b);  // cannot happen with a limit of 2
    ends.push_back(cut);
    b = cut;
  }
  return ends;
}

}  // namespace platform
