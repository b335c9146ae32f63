#pragma once
// UTF-8 as a file code: whether a file is UTF-8 by the rule of automatic detection, and
// the boundaries of its characters. Pure byte work, like the kanji rules.
#include <cstddef>
#include <string_view>

namespace text {

inline constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// The length of the longest start of `bytes` that is well-formed UTF-8: no overlong
// form, no surrogate, nothing above U+10FFFF, no sequence cut short.
std::size_t ValidUtf8Prefix(std::string_view bytes);

// The length (1 to 4) of the well-formed sequence at bytes[i], 0 when none starts there.
std::size_t Utf8SequenceLength(std::string_view bytes, std::size_t i);

enum class Utf8Verdict { NotUtf8, Utf8, Utf8WithBom };

// A file that starts with the byte order mark is UTF-8; so is one that is well-formed
// UTF-8 and holds at least one multi-byte sequence. Anything else (pure ASCII among it)
// is left to the kanji rules.
Utf8Verdict DetectUtf8(std::string_view bytes);

}  // namespace text
