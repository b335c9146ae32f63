#pragma once
// Colouring of HTML source: one classification of the bytes (html_classifier.h), used two
// ways. The whole text becomes one RTF document (for export), or straight away the styled
// text that loading that document gives, which the editor control takes at once; an
// inserted text becomes a list of chunks, each inserted after setting the colour of the
// insertion point.
//
// Texts are Shift_JIS bytes with CR LF line breaks. Nothing here changes a text byte:
// loading the RTF gives back the text, and the chunks concatenate to it.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "richedit/rich_text_model.h"

namespace editor {

// Red in the lowest byte, then green, then blue; the highest byte is not used in RTF.
using ColorValue = std::uint32_t;

// Token classes, numbered as the colour switches are.
enum ColorClass : std::uint8_t {
  ccText = 0,     // ordinary text, "<" and ">", a ";" that ends no reference
  ccTag = 1,      // element name (with the space or line break after it)
  ccOpt = 2,      // attribute text up to and including its first "="
  ccValue = 3,    // the rest of an attribute
  ccComment = 4,  // body of a comment or declaration
  ccMark = 5,     // character reference, "&" to ";"
};

enum : std::uint8_t { fsBold = 1, fsItalic = 2 };

// The editor's colouring inputs. The values they start with are the program's defaults,
// which the settings store starts from too.
struct ColoringFields {
  ColorValue TagColor = 16711680;
  ColorValue OptColor = 8388736;
  ColorValue ValueColor = 255;
  ColorValue ComColor = 32768;
  ColorValue MarkColor = 255;
  bool Coloring = true;
  std::string FontName;  // Shift_JIS; "ＭＳ ゴシック" unless set
  int FontSize = 11;     // points
  std::uint8_t FontStyle = 0;  // fsBold | fsItalic

  ColoringFields();
  // The colour of a class; black for ccText.
  ColorValue colorOf(int colorClass) const;
};

// The fields as they start.
const ColoringFields& ColoringDefaults();

// "\plain\f3\fs" twice the size, then "\b" and "\i" as the style asks.
std::string FormatPrefix(int fontSize, std::uint8_t fontStyle);

// The RTF colour table and the switch of each class into it.
struct ColorTable {
  std::string rtf;                       // "{\colortbl...}"
  std::vector<ColorValue> entries;       // entries[0] is black
  std::array<std::string, 6> switches;   // "\cfN " or " " for black; [0] is " "
};
ColorTable MakeColorTable(const ColoringFields& fields);

// The RTF document whose loading shows `text` coloured by `fields` (Coloring on).
std::string ColoredRtf(std::string_view text, const ColoringFields& fields);
// What loading ColoredRtf(text, fields) gives, made without the document: the same bytes
// (so a lone CR becomes CR LF and a lone LF goes, as through the document's paragraph
// marks), styles and style table.
richedit::StyledText ColoredText(std::string_view text, const ColoringFields& fields);

// One piece of an inserted text; `bytes` points into the text that was split.
struct ColorChunk {
  std::string_view bytes;
  ColorClass colorClass;
};
// The chunks in insertion order; empty chunks are left out, so an empty text has none.
std::vector<ColorChunk> ColoredChunks(std::string_view text);
// The class of each byte of the text, as its chunk has it.
std::vector<std::uint8_t> ColoredClasses(std::string_view text);

}  // namespace editor
