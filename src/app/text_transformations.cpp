/*
 * Maps each menu choice to the text routine that carries it out and returns its result.
 */
#include "app/text_transformations.h"

#include "platform/sjis_codec.h"
#include "text/transforms.h"

namespace app {

std::string transformText(TextTransformation kind, std::string_view text) {
  switch (kind) {
    case TextTransformation::LowerCase: return platform::lowerCaseLetters(text);
    case TextTransformation::UpperCase: return platform::upperCaseLetters(text);
    case TextTransformation::FullWidthKana: return text::HalfKanaToFullKana(text);
    case TextTransformation::RemoveTags: return text::removeTags(text);
    case TextTransformation::KeepOnlyTags: return text::keepOnlyTags(text);
    case TextTransformation::EscapeAngleBrackets: return text::escapeAngleBrackets(text);
    case TextTransformation::ParagraphTags: return text::tagBeforeLineBreaks(text, "<P>");
    case TextTransformation::LineBreakTags: return text::tagBeforeLineBreaks(text, "<BR>");
  }
  // Every enumerator returns above, so only a value outside the enumeration gets here, and its
  // text comes back unchanged. Without a default label a compiler can point out an enumerator that
  // has no case.
  return std::string(text);
}

}  // namespace app
