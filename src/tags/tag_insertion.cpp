#include "tags/tag_insertion.h"

#include "platform/sjis_codec.h"
#include "tags/bar_encoding.h"

namespace tags {

namespace {

// The position (from 1) of the ">" that ends the opening tag; 0 when there is none.
// Neither "<" nor ">" is ever the second byte of a double-byte character, so the bytes
// can be scanned one by one.
std::size_t openingTagEnd(const std::string& text) {
  for (std::size_t i = 1; i < text.size(); ++i) {
    if (text[i] == '<') return 0;
    if (text[i] == '>') return i + 1;
  }
  return 0;
}

// The end of the character that starts at `at`; CR LF is one.
std::size_t afterCharacter(const std::string& text, std::size_t at) {
  if (at >= text.size()) return text.size();
  if (text.compare(at, 2, "\r\n") == 0) return at + 2;
  return at + platform::sjisCharLength(text, at);
}

}  // namespace

TagInsertion PlanTagInsertion(const TTag& tag, std::uint8_t curState) {
  TagInsertion plan{BarsToLineBreaks(tag.Format), 0};
  plan.caret = plan.text.size();
  std::size_t p = tag.Kind == tkTag ? openingTagEnd(plan.text) : 0;
  if (p == 0) return plan;
  if (curState == csInsideElement) {
    plan.caret = plan.text.compare(p, 2, "\r\n") == 0 ? p + 2 : p;
  } else if (curState == csInsideTag) {
    plan.caret = afterCharacter(plan.text, 1);
  }
  return plan;
}

}  // namespace tags
