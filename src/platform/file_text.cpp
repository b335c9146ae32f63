/*
 * Loads UTF-8, JIS, EUC or Shift_JIS text into lists of Shift_JIS lines, and writes such lists out
 * as UTF-8. UTF-8 input is converted whole before it is cut into lines; the other codes are loaded
 * raw and converted inside the list.
 */
#include "platform/file_text.h"

#include <algorithm>
#include <string>

#include "platform/atomic_file.h"
#include "platform/read_file.h"
#include "text/utf8.h"

namespace platform {

void LoadFromBytes(text::TLightStrings& lines, std::string_view bytes) {
  // Carries the position from one call of the callback to the next; once the bytes are used up,
  // the callback returns 0.
  std::size_t at = 0;
  lines.LoadFromPieces(bytes.size(), [&](char* into, std::size_t room) {
    std::size_t n = std::min(room, bytes.size() - at);
    std::copy_n(bytes.data() + at, n, into);
    at += n;
    return n;
  });
}

FileEncoding ReadShiftJisLines(std::string_view bytes, text::KanjiCode reading,
                               text::TLightStrings& lines) {
  FileEncoding result;
  if (reading == text::kcUTF8 ||
      (reading == text::kcAuto && text::DetectUtf8(bytes) != text::Utf8Verdict::NotUtf8)) {
    std::string sjis = Utf8FileToSjis(bytes, result.utf8);
    LoadFromBytes(lines, sjis);
    result.code = text::kcUTF8;
    return result;
  }
  LoadFromBytes(lines, bytes);
  result.code = text::ConvertToShiftJIS(lines, reading);
  return result;
}

FileEncoding ReadShiftJisFile(const std::string& osPath, text::KanjiCode reading,
                              text::TLightStrings& lines) {
  // A named code needs no look at the bytes first, so the file goes straight into the list.
  if (reading == text::kcShiftJIS || reading == text::kcJIS || reading == text::kcEUC) {
    LoadFromFile(lines, osPath);
    return {text::ConvertToShiftJIS(lines, reading), {}};
  }
  return ReadShiftJisLines(readFileBytes(osPath), reading, lines);
}

void SaveToFileAsUtf8(const text::TLightStrings& lines, const std::string& osPath,
                      const Utf8Form& form) {
  // Converted before the file is touched, so an exception here leaves the old file as it was.
  std::string utf8 = SjisToUtf8Text(lines.JoinLines(form.lfOnly ? "\n" : "\r\n"), form);
  writeFileAtomically(osPath, [&](const ByteSink& sink) {
    if (form.bom) sink(text::kUtf8Bom);
    sink(utf8);
  });
}

}  // namespace platform
