// qmconv rtf: a file as the editor shows it, coloured, as the RTF document the editor
// loads for it, so that coloured source can be taken into a word processor.
#include <cstdio>
#include <string>

#include "app/settings.h"
#include "command.h"
#include "editor/html_coloring.h"
#include "platform/read_file.h"
#include "platform/sjis_codec.h"
#include "text/kanji_code.h"
#include "text/line_list.h"

namespace qmconv {

const char* const rtfUsage =
    "qmconv rtf [--tag-color N] [--opt-color N] [--value-color N] [--com-color N]\n"
    "           [--mark-color N] [--font NAME] [--size PT] [--bold] [--italic] FILE\n"
    "  Reads FILE as the editor opens a document (its lines, the detected kanji code\n"
    "  converted to Shift_JIS) and writes to stdout the RTF document with which the\n"
    "  editor shows it coloured. Colours are numbers with red in the lowest byte, then\n"
    "  green, then blue (decimal, or hexadecimal after 0x): tag names, attribute names,\n"
    "  attribute values, comments and declarations, character references. The font\n"
    "  is named as the system names it; its size is in points. Without options the\n"
    "  editor's default settings apply.\n";

namespace {

// Reads decimal, or hexadecimal after 0x, and throws a UsageError that names the option for
// anything else or above max, which is itself allowed.
unsigned long parseNumber(const std::string& option, const std::string& value,
                          unsigned long max) {
  // Needs a character after the prefix: a bare "0x" is taken as decimal and fails at the x.
  bool hex = value.size() > 2 && value[0] == '0' && (value[1] == 'x' || value[1] == 'X');
  std::string digits = hex ? value.substr(2) : value;
  unsigned long n = 0;
  // The limit of ten digits counts leading zeros, so eleven zeros are refused although their value
  // is 0.
  bool ok = !digits.empty() && digits.size() <= 10;
  for (char c : digits) {
    int d = c >= '0' && c <= '9' ? c - '0'
            : hex && c >= 'a' && c <= 'f' ? c - 'a' + 10
            : hex && c >= 'A' && c <= 'F' ? c - 'A' + 10
                                          : -1;
    if (d < 0) ok = false;
    if (!ok) break;
    // For 0xFF, n goes from 0 to 15 and then to 15 * 16 + 15 = 255.
    n = n * (hex ? 16 : 10) + static_cast<unsigned long>(d);
  }
  if (!ok || n > max)
    throw UsageError("rtf: " + option + " takes a number from 0 to " + std::to_string(max) +
                     ", not '" + value + "'");
  return n;
}

}  // namespace

int rtfCommand(const Args& args) {
  // The fields start from the editor's defaults, and each option then overwrites just its own, so
  // the order of different options does not matter. When one is repeated, the last wins.
  const app::Settings defaults;
  editor::ColoringFields fields;
  fields.TagColor = defaults.TagColor;
  fields.OptColor = defaults.OptColor;
  fields.ValueColor = defaults.ValueColor;
  fields.ComColor = defaults.ComColor;
  fields.MarkColor = defaults.MarkColor;
  fields.FontName = defaults.FontName;
  fields.FontSize = defaults.FontSize;
  // Bold and italic are separate bits of one byte. --bold and --italic only add a bit; no option
  // clears one that the defaults set.
  fields.FontStyle = static_cast<std::uint8_t>((defaults.Bold ? editor::fsBold : 0) |
                                               (defaults.Italic ? editor::fsItalic : 0));

  // Ties each colour option to the field it fills, so the loop below handles them alike. The
  // pointers lead into fields, which must stay in place while options are read.
  const struct {
    const char* name;
    editor::ColorValue* color;
  } colorOptions[] = {{"--tag-color", &fields.TagColor},     {"--opt-color", &fields.OptColor},
                      {"--value-color", &fields.ValueColor}, {"--com-color", &fields.ComColor},
                      {"--mark-color", &fields.MarkColor}};

  Options options("rtf", args);
  while (options.next()) {
    const std::string& a = options.word();
    if (options.isHelp()) {
      std::fputs(rtfUsage, stdout);
      return kOk;
    }
    // Compared with the whole word, not the name, so "--bold=1" does not match and ends as an
    // unknown option.
    if (a == "--bold") {
      fields.FontStyle |= editor::fsBold;
      continue;
    }
    if (a == "--italic") {
      fields.FontStyle |= editor::fsItalic;
      continue;
    }
    const std::string& name = options.name();
    // Stays null for --font and --size, which the code below tells apart by name.
    editor::ColorValue* color = nullptr;
    for (const auto& c : colorOptions)
      if (name == c.name) color = c.color;
    if (!color && name != "--font" && name != "--size")
      throw UsageError("rtf: unknown option '" + a + "'");
    std::string value = options.value();
    if (color) {
      *color = static_cast<editor::ColorValue>(parseNumber(name, value, 0xFFFFFFFFul));
    } else if (name == "--size") {
      fields.FontSize = static_cast<int>(parseNumber(name, value, 1638));
      // parseNumber accepts 0, which is a valid colour, so a size of 0 has to be turned away here.
      if (fields.FontSize == 0) throw UsageError("rtf: --size must be at least 1");
    } else {
      // FontName is kept in Shift_JIS while the command line is UTF-8. A name that does not
      // survive the conversion is refused here, and so is an empty one, with the same message.
      bool lossless = true;
      fields.FontName = platform::utf8ToSjis(value, &lossless);
      if (!lossless || value.empty())
        throw UsageError("rtf: the font name '" + value + "' has no Shift_JIS form");
    }
  }
  const Args& files = options.operands();
  if (files.size() != 1) throw UsageError("rtf: needs exactly one FILE");

  text::TLightStrings list;
  platform::LoadFromFile(list, files[0]);
  text::DetectKanjiCode(list);
  const std::string rtf = editor::ColoredRtf(list.GetText(), fields);
  // The result is not tested here because main checks stdout after the command returns and changes
  // the status to 1 if a write failed. Writing by size keeps the bytes as they are, a NUL
  // included.
  std::fwrite(rtf.data(), 1, rtf.size(), stdout);
  return kOk;
}

}  // namespace qmconv
