#pragma once
// Rewrites of a selected Shift_JIS text: the katakana widening, the tag removal and
// keeping, the angle brackets written as references, and tags put before line breaks.
// "<", ">", CR and LF are never the second byte of a double-byte character, so the
// scans below may look at single bytes without walking characters.
#include <string>
#include <string_view>

namespace text {

// Half-width katakana become their full-width forms, a voiced or semi-voiced mark
// merged where the kana has such a form; every other character is copied unchanged.
std::string HalfKanaToFullKana(std::string_view text);

// Every tag, "<" up to and including the next ">" (or to the end when there is none),
// taken out; a ">" outside a tag stays.
std::string removeTags(std::string_view text);

// The tags as removeTags finds them, and the CRs and LFs outside them; nothing else.
std::string keepOnlyTags(std::string_view text);

// "<" as "&lt;" and ">" as "&gt;".
std::string escapeAngleBrackets(std::string_view text);

// `tag` before every CR LF; a lone CR or LF gets nothing.
std::string tagBeforeLineBreaks(std::string_view text, std::string_view tag);

}  // namespace text
