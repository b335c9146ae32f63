#pragma once
// The Japanese font names that settings and forms carry by default are Windows fonts;
// they are mapped once at start-up onto the IPA fonts, which keep ASCII and kanji at 1 : 2.
#include <QFont>
#include <QString>

namespace platform {

// Reads the system's font configuration, which fontconfig then keeps for the life of the
// process: run on a thread of its own begun before the application and joined before the
// first text is measured, the reading runs alongside the application's start.
void readFontConfiguration();

void installFontSubstitutions();

// The forms' font: "ＭＳ Ｐゴシック" 12 pixels high.
QFont formFont();

// Measures a sample in a font. Run on a thread of its own once the application and its
// font substitutions are there, and joined before the application goes: the font
// configuration's matching and fallback search that this does are shared by every
// thread, so the window's first text finds them done. Qt's font database serves threads
// under its own lock.
void prepareFont(const QFont& font, const QString& sample);

// The family that is really used for a font name of the program's.
QString substitutedFamily(const QString& family);

}  // namespace platform
