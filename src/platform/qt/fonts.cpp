#include "platform/qt/fonts.h"

#include <QFont>
#include <QFontInfo>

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

void installFontSubstitutions() {
  for (const auto& s : kSubstitutions)
    QFont::insertSubstitution(QString::fromUtf8(s.windowsName), QString::fromLatin1(s.ipaName));
}

QString substitutedFamily(const QString& family) { return QFontInfo(QFont(family)).family(); }

}  // namespace platform
