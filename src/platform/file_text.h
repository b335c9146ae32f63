#pragma once
// How the bytes of a file become the Shift_JIS lines the editor holds, for the program
// and for qmconv alike: UTF-8 is recognised first under automatic detection, then the
// kanji rules decide.
#include <string>
#include <string_view>

#include "platform/utf8_document.h"
#include "text/kanji_code.h"
#include "text/line_list.h"

namespace platform {

struct FileEncoding {
  text::KanjiCode code = text::kcAuto;  // the code read in (the detected one for kcAuto)
  Utf8Form utf8{};                      // for kcUTF8
};

// Replaces the list's lines by those of the bytes, split as the list splits a file.
void LoadFromBytes(text::TLightStrings& lines, std::string_view bytes);

// The lines of the file's bytes in Shift_JIS, read in `reading` (kcAuto: detected;
// kcUTF8 forces UTF-8 as the other codes force theirs). Throws Utf8NotEditable for a
// UTF-8 file that editing would change.
FileEncoding ReadShiftJisLines(std::string_view bytes, text::KanjiCode reading,
                               text::TLightStrings& lines);

// ReadShiftJisLines of the file at osPath (UTF-8). A file read in a kanji code that is
// given is read straight into the lines, never whole beside them. Throws ReadError too.
FileEncoding ReadShiftJisFile(const std::string& osPath, text::KanjiCode reading,
                              text::TLightStrings& lines);

// Writes the Shift_JIS lines as UTF-8 in the form (its byte order mark, its line ends,
// its spelling of the two-way characters), as writeFileAtomically does. Throws
// Utf8NotEditable, before anything is written, at a byte that is no character.
void SaveToFileAsUtf8(const text::TLightStrings& lines, const std::string& osPath,
                      const Utf8Form& form);

}  // namespace platform
