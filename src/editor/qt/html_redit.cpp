#include "editor/qt/html_redit.h"

#include <array>

namespace editor {

THtmlREdit::THtmlREdit(QWidget* parent) : richedit::RichEdit(parent) { addTextListener(this); }

void THtmlREdit::SetColoredText(std::string_view text) {
  // Recolouring keeps the records: what an open composition put in must be among them.
  finishComposition(false);
  beginUpdate();
  if (Coloring) setStyledText(ColoredText(text, coloringFields()));
  else setText(text);
  endUpdate();
}

void THtmlREdit::InsertColoredText(std::string_view text) {
  if (!Coloring) {
    replaceSelection(text);
    return;
  }
  // The chunks go in as one change: a long text of many chunks costs one insertion.
  std::array<ColorValue, 6> palette;
  for (int k = 0; k < 6; ++k) palette[k] = colorOf(k);
  replaceSelection(text, ColoredClasses(text), palette);
}

void THtmlREdit::SetColoring(bool on) {
  if (on == Coloring) return;
  Coloring = on;
  setPlainText(!on);
}

}  // namespace editor
