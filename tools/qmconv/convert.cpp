// qmconv convert: a file read as the editor reads a document and written as its
// conversion commands save one.
#include <cstdio>
#include <stdexcept>
#include <string>

#include "command.h"
#include "platform/atomic_file.h"
#include "platform/file_text.h"
#include "platform/sjis_codec.h"
#include "text/kanji_code.h"
#include "text/line_list.h"

namespace qmconv {

const char* const convertUsage =
    "qmconv convert --to sjis|jis|euc|utf8 [--from auto|sjis|jis|euc|utf8] IN OUT\n"
    "  Reads IN as the editor reads a document: its lines, then the detected code\n"
    "  (--from auto, the default: UTF-8 first, then the kanji rules) or the code\n"
    "  given, converted to Shift_JIS. A UTF-8 file holding a character without a\n"
    "  Shift_JIS form is refused, naming the character and its line. Writes OUT as\n"
    "  the editor's conversion commands save it in the --to code: Shift_JIS with\n"
    "  CR LF line ends, JIS and EUC with LF; UTF-8 in the form of a UTF-8 IN (its\n"
    "  byte order mark and line ends), otherwise without a mark and with LF.\n"
    "  Half-width katakana become full-width in JIS and EUC. OUT is replaced only\n"
    "  once it is complete; IN and OUT may be the same file. An OUT that may not\n"
    "  be written is refused; a pipe or device named as OUT is written into.\n";

namespace {
// With allowAuto false, "auto" falls through to the error, whose list of choices then leaves it
// out too. --to needs this: a file cannot be written in an undecided code.
text::KanjiCode codeNamed(const std::string& option, const std::string& name, bool allowAuto) {
  if (allowAuto && name == "auto") return text::kcAuto;
  if (name == "sjis") return text::kcShiftJIS;
  if (name == "jis") return text::kcJIS;
  if (name == "euc") return text::kcEUC;
  if (name == "utf8") return text::kcUTF8;
  throw UsageError("convert: " + option + " takes " + (allowAuto ? "auto, " : "") +
                   "sjis, jis, euc or utf8, not '" + name + "'");
}
}  // namespace

// Failures leave by exception: main turns a UsageError into status 2 and other standard exceptions
// into status 1. The whole command line is checked before a file is touched.
int convertCommand(const Args& args) {
  text::KanjiCode to = text::kcAuto, from = text::kcAuto;
  bool haveTo = false;
  Options options("convert", args);
  while (options.next()) {
    if (options.isHelp()) {
      std::fputs(convertUsage, stdout);
      return kOk;
    }
    const std::string& name = options.name();
    // Tested before value() is called, so an unknown option in last place is reported as unknown
    // and not as lacking a value.
    if (name != "--to" && name != "--from")
      throw UsageError("convert: unknown option '" + options.word() + "'");
    std::string value = options.value();
    if (name == "--to") {
      to = codeNamed(name, value, false);
      haveTo = true;
    } else {
      from = codeNamed(name, value, true);
    }
  }
  if (!haveTo) throw UsageError("convert: --to is required");
  const Args& files = options.operands();
  if (files.size() != 2) throw UsageError("convert: needs IN and OUT");
  const std::string& in = files[0];
  const std::string& out = files[1];

  // Holds the lines of IN in Shift_JIS, whatever code the file had. Reading finishes before OUT is
  // written, which is what lets both names mean the same file.
  text::TLightStrings list;
  platform::FileEncoding read;
  try {
    // Throws as the save below does: main says which file and why.
    read = platform::ReadShiftJisFile(in, from, list);
  } catch (const platform::Utf8NotEditable& e) {
    // The message comes in Shift_JIS. It is converted here and thrown on as a plain runtime_error,
    // which describe returns unchanged; a second conversion there would garble it.
    throw std::runtime_error(in + ": " + platform::sjisToUtf8(e.what()));
  }
  // The editor would split its text into these same lines again before saving.
  if (to == text::kcUTF8) {
    // read.code is the code found or given for IN. Only a UTF-8 IN has a form to carry over; for
    // the others a fixed one stands in, without a byte order mark.
    platform::Utf8Form form = read.code == text::kcUTF8 ? read.utf8 : platform::Utf8Form{false, true, 0};
    try {
      platform::SaveToFileAsUtf8(list, out, form);
    } catch (const platform::Utf8NotEditable& e) {
      // Here the refusal comes from saving, so the message names OUT, where the one above names
      // IN.
      throw std::runtime_error(out + ": " + platform::sjisToUtf8(e.what()));
    }
    return kOk;
  }
  // The converted text goes to the file a part at a time, never whole beside the lines.
  platform::writeFileAtomically(out, [&](const platform::ByteSink& sink) {
    // to can only be Shift_JIS, JIS or EUC at this point: codeNamed refused auto and the UTF-8
    // branch has returned. So the test for Shift_JIS is enough to choose CR LF, with LF for the
    // other two.
    text::JoinLinesConverted(list, to, to == text::kcShiftJIS ? "\r\n" : "\n", sink);
  });
  return kOk;
}

}  // namespace qmconv
