#pragma once
// The eight rewrites of the selection offered by the Edit menu's conversion submenu,
// as one choice: the command that runs them only needs to know which was chosen.
#include <cstdint>
#include <string>
#include <string_view>

namespace app {

enum class TextTransformation : std::uint8_t {
  LowerCase,             // A to Z become a to z
  UpperCase,             // a to z become A to Z
  FullWidthKana,         // half-width katakana become full-width
  RemoveTags,
  KeepOnlyTags,          // the tags and the line breaks between them
  EscapeAngleBrackets,   // "<" as "&lt;", ">" as "&gt;"
  ParagraphTags,         // "<P>" before every CR LF
  LineBreakTags,         // "<BR>" before every CR LF
};

// The text rewritten. Double-byte characters are kept or taken out whole, never changed.
std::string transformText(TextTransformation kind, std::string_view text);

}  // namespace app
