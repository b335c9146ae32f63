#pragma once
// A UTF-8 file edited as Shift_JIS: the editor holds every document in Shift_JIS, so a
// UTF-8 file is taken in only when every character survives the way back unchanged, and
// the form of the file (byte order mark, line ends, the spelling of the characters that
// have two) is kept to write it back as it was.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/error.h"

namespace platform {

struct Utf8Form {
  bool bom = false;
  bool lfOnly = false;         // the file's first line end was a lone LF
  std::uint16_t jisForms = 0;  // bit i: the file spells jisForms()[i] the JIS way
  bool operator==(const Utf8Form&) const = default;
};

// A UTF-8 file that cannot be edited without losing or changing a character. what() is
// the message (Shift_JIS) without the file's name, which the caller puts first.
class Utf8NotEditable : public Error {
 public:
  Utf8NotEditable(std::size_t line, const std::string& sjisReason);
  std::size_t line() const { return line_; }

 private:
  std::size_t line_;
};

// The Shift_JIS text of a UTF-8 file's bytes (a byte order mark is dropped), line ends
// as they are; `form` describes the file. Throws Utf8NotEditable naming the first
// character (its code point and line) that has no Shift_JIS form that decodes back to
// it, a character spelt both ways, or a byte that is no UTF-8.
std::string Utf8FileToSjis(std::string_view bytes, Utf8Form& form);

// The UTF-8 of Shift_JIS text, the two-way characters spelt as `form` says (the byte
// order mark and line ends are the writer's). Throws Utf8NotEditable at a byte that is
// no Shift_JIS character, since no UTF-8 could stand for it.
std::string SjisToUtf8Text(std::string_view sjis, const Utf8Form& form);

}  // namespace platform
