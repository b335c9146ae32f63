#pragma once
// The command frame of the Edit menu's conversions, apart from the menu that runs it.
#include "app/text_transformations.h"
#include "editor/qt/html_redit.h"

namespace app {

// Rewrites the editor's selection as one recorded replacement, coloured when the editor
// colours every insertion; the caret ends at the selection's start with nothing
// selected. Without a selection nothing happens; a result the editor cannot hold whole
// beeps and changes nothing.
void transformSelection(editor::THtmlREdit& editor, TextTransformation kind);

}  // namespace app
