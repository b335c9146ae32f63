#pragma once
// Tag files and pictures are named by bare file names in the program folder and its
// Image folder. A name that could reach outside them is refused, so that a hand-edited
// setting or tag file cannot make the program read or write elsewhere.
#include <string>
#include <string_view>

namespace tags {

// Empty when `name` is a bare file name; otherwise the message that refuses it
// (Shift_JIS, beginning with a line break). Refused: the empty name, "." and "..", and
// any name holding "/", a single-byte "\" or a NUL byte.
std::string BareNameRefusal(std::string_view name);

// Throws platform::Error with the refusal when `name` is not a bare file name.
void RequireBareName(std::string_view name);

}  // namespace tags
