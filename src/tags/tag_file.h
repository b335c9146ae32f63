#pragma once
// The tag file: the tag set as text, one item a line, every line ended by CR LF, in
// Shift_JIS. A page is
//   //Page//, Name, Count, its tags, //EndPage//
// a tag
//   //Tag//, Name, Kind, Define, ElemName, Format, Show, Image, Hint, HelpNo, ColCount,
//   its attribute definitions, //EndTag//
// and an attribute definition
//   //TagCol//, Name, Kind, Quote, Hint, List, //EndTagCol//
// after a first line "Version 1.13". Each field is one whole line, taken whole.
//
// Reading compares every line with the six markers, the lines taken as fields too, so a
// field whose text is a marker is also taken as that marker. Beyond what the format
// fixes, reading keeps the set within its slots and its counts within what was read:
// - a page, tag or attribute definition beyond the last slot is read (and must be
//   valid) but not kept;
// - a count above the number of entries that blocks filled, from the first slot on
//   without a gap, comes down to it; a negative count becomes 0; the number of pages is
//   the number of "//EndPage//" lines within the same bound;
// - every entry beyond a count is emptied.
#include <string>
#include <string_view>

#include "tags/tag_set.h"

namespace tags {

// The message for a file that is not a tag file (Shift_JIS, beginning with a line break).
const std::string& NotATagFileMessage();

// Reads the text of a tag file into `set`, replacing all of it. False, with `set`
// unchanged, when the text is not a tag file: an integer field that is not a decimal
// integer of 32 bits ("-" allowed, no "+", no blanks), or a marker whose fields run
// past the last line. Lines end at CR LF, a lone CR or a lone LF; a NUL ends the text.
[[nodiscard]] bool ParseTagFile(std::string_view text, TTagSet& set);

// The text of the tag file that holds `set`.
std::string TagFileText(const TTagSet& set);

// Reads the file `fileName` (a bare name) of the program folder `folder` (ending in a
// separator) into `live`. False, with `live` unchanged, for a file that is not a tag
// file; the caller shows NotATagFileMessage() as an error message. Throws
// platform::Error, with `live` unchanged, when the name is not bare or the file cannot
// be read.
[[nodiscard]] bool ReadTagFile(TTagSet& live, const std::string& folder,
                               const std::string& fileName);
// The bytes of that file, with the same refusals and errors.
std::string TagFileBytes(const std::string& folder, const std::string& fileName);

// Writes `set` to the file `fileName` (a bare name) of the program folder `folder`,
// creating it or replacing it whole: a failed write leaves the old file as it was.
// Throws platform::Error when the name is not bare or the file cannot be written.
void WriteTagFile(const TTagSet& set, const std::string& folder, const std::string& fileName);

}  // namespace tags
