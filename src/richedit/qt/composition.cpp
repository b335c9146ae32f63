/*
 * Holds the text an input method is still composing and answers its questions about the editor.
 * takePreedit replaces the text, cursor and clauses with those of a Qt event, and preedit combines
 * them with a place and style given by the caller. query uses none of that state: it reads the
 * editor and converts byte offsets to the UTF-16 positions Qt counts in.
 */
#include "richedit/qt/composition.h"

#include <QInputMethodEvent>
#include <QTextCharFormat>
#include <QWidget>

#include <algorithm>
#include <climits>

#include "platform/qt/sjis_qt.h"
#include "richedit/line_pieces.h"
#include "richedit/qt/rich_edit.h"

namespace richedit {

Composition::Composition() {
  colors_[0] = {kAutoColor, kAutoColor, kCompositionUnderline};
  colors_[1] = {0xFFFFFF, 0x800000, kCompositionUnderline};
  colors_[2] = {kAutoColor, kAutoColor, kCompositionUnderline};
  colors_[3] = {kAutoColor, 0xE0E0E0, kCompositionUnderline};
}

void Composition::end() {
  active_ = false;
  clearPreedit();
}

// active_ is left alone, so the preedit can be emptied without ending the composition.
void Composition::clearPreedit() {
  text_.clear();
  segments_.clear();
}

// A clause the input method highlights is the one being converted; once one is, the
// plain ones are converted clauses rather than text being typed.
void Composition::takePreedit(const QInputMethodEvent& event) {
  text_ = event.preeditString();
  // The cursor stands at the end unless the event carries a Cursor attribute.
  cursor_ = static_cast<int>(text_.size());
  segments_.clear();
  bool anyHighlight = false;
  for (const QInputMethodEvent::Attribute& a : event.attributes()) {
    if (a.type == QInputMethodEvent::Cursor) cursor_ = std::clamp(a.start, 0, static_cast<int>(text_.size()));
    if (a.type == QInputMethodEvent::TextFormat) {
      QTextCharFormat f = qvariant_cast<QTextFormat>(a.value).toCharFormat();
      bool highlight = f.background().style() != Qt::NoBrush || f.hasProperty(QTextFormat::ForegroundBrush);
      anyHighlight |= highlight;
      segments_.push_back({a.start, a.length, highlight ? 1 : 0});
    }
  }
  // This needs a second pass, as plain clauses may come before the highlighted one: kinds 0, 1, 0
  // become 2, 1, 2.
  if (anyHighlight)
    for (Preedit::Segment& s : segments_)
      if (s.kind == 0) s.kind = 2;
}

Preedit Composition::preedit(std::size_t at, RichTextModel::StyleIndex style) const {
  return Preedit{at, text_, cursor_, segments_, colors_, style};
}

QVariant Composition::query(Qt::InputMethodQuery query, const RichEdit& edit) {
  const RichTextModel& m = edit.model();
  const std::size_t caret = edit.caretPosition();
  std::size_t line = m.lineOfOffset(caret);
  std::size_t ls = m.lineStart(line), le = m.lineEnd(line);
  // Input methods read the text around the caret; of a very long line they get a
  // stretch on either side, as they are asked again at every keystroke.
  constexpr std::size_t kAround = 1024;
  // For a caret at 10000 in a line [0, 50000), the stretch runs from about 8976 to 11024. The
  // tests also keep the subtraction from going below the line's start.
  if (le - ls > kLongLine) {
    if (caret > ls + kAround) ls = m.snap(caret - kAround);
    if (le > caret + kAround) le = m.snap(caret + kAround);
  }
  // Counts UTF-16 units from ls by converting the text before pos: two double-byte characters and
  // one ASCII letter are 5 bytes but give 3. An anchor outside the stretch is moved to its nearer
  // edge, so positions fit the surrounding text returned below.
  auto u16 = [&](std::size_t pos) {
    std::size_t p = std::clamp(pos, ls, le);
    return static_cast<int>(platform::toQString(m.text(ls, p - ls)).size());
  };
  switch (query) {
    case Qt::ImEnabled:
      return !edit.isReadOnly();
    case Qt::ImCursorRectangle: {
      QRect r = edit.caretRect();
      // The caret rectangle is relative to the viewport, so the viewport's place in the widget is
      // added.
      return QRect(r.topLeft() + edit.viewport()->pos(), r.size());
    }
    case Qt::ImFont:
      return edit.insertionFont();
    case Qt::ImCursorPosition:
      return u16(caret);
    case Qt::ImAnchorPosition:
      return u16(edit.anchorPosition());
    case Qt::ImSurroundingText:
      return platform::toQString(m.text(ls, le - ls));
    case Qt::ImCurrentSelection:
      return platform::toQString(edit.selText());
    case Qt::ImMaximumTextLength:
      return static_cast<int>(std::min<std::size_t>(m.maxLength(), INT_MAX));
    case Qt::ImHints:
      return static_cast<int>(Qt::ImhMultiLine);
    default:
      return QVariant();
  }
}

}  // namespace richedit
