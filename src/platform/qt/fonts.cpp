/*
 * Maps the Windows font names to the IPA fonts and gives the forms their font. The other functions
 * make fontconfig or Qt do its slow look-ups early, or tell which family a name ends in.
 */
#include "platform/qt/fonts.h"

#include <QFont>
#include <QFontInfo>
#include <QFontMetrics>

#include <fontconfig/fontconfig.h>

namespace platform {

namespace {
const struct {
  const char* windowsName;
  const char* ipaName;
} kSubstitutions[] = {
    {"ＭＳ ゴシック", "IPAGothic"},
    {"ＭＳ Ｐゴシック", "IPAPGothic"},
};
}  // namespace

// Qt's fonts on this platform come from fontconfig.
void readFontConfiguration() { FcInit(); }

void installFontSubstitutions() {
  for (const auto& s : kSubstitutions)
    QFont::insertSubstitution(QString::fromUtf8(s.windowsName), QString::fromLatin1(s.ipaName));
}

QFont formFont() {
  QFont font(QString::fromUtf8("ＭＳ Ｐゴシック"));
  // Pixels rather than points, so the height does not change with the screen's resolution.
  font.setPixelSize(12);
  return font;
}

void prepareFont(const QFont& font, const QString& sample) {
  // The width is thrown away; the call is made for the font matching it sets off.
  QFontMetrics(font).horizontalAdvance(sample);
}

QString substitutedFamily(const QString& family) { return QFontInfo(QFont(family)).family(); }

}  // namespace platform
