#pragma once
// What a tag puts into the text, and where the caret goes afterwards.
#include <cstddef>
#include <cstdint>
#include <string>

#include "tags/tag_set.h"

namespace tags {

// CurState, the caret's place after an insertion.
inline constexpr std::uint8_t csAfterText = 0;     // after the whole text
inline constexpr std::uint8_t csInsideElement = 1; // after the opening tag (and its line break)
inline constexpr std::uint8_t csInsideTag = 2;     // in the opening tag, after "<" and a character

struct TagInsertion {
  std::string text;   // the tag's Format with its bars made line breaks
  std::size_t caret;  // from the start of the insertion
};

// The text `tag` inserts and the caret offset that `curState` gives it. Only a tag of
// kind tag whose text has an opening tag moves the caret back into it: its end is the
// first ">" from the second character on, the search giving up at a "<". A caret
// offset never falls inside a double-byte character or between CR and LF.
TagInsertion PlanTagInsertion(const TTag& tag, std::uint8_t curState);

}  // namespace tags
