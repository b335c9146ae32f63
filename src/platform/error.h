#pragma once
// The error that ends a command and is shown by the application's standard error box.
// The message is Shift_JIS, like all the program's text.
#include <stdexcept>
#include <string>

namespace platform {

class Error : public std::runtime_error {
 public:
  explicit Error(const std::string& sjisMessage) : std::runtime_error(sjisMessage) {}
};

// The operating system's text for errno value `err`, in Shift_JIS.
std::string osErrorText(int err);

}  // namespace platform
