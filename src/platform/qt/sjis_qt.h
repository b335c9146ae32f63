#pragma once
// QString at the boundary: captions, clipboard, file names and display.
#include <QString>

#include <string>
#include <string_view>

namespace platform {

QString toQString(std::string_view sjis);
// Characters without a Shift_JIS form become `substitute`; `lossless` tells whether any did.
std::string fromQString(const QString& text, bool* lossless = nullptr,
                        std::string_view substitute = "?");

// A caption or message of the program's own, written in UTF-8 in the source.
inline QString tr8(const char* utf8) { return QString::fromUtf8(utf8); }

}  // namespace platform
