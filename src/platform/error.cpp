#include "platform/error.h"

#include <cstring>

#include "platform/sjis_codec.h"

namespace platform {

std::string osErrorText(int err) {
  char buf[256];
  // GNU strerror_r may return a static string instead of filling buf.
  const char* text = strerror_r(err, buf, sizeof buf);
  return utf8ToSjis(text);
}

}  // namespace platform
