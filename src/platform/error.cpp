/*
 * Builds the errors thrown over a file: the message joins path, failure and system reason in
 * Shift_JIS, while path_ and osText_ keep the UTF-8 forms.
 */
#include "platform/error.h"

#include <cstring>
#include <utility>

#include "platform/sjis_codec.h"

namespace platform {

namespace {
// GNU and POSIX strerror_r differ in their result; both overloads make one text.
[[maybe_unused]] const char* errorTextOf(int result, const char* buf) {
  return result == 0 ? buf : "Unknown error";
}
// The GNU form may return a fixed string and leave buf untouched, so its result counts and not
// buf.
[[maybe_unused]] const char* errorTextOf(const char* result, const char*) { return result; }
}  // namespace

std::string osErrorText(int err) {
  char buf[256] = {};
  return errorTextOf(::strerror_r(err, buf, sizeof buf), buf);
}

FileError::FileError(const std::string& osPath, int errorCode, const std::string& failed)
    : FileError(osPath, errorCode, failed, osErrorText(errorCode)) {}

// The base is initialised before the members, so osText is still whole when the message is built
// and is moved only afterwards.
FileError::FileError(const std::string& osPath, int errorCode, const std::string& failed,
                     std::string osText)
    : Error(utf8ToSjis(osPath) + failed + utf8ToSjis(osText)),
      path_(osPath),
      errorCode_(errorCode),
      osText_(std::move(osText)) {}

ReadError::ReadError(const std::string& osPath, int errorCode)
    : FileError(osPath, errorCode, sj(" を読み込めません: ")) {}

WriteError::WriteError(const std::string& osPath, int errorCode)
    : FileError(osPath, errorCode, sj(" に書き込めません: ")) {}

}  // namespace platform
