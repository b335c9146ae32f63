#pragma once
// The small pictures of the tool bar's buttons: the desktop icon theme's, or drawn
// ones where the theme has none.
#include <QIcon>
#include <QString>

namespace app {

// themeName: a name of the freedesktop icon naming scheme ("document-new", "edit-cut",
// ...). The drawn picture is used when the theme lacks it, and always when `drawnOnly`.
QIcon buttonPicture(const QString& themeName, bool drawnOnly = false);

// The drawn picture alone (16 x 16); null for a name without a drawing.
QIcon drawnPicture(const QString& themeName);

// Has a thread of its own draw every picture now, once the application exists (painting
// needs its set-up), for the first drawnPicture to take them ready-made.
void drawPicturesAhead();

}  // namespace app
