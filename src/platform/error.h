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

// A file that could not be read or written. what() is the message of the error box, in
// Shift_JIS: the file as it was named, what failed and the system's reason. path() and
// osText() are the same file and reason in the OS encoding (UTF-8), for a command line.
class FileError : public Error {
 public:
  const std::string& path() const { return path_; }
  int errorCode() const { return errorCode_; }
  const std::string& osText() const { return osText_; }

 protected:
  // `failed` is what went wrong with the file, in Shift_JIS, as the message puts it.
  FileError(const std::string& osPath, int errorCode, const std::string& failed);

 private:
  FileError(const std::string& osPath, int errorCode, const std::string& failed,
            std::string osText);
  std::string path_;
  int errorCode_;
  std::string osText_;
};

class ReadError : public FileError {
 public:
  ReadError(const std::string& osPath, int errorCode);
};

class WriteError : public FileError {
 public:
  WriteError(const std::string& osPath, int errorCode);
};

// The operating system's text for errno value `err`, in the OS encoding (UTF-8).
std::string osErrorText(int err);

}  // namespace platform
