#pragma once
// Reads an RTF document into a rich text model in one pass. Strict about what our own
// colouring writes and forgiving about the rest: unknown control words and \* groups
// are skipped, never an error. Qt-free.
//
// Understood: groups, \'hh, \par and \line (CR LF), \tab, \cf with \colortbl, \plain,
// \f with \fonttbl (charset 128 fonts carry Shift_JIS bytes), \fs, \b, \i, \u with its
// fallback (\uc), \bin, and the usual typographic symbols. The final paragraph mark of
// the document adds no line. Text that does not begin with "{\rtf" is taken as plain text.
#include <string_view>

namespace richedit {

class RichTextModel;

struct RtfReadResult {
  bool truncated = false;  // the text was cut at the model's maximum length
};

// Replaces the model's content (and style table) by the document.
RtfReadResult readRtf(std::string_view rtf, RichTextModel& model);

}  // namespace richedit
