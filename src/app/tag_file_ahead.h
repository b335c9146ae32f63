#pragma once
// The tag file read and parsed on a thread of its own while the application starts, so
// that start-up takes the set instead of parsing the file again, when the file is still
// the one that start-up reads, byte for byte.
#include <future>
#include <memory>
#include <optional>
#include <string>

#include "tags/tag_set.h"

namespace app {

// A tag file as read: which one, its bytes, whether it is a tag file, and the set it was
// read into (left empty when it is not one).
struct TagFileRead {
  std::string folder;    // the program folder (Shift_JIS, trailing separator)
  std::string fileName;  // the tag file's bare name
  std::string bytes;
  bool valid = false;
  std::unique_ptr<tags::TTagSet> set;
};

// Reads the tag file that the settings at `registryPath` name, in the program folder
// `osFolder` (OS path, trailing separator), as start-up would, touching nothing.
// Nullopt for whatever fails: start-up then reads and reports as it always does. Safe
// on any thread; waits for the Shift_JIS tables.
std::optional<TagFileRead> readTagFileAhead(const std::string& osFolder,
                                            const std::string& registryPath);

// The read ahead, for start-up to take once.
class TagFileAhead {
 public:
  TagFileAhead() = default;  // nothing read ahead
  explicit TagFileAhead(std::future<std::optional<TagFileRead>> read) : read_(std::move(read)) {}

  // Starts reading this process's tag file, from its program folder and settings.
  static TagFileAhead start();

  // The read when it is of the file `fileName` in `folder` (Shift_JIS, as start-up holds
  // them) and that file still holds the bytes that were read; otherwise nullopt, as for
  // every call after the first. Waits for the read to end. Never throws: a file that
  // cannot be read again is left to start-up's own reading.
  std::optional<TagFileRead> take(const std::string& folder, const std::string& fileName);

 private:
  std::future<std::optional<TagFileRead>> read_;
};

}  // namespace app
