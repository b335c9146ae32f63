// qmconv detect: the kanji code the editor's automatic detection gives each file.
#include <cstdio>
#include <string>

#include "command.h"
#include "platform/file_text.h"
#include "platform/read_file.h"
#include "text/kanji_code.h"
#include "text/line_list.h"
#include "text/utf8.h"

namespace qmconv {

const char* const detectUsage =
    "qmconv detect FILE...\n"
    "  Prints one line per FILE: its path, a tab, and UTF-8 (a byte order mark, or\n"
    "  valid UTF-8 with a character beyond ASCII), else ShiftJIS, JIS, EUC or\n"
    "  Undetermined (no code wins, as for plain ASCII). A file that cannot be read\n"
    "  is reported on stderr; the others are still examined.\n";

int detectCommand(const Args& args) {
  Options options("detect", args);
  while (options.next()) {
    if (options.isHelp()) {
      std::fputs(detectUsage, stdout);
      return kOk;
    }
    // Help is the only option here, so any other word that next() returns is an error. File names
    // beginning with "-" must follow "--".
    throw UsageError("detect: unknown option '" + options.word() + "'");
  }
  const Args& files = options.operands();
  if (files.empty()) throw UsageError("detect: no file named");
  int status = kOk;
  for (const std::string& file : files) {
    // The try is inside the loop so that an unreadable file costs only its own line. Exceptions
    // other than ReadError still end the command and reach main.
    try {
      std::string bytes = platform::readFileBytes(file);
      text::KanjiCode code = text::kcUTF8;
      // UTF-8 is tried first, on the raw bytes, with or without a byte order mark. Only when it is
      // ruled out are the bytes split into lines for the kanji rules.
      if (text::DetectUtf8(bytes) == text::Utf8Verdict::NotUtf8) {
        text::TLightStrings list;
        platform::LoadFromBytes(list, bytes);
        code = text::DetectKanjiCode(list);
      }
      std::printf("%s\t%s\n", file.c_str(), text::KanjiCodeName(code));
    } catch (const platform::ReadError& e) {
      complain(describe(e));
      // Later successes do not reset this, so one unreadable file is enough for exit status 1.
      status = kFailed;
    }
  }
  return status;
}

}  // namespace qmconv
