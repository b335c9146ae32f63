/*
 * Writes the same bytes to a file and hands them over in memory, under every pairing of five
 * contents with five readings, and expects ReadShiftJisFile and ReadShiftJisLines to agree on the
 * encoding found, on the lines and on refusing UTF-8. A file that is missing must end in
 * ReadError.
 */
#include "platform/file_text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/error.h"
#include "platform/utf8_document.h"
#include "support_files/files.h"
#include "support_files/line_lists.h"

using namespace std::string_literals;

TEST(ReadShiftJisFile, ReadsAFileAsItsBytesAreRead) {
  const std::string path = std::string(std::getenv("QUILLMARK_HOME")) + "page.html";
  // The s suffix keeps the bytes after a NUL. "\x1a" stands apart from "after" because a and f are
  // hex digits and would join the escape.
  const std::string files[] = {
      "\x82\xa0\r\n<P>\x8a\xbf\r\n"s,       // Shift_JIS, CR LF
      "\xa4\xa2\n<P>\xb4\xc1\nend"s,        // EUC, LF, no last line end
      "\x1b$B$\"\x1b(B\r\nx\x1a" "after"s,  // JIS, Ctrl-Z
      "a\0b\rc\r\n"s,                       // NUL and a lone CR
      "\xe3\x81\x82\n"s,                    // UTF-8
  };
  for (const std::string& bytes : files) {
    qmtest::writeFile(path, bytes);
    for (text::KanjiCode reading : {text::kcShiftJIS, text::kcJIS, text::kcEUC, text::kcAuto,
                                    text::kcUTF8}) {
      SCOPED_TRACE(testing::PrintToString(bytes) + " read as " + std::to_string(reading));
      text::TLightStrings fromFile, fromBytes;
      platform::FileEncoding a, b;
      try {
        a = platform::ReadShiftJisFile(path, reading, fromFile);
      } catch (const platform::Utf8NotEditable&) {
        // When the file is refused, the bytes must be refused too; a refusal of the bytes alone
        // escapes the loop and fails the test.
        EXPECT_THROW(platform::ReadShiftJisLines(bytes, reading, fromBytes), platform::Utf8NotEditable);
        continue;
      }
      b = platform::ReadShiftJisLines(bytes, reading, fromBytes);
      EXPECT_EQ(a.code, b.code);
      EXPECT_EQ(qmtest::linesOf(fromFile), qmtest::linesOf(fromBytes));
    }
  }
  text::TLightStrings none;
  EXPECT_THROW(platform::ReadShiftJisFile(path + ".missing", text::kcEUC, none), platform::ReadError);
}
