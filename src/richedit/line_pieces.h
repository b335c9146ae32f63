#pragma once
// Where a very long line is cut into pieces that are laid out one at a time, so that the
// cost of showing or editing it is that of a piece, not of the line. Cuts fall on
// character boundaries, preferably after a space or a '>' near the limit, so that rows of
// wrapped text still end where a reader expects them to.
#include <cstddef>
#include <string_view>
#include <vector>

namespace richedit {

constexpr std::size_t kLongLine = 4096;  // longer lines are laid out in pieces
// Bytes of one piece at most: side by side the cuts do not show, so pieces are small;
// with word wrap every cut ends a row, so they are larger there.
constexpr std::size_t kPieceLimit = 1024;
constexpr std::size_t kWrappedPieceLimit = 2048;

// The ends of the pieces that line[from, to) is cut into (from must be a character
// boundary): ascending, each piece non-empty and at most `limit` bytes (at least 2), and
// at least half that where the range allows it; the last end is `to`. Empty for an empty
// range.
std::vector<std::size_t> pieceEnds(std::string_view line, std::size_t from, std::size_t to,
                                   std::size_t limit = kPieceLimit);

}  // namespace richedit
