#pragma once
// Screen readers see our rich edit control as an editable text with caret and selection
// (Qt's accessible text interface, over AT-SPI on Linux).

#include "richedit/rich_text_model.h"

namespace richedit {

class RichEdit;

// Installs the accessibility factory for RichEdit and its subclasses; called once.
void installRichEditAccessibility();

// Tells assistive technology of the control's edits and caret moves, only while one
// listens, since it costs a pass over the text.
class AccessibleNotifier : public TextListener {
 public:
  explicit AccessibleNotifier(RichEdit& edit) : edit_(edit) {}
  void caretMoved();
  void textReplaced(const TextChange& change) override;
  void textReset() override;
  void stylesChanged(std::size_t, std::size_t) override {}

 private:
  RichEdit& edit_;
};

}  // namespace richedit
