#pragma once
// The input method's composition in the control: the text being composed (the preedit),
// shown inside the line at the caret in the composition colours without entering the
// text, and the answers the input method asks for to place its candidate window.
#include <QString>
#include <QVariant>

#include <array>
#include <cstddef>
#include <vector>

#include "richedit/rich_text_model.h"

class QInputMethodEvent;

namespace richedit {

class RichEdit;

// One entry of the input-method composition colours: the text and background colour of a
// kind of clause (kAutoColor: unchanged) and its effects.
struct CompositionColor {
  ColorRef text = kAutoColor;
  ColorRef background = kAutoColor;
  unsigned effects = 0;  // kCompositionUnderline
};
constexpr unsigned kCompositionUnderline = 1;
// The four kinds: 0 text being typed, 1 the clause being converted, 2 converted clauses,
// 3 a clause selected but not converted.
using CompositionColors = std::array<CompositionColor, 4>;

// The preedit as the layout shows it, at `at`.
struct Preedit {
  struct Segment {
    int start, length, kind;  // kind: an index into the composition colours
  };
  std::size_t at = 0;
  QString text;  // empty: none
  int cursor = 0;
  std::vector<Segment> segments;  // none: the whole text is of kind 0
  CompositionColors colors;
  RichTextModel::StyleIndex style = 0;  // whose font the composition takes
};

class Composition {
 public:
  Composition();

  bool active() const { return active_; }
  void begin() { active_ = true; }
  void end();  // also drops the preedit

  const CompositionColors& colors() const { return colors_; }
  void setColors(const CompositionColors& colors) { colors_ = colors; }

  // The preedit of an event: its text, cursor and the kinds of its clauses.
  void takePreedit(const QInputMethodEvent& event);
  void clearPreedit();
  Preedit preedit(std::size_t at, RichTextModel::StyleIndex style) const;

  // What the input method asks of the control; invalid for a query left to the widget.
  static QVariant query(Qt::InputMethodQuery query, const RichEdit& edit);

 private:
  bool active_ = false;
  QString text_;
  int cursor_ = 0;
  std::vector<Preedit::Segment> segments_;
  CompositionColors colors_;
};

}  // namespace richedit
