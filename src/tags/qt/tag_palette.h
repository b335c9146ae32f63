#pragma once
// The tag palette, the page submenus of the Tag menus and the insertion of a tag: the
// controls built from the live tag set, and what their clicks do to an editor.
#include <QString>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tags/tag_set.h"

class QAction;
class QMenu;
class QObject;
class QTabWidget;

namespace editor {
class THtmlREdit;
}

namespace tags {

// The property in which a built menu item carries its number: a page submenu its page
// index, a tag item its tag index.
inline constexpr const char* kTagNumber = "Tag";

// Connects a control just built to its handler.
using BindControl = std::function<void(QObject*)>;

// Destroys the palette's pages and builds them again from `set`: a page per tag page,
// captioned with its name, with a 25 x 25 button per shown tag, side by side in tag
// order. Each button is named after its slot (PaletteButtonName), shows the picture
// `Image` from `imageFolder` (ending in a separator) when that file can be loaded, and
// gives the hint as its tool tip; its accessible name is the tag's name, its
// description the hint. Returns the refusal of every picture name that is not a bare
// file name, once each; such a button has no picture.
std::vector<std::string> BuildTagPalette(QTabWidget& TagbtnPg, const TTagSet& set,
                                         const std::string& imageFolder,
                                         const BindControl& bindButton);

// BuildTagPalette for a palette that appears before all of it is built: every page, the
// page on show (the first) with its buttons, and the refusals of all pages; the other
// pages get their buttons when `hiddenPages` is run, from the set as it is then. Run
// after the palette has been built again, it does nothing.
struct StagedTagPalette {
  std::vector<std::string> refusals;
  std::function<void()> hiddenPages;
};
StagedTagPalette BuildTagPaletteStaged(QTabWidget& TagbtnPg, const TTagSet& set,
                                       const std::string& imageFolder,
                                       const BindControl& bindButton);

// Adds to `menu`, before `before` (at the end when null), a submenu per page captioned
// with its name and carrying its page index, each with an item per shown tag captioned
// with its name and carrying its tag index. Object names begin with `namePrefix`.
void AddTagPageMenus(QMenu& menu, QAction* before, const TTagSet& set, const QString& namePrefix,
                     const BindControl& bindItem);

// The page and tag index that a tag item of AddTagPageMenus carries; false for any other
// object.
bool TagItemIndexes(const QObject* item, int& page, int& tag);

// Replaces the editor's selection by the tag's text as one recorded replacement (what
// was selected and what went in, two undo steps) and places the caret as `curState`
// says. While `suspendUpdates` (the editor colours HTML) the display waits until all is
// done. A text that would take the document past its maximum length is not inserted;
// the editor beeps.
void InsertTag(const TTag& tag, editor::THtmlREdit& editor, bool suspendUpdates,
               std::uint8_t curState);

}  // namespace tags
