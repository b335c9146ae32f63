#pragma once
// The fonts and colours of a model's style table, made as the table grows: a style
// with no font or size of its own takes the control's, and its bold and italic are
// added to it.
#include <QColor>
#include <QFont>

#include <vector>

#include "richedit/rich_text_model.h"

namespace richedit {

QColor toQColor(ColorRef c);

class StyleFonts {
 public:
  void reset(const QFont& base);  // the control's font, for the styles that have none
  // Takes in the styles added to the table since the last call.
  void update(const RichTextModel& model);
  const QFont& font(RichTextModel::StyleIndex s) const { return fonts_[s]; }
  // Invalid for the automatic colour.
  const QColor& color(RichTextModel::StyleIndex s) const { return colors_[s]; }

 private:
  QFont base_;
  std::vector<QFont> fonts_;
  std::vector<QColor> colors_;
};

}  // namespace richedit
