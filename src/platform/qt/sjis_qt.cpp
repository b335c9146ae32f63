#include "platform/qt/sjis_qt.h"

#include "platform/sjis_codec.h"

namespace platform {

QString toQString(std::string_view sjis) {
  std::u16string u = sjisToUtf16(sjis);
  return QString(reinterpret_cast<const QChar*>(u.data()), static_cast<qsizetype>(u.size()));
}

std::string fromQString(const QString& text, bool* lossless, std::string_view substitute) {
  return utf16ToSjis(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()),
                                         static_cast<std::size_t>(text.size())),
                     lossless, substitute);
}

}  // namespace platform
