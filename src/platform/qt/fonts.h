#pragma once
// The Japanese font names that settings and forms carry by default are Windows fonts;
// they are mapped once at start-up onto the IPA fonts, which keep ASCII and kanji at 1 : 2.
#include <QString>

namespace platform {

void installFontSubstitutions();

// The family that is really used for a font name of the program's.
QString substitutedFamily(const QString& family);

}  // namespace platform
