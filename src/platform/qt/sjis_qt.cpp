/*
 * Carries text between Shift_JIS bytes and QString, leaving the conversion itself to the codec.
 */
#include "platform/qt/sjis_qt.h"

#include "platform/sjis_codec.h"

namespace platform {

QString toQString(std::string_view sjis) {
  // Starts with one UTF-16 unit per input byte, uninitialized; truncate then cuts the string to
  // the count the codec returns.
  QString out(static_cast<qsizetype>(sjis.size()), Qt::Uninitialized);
  out.truncate(static_cast<qsizetype>(
      sjisToUtf16(sjis, reinterpret_cast<char16_t*>(out.data()))));
  return out;
}

std::string fromQString(const QString& text, bool* lossless, std::string_view substitute) {
  return utf16ToSjis(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()),
                                         static_cast<std::size_t>(text.size())),
                     lossless, substitute);
}

}  // namespace platform
