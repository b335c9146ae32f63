/*
 * Builds the find and replace messages as Shift_JIS bytes, with the caller's texts joined in
 * unconverted, and does the line and page arithmetic without changing the model.
 */
#include "editor/editing_commands.h"

#include <algorithm>

#include "platform/sjis_codec.h"
#include "richedit/rich_text_model.h"

namespace editor {

using platform::sj;

std::string notFoundMessage(std::string_view findText) {
  std::string text = sj("\r\n検索文字列 '");
  text.append(findText);
  text += sj("' は見つかりませんでした");
  return text;
}

std::string replaceQuestion(std::string_view findText, std::string_view replacement, bool all) {
  std::string text = all ? sj("\r\nすべての '") : sj("\r\n '");
  text.append(findText);
  text += sj("' を '");
  text.append(replacement);
  text += sj("' に置き換えますか？");
  return text;
}

std::size_t textLineCount(const richedit::RichTextModel& m) {
  std::size_t count = m.lineCount();
  // An empty last line starts exactly at the end of the text. The test for a count above 0 keeps
  // count - 1 from wrapping round.
  if (count > 0 && m.lineStart(count - 1) == m.size()) --count;
  return count;
}

std::size_t lastLineStart(const richedit::RichTextModel& m) {
  std::size_t count = textLineCount(m);
  return count == 0 ? 0 : m.lineStart(count - 1);
}

std::string printedLine(std::string_view line) {
  std::string out;
  out.reserve(line.size());
  for (char c : line) {
    // The output size is the current column: at 3 a tab adds 5 spaces, at 8 a full 8.
    if (c == '\t') out.append(8 - out.size() % 8, ' ');
    else out.push_back(c);
  }
  return out;
}

std::vector<std::size_t> pageStarts(std::size_t lineCount, std::size_t linesPerPage) {
  // A step of 0 would never end the loop below. Ten lines at 4 a page start pages at 0, 4 and 8.
  linesPerPage = std::max<std::size_t>(linesPerPage, 1);
  std::vector<std::size_t> starts;
  for (std::size_t line = 0; line < lineCount; line += linesPerPage) starts.push_back(line);
  return starts;
}

}  // namespace editor
