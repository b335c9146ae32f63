#pragma once
// The tag around the caret: where it lies, its element name and its attributes as they
// are written, found in a window of at most 500 bytes around the caret, so that the
// inspector costs the same in a megabyte as in a kilobyte. Then the definition of the
// tag set that matches the element name, and the values its rows show.
//
// Everything is Shift_JIS bytes and byte offsets. The delimiters looked for here ("<",
// ">", '"', "=", space, CR) all lie below 40 hexadecimal, where no second byte of a
// double-byte character can be, so the bytes can be read one by one.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tags/tag_set.h"

namespace inspector {

inline constexpr int kMaxAttributes = 15;
inline constexpr std::size_t kWindowLength = 500;
inline constexpr std::size_t kWindowBefore = 250;  // of it, before the caret at most

// Where an attribute's text lies in TagText: Start counts from 1; Length is that of the
// piece cut out, before its spaces were trimmed.
struct TSpan {
  std::int32_t Start = 0;
  std::int32_t Length = 0;
  bool operator==(const TSpan&) const = default;
};

// The analysis of the tag around the caret. Entries from Count on are empty.
struct TAllSel {
  bool NotInTag = true;  // the other fields are then empty
  std::int32_t Caret = 0;
  std::string TagText;        // from its "<" to its ">", both included
  std::int32_t TagStart = 0;  // document offset of the "<"
  std::int32_t TagEnd = 0;    // just after the ">"
  std::string TagName;        // as written, letter case kept
  std::int32_t Count = 0;
  std::array<std::string, kMaxAttributes> Names;
  std::array<std::string, kMaxAttributes> Values;  // quotes kept; "True" without "="
  std::array<TSpan, kMaxAttributes> Spans;
  bool operator==(const TAllSel&) const = default;
};

// The bytes [start, start + length) of a text of textLength bytes that the analysis
// at the caret reads.
struct TagWindow {
  std::size_t start = 0;
  std::size_t length = 0;
};
TagWindow windowAround(std::size_t caret, std::size_t textLength);

// The analysis at the caret, given the bytes of windowAround(caret, …).
TAllSel analyseTag(std::string_view window, std::size_t caret);
// The same, reading the window out of the whole text.
TAllSel analyseTagIn(std::string_view text, std::size_t caret);

// Whether the text still holds the analysed tag where the analysis found it.
bool tagStillAt(std::string_view textAtTag, const TAllSel& sel);

// The first definition, pages then tags in order, hidden ones included, whose element
// name is the tag's, compared without regard to the case of A to Z.
struct TagMatch {
  int page = 0;
  int tag = 0;
  bool operator==(const TagMatch&) const = default;
};
std::optional<TagMatch> findTagDefinition(const tags::TTagSet& set, std::string_view tagName);

// The caption of an attribute's row: a space, then the name as the definition writes it.
std::string rowCaption(const tags::TTagOpt& attribute);
// The values of the definition's rows as the analysed tag gives them: the last found
// attribute of the row's name decides; quotes go where the definition quotes the value
// itself; a no-value row without its attribute says "False".
std::vector<std::string> rowValues(const tags::TTag& definition, const TAllSel& sel);

// The help context of a definition's HelpNo: its decimal number, 0 for anything else.
int helpContextOf(std::string_view helpNo);

}  // namespace inspector
