/*
 * Expands date patterns and compares the resulting bytes with a table of expected strings, then
 * checks the local clock for plausible values. The patterns and results are Shift_JIS, so sj()
 * converts those with Japanese text before they reach formatDate.
 */
#include "support/date_format.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/sjis_codec.h"

namespace {

using support::DateTime;
using support::formatDate;

// Month, day, hour and minute have one digit here, so that padded and bare letters give different
// results: mm gives 03, m gives 3.
const DateTime kMarch5th1997{1997, 3, 5, 9, 7};
const DateTime kDecember31st2026{2026, 12, 31, 23, 59};

// The pattern and the expected text are compared as Shift_JIS bytes, not as UTF-8.
struct Case {
  std::string pattern;
  DateTime when;
  std::string expected;
};
using platform::sj;

TEST(DateFormat, LettersQuotedTextsAndTheEightPresets) {
  const Case cases[] = {
      {"yyyy/mm/dd", kMarch5th1997, "1997/03/05"},
      {"yyyy/mm/dd hh:nn", kMarch5th1997, "1997/03/05 09:07"},
      {"yy/mm/dd", kMarch5th1997, "97/03/05"},
      {"yy/mm/dd hh:nn", kDecember31st2026, "26/12/31 23:59"},
      {"yy/m/d", kMarch5th1997, "97/3/5"},
      {"yy/m/d hh:nn", kDecember31st2026, "26/12/31 23:59"},
      {sj("yyyy\"年\"m\"月\"d\"日\""), kMarch5th1997, sj("1997年3月5日")},
      {sj("yy\"年\"m\"月\"d\"日\""), kMarch5th1997, sj("97年3月5日")},
      {"\"yyyy\" yyyy", kMarch5th1997, "yyyy 1997"},
      {"\"unclosed yy", kMarch5th1997, "unclosed yy"},
      {"", kMarch5th1997, ""},
      {"hh-nn", DateTime{2001, 1, 1, 0, 0}, "00-00"},
      {"yy", DateTime{2005, 1, 1, 0, 0}, "05"},
      // ノ and デ end in the bytes of the letters m (83 6D) and d (83 64).
      {sj("ノデ/m"), kMarch5th1997, sj("ノデ/3")},
      // A lead byte without its second byte is a character of its own: the quote closes.
      {"\"\x83\"d\"", kMarch5th1997, "\x83" "5"},
      {"date: d", kMarch5th1997, "5ate: 5"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(formatDate(c.pattern, c.when), c.expected) << c.expected;
}

TEST(DateFormat, NowIsAPlausibleLocalDate) {
  // The lower bound on the year relies on the machine's clock being set.
  DateTime now = support::localNow();
  EXPECT_GE(now.year, 2024);
  EXPECT_GE(now.month, 1);
  EXPECT_LE(now.month, 12);
  EXPECT_LE(now.hour, 23);
}

}  // namespace
