/*
 * Turns a model's styles into Qt fonts and colours kept at the same indices; reset() comes first,
 * then update() converts the entries the table has gained.
 */
#include "richedit/qt/style_fonts.h"

#include "platform/qt/fonts.h"
#include "platform/qt/sjis_qt.h"

namespace richedit {

QColor toQColor(ColorRef c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

void StyleFonts::reset(const QFont& base) {
  base_ = base;
  fonts_.clear();
  colors_.clear();
}

void StyleFonts::update(const RichTextModel& m) {
  // Only counts are compared, so a replaced table needs reset() first.
  if (fonts_.size() == m.styleCount()) return;
  for (std::size_t i = fonts_.size(); i < m.styleCount(); ++i) {
    const TextStyle& s = m.style(static_cast<RichTextModel::StyleIndex>(i));
    QFont f = base_;
    if (!s.font.empty()) f.setFamily(platform::substitutedFamily(platform::toQString(s.font)));
    if (s.halfPoints) f.setPointSizeF(s.halfPoints / 2.0);
    if (!s.font.empty() || s.halfPoints) {
      f.setBold(s.bold);
      f.setItalic(s.italic);
    } else {
      // With neither font nor size set, false leaves a bold or italic control font as it is.
      if (s.bold) f.setBold(true);
      if (s.italic) f.setItalic(true);
    }
    fonts_.push_back(f);
    colors_.push_back(s.color == kAutoColor ? QColor() : toQColor(s.color));
  }
}

}  // namespace richedit
