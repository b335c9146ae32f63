#pragma once
// The rules of the editing commands that need no window: where a search starts, the
// messages of find and replace, the lines a text has for going to its end and for
// printing, and how a printed page takes those lines.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace richedit {
class RichTextModel;
}

namespace editor {

// What a find or replace dialog asks for. Text and replacement are Shift_JIS.
struct FindRequest {
  std::string text;
  std::string replacement;
  bool matchCase = false;
  bool wholeWord = false;
};

// A search begins one find-text length past the selection start, so that a match just
// found (and selected) is not found again.
inline std::size_t findStart(std::size_t selStart, std::string_view findText) {
  return selStart + findText.size();
}

// The messages, each beginning with a line break.
std::string notFoundMessage(std::string_view findText);
std::string replaceQuestion(std::string_view findText, std::string_view replacement, bool all);

// The lines of the text as its line count gives them: an empty last line (after a final
// line break, or of an empty text) does not count.
std::size_t textLineCount(const richedit::RichTextModel& m);

// Where "to the last line" puts the caret: the start of the last line that counts, 0
// for an empty text.
std::size_t lastLineStart(const richedit::RichTextModel& m);

// A line as a printer's text device writes it: each tab becomes the spaces up to the
// next multiple of eight columns, a column being a byte.
std::string printedLine(std::string_view line);

// The first line of each page when `lineCount` lines go onto pages of `linesPerPage`
// (at least one line a page); no pages for no lines.
std::vector<std::size_t> pageStarts(std::size_t lineCount, std::size_t linesPerPage);

}  // namespace editor
