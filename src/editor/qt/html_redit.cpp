#include "editor/qt/html_redit.h"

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
  std::vector<ColorChunk> chunks = ColoredChunks(text);
  if (chunks.empty()) {
    replaceSelection({});
    return;
  }
  for (const ColorChunk& chunk : chunks) {
    setSelColor(colorOf(chunk.colorClass));
    // Cut at the maximum length: what follows would be refused as well.
    if (replaceSelection(chunk.bytes) < chunk.bytes.size()) break;
  }
}

void THtmlREdit::SetColoring(bool on) {
  if (on == Coloring) return;
  Coloring = on;
  setPlainText(!on);
}

}  // namespace editor
