#pragma once
// Screen readers see our rich edit control as an editable text with caret and selection
// (Qt's accessible text interface, over AT-SPI on Linux).

namespace richedit {

// Installs the accessibility factory for RichEdit and its subclasses; called once.
void installRichEditAccessibility();

}  // namespace richedit
