#pragma once
// The bar encoding, by which a text of several lines is kept in one line of a tag file:
// a line break is a "|". A "|" counts only as a single-byte character, never as the
// second byte of a double-byte one (ポ is 83 7C).
#include <string>
#include <string_view>

namespace tags {

// Every CR LF becomes "|"; then leading and trailing bytes 0 to 32 go, so a line break
// at the end stays as a trailing "|".
std::string LineBreaksToBars(std::string_view text);

// Every "|" becomes CR LF; then leading and trailing bytes 0 to 32 go.
std::string BarsToLineBreaks(std::string_view text);

}  // namespace tags
