#pragma once
// The inserted date: a pattern of date letters and quoted texts, in Shift_JIS.
// Shared by the date command and the settings dialog's preview.
#include <string>
#include <string_view>

namespace support {

struct DateTime {
  int year = 0, month = 1, day = 1, hour = 0, minute = 0;
};

// The local date and time now.
DateTime localNow();

// Letters: yyyy, yy, mm, m, dd, d, hh (0-23), nn; "/" and ":" stay as they are;
// text between double quotes is copied without the quotes (an unclosed quote runs to
// the end). Every other character is copied, a double-byte character always whole, so
// a second byte that looks like a letter is never read as one.
std::string formatDate(std::string_view pattern, const DateTime& when);

}  // namespace support
