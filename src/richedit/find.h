#pragma once
// Finding bytes in a text, character by character so that a match never starts or ends
// inside a double-byte character or a line break.
#include <cstddef>
#include <string_view>

namespace richedit {

class RichTextModel;

struct FindOptions {
  bool matchCase = false;  // otherwise ASCII letters match either case
  bool wholeWord = false;
};

// First match of what starting in [from, to) and ending by to; RichTextModel::npos when
// none. A match starts on a character boundary and never splits a double-byte character.
std::size_t findText(const RichTextModel& m, std::string_view what, std::size_t from,
                     std::size_t to, FindOptions options = {});

}  // namespace richedit
