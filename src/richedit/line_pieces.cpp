#include "richedit/line_pieces.h"

#include <algorithm>

#include "platform/sjis_codec.h"

namespace richedit {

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
    // Cut where both this piece and what is left get at least half a piece: cuts close
    // together would make short rows with word wrap.
    const std::size_t rest = to - b;
    std::size_t low = b + pieceLimit / 2, high = b + pieceLimit;
    if (rest < 2 * pieceLimit) {
      low = std::max(low, to - pieceLimit);
      high = std::min(high, to - pieceLimit / 2);
    }
    std::size_t afterSpace = 0, afterWide = 0, inWindow = 0, any = 0;
    for (std::size_t i = b; i < to;) {
      std::size_t n = platform::sjisCharLength(line, i);
      if (i + n > b + pieceLimit) break;
      unsigned char c = static_cast<unsigned char>(line[i]);
      i += n;
      any = i;
      if (i < low || i > high) continue;
      inWindow = i;
      if (n == 1 && (c == ' ' || c == '\t' || c == '>')) afterSpace = i;
      else if (n == 2) afterWide = i;  // Japanese text breaks between any two characters
    }
    std::size_t cut = afterSpace ? afterSpace : afterWide ? afterWide : inWindow ? inWindow : any;
    if (cut <= b) cut = b + platform::sjisCharLength(line, b);  // cannot happen with a limit of 2
    ends.push_back(cut);
    b = cut;
  }
  return ends;
}

}  // namespace richedit
