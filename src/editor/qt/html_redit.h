#pragma once
// THtmlREdit: the editor control of one document, our rich edit control extended with
// the HTML colouring. The whole text is coloured by loading one generated RTF document;
// inserted text is coloured chunk by chunk through the colour of the insertion point.
#include <cstdint>
#include <string>
#include <string_view>

#include "editor/html_coloring.h"
#include "platform/qt/rich_edit.h"

namespace editor {

class THtmlREdit : public platform::RichEdit {
  Q_OBJECT

 public:
  explicit THtmlREdit(QWidget* parent = nullptr);

  // The document this editor holds: the full path of its file (for an untitled document
  // a name in the program folder), and the KanjiCode the file was last read in (0 while
  // nothing has been read).
  std::string FileName;
  std::uint8_t FileCode = 0;

  // Colouring inputs. Coloring is changed through SetColoring, which also switches the
  // control between rich and plain text; the others take effect at the next colouring.
  ColorValue TagColor = 16711680;
  ColorValue OptColor = 8388736;
  ColorValue ValueColor = 255;
  ColorValue ComColor = 32768;
  ColorValue MarkColor = 255;
  bool Coloring = true;
  std::string FontName;  // Shift_JIS
  int FontSize = 11;     // points
  std::uint8_t FontStyle = 0;  // fsBold | fsItalic

  // Replaces the whole text, coloured while Coloring is on. The caret goes to the start;
  // the modified flag is left alone.
  void SetColoredText(std::string_view text);
  // Replaces the selection by text, coloured chunk by chunk while Coloring is on; the
  // caret ends after it.
  void InsertColoredText(std::string_view text);
  void SetColoring(bool on);

  ColoringFields coloringFields() const;
};

}  // namespace editor
