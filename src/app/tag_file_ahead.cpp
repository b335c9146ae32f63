/*
 * Reads and parses the tag file on a worker thread, so that start-up can collect a finished set.
 * start() launches readTagFileAhead(), and the future it keeps is the one link between the two
 * threads. take() accepts the result after comparing folder, name and bytes. Failures end as
 * nullopt or an empty object, not as exceptions.
 */
#include "app/tag_file_ahead.h"

#include "app/settings.h"
#include "platform/paths.h"
#include "platform/registry.h"
#include "platform/sjis_codec.h"
#include "tags/tag_file.h"

namespace app {

std::optional<TagFileRead> readTagFileAhead(const std::string& osFolder,
                                            const std::string& registryPath) {
  try {
    platform::prepareSjisTables();
    TagFileRead read;
    if (!platform::fromOsPath(osFolder, read.folder)) return std::nullopt;
    read.fileName = storedTagFile(read.folder, registryPath);
    read.bytes = tags::TagFileBytes(read.folder, read.fileName);
    read.set = std::make_unique<tags::TTagSet>();
    read.valid = tags::ParseTagFile(read.bytes, *read.set);
    return read;
  } catch (...) {
    return std::nullopt;
  }
}

TagFileAhead TagFileAhead::start() {
  // The environment is read here, before the application's start-up may set variables.
  try {
    return TagFileAhead(std::async(std::launch::async, readTagFileAhead,
                                   platform::programFolderChoice().folder,
                                   platform::RegistryKey::defaultPath()));
  } catch (...) {
    // std::async throws when no thread can be started; an object without a future makes take()
    // answer nullopt.
    return TagFileAhead();
  }
}

std::optional<TagFileRead> TagFileAhead::take(const std::string& folder,
                                              const std::string& fileName) {
  if (!read_.valid()) return std::nullopt;
  try {
    // get() empties the future, so the next call stops at the valid() test above.
    std::optional<TagFileRead> read = read_.get();
    // Reading the bytes again costs little beside parsing them, and no time stamp is as sure.
    if (read && read->folder == folder && read->fileName == fileName &&
        tags::TagFileBytes(folder, fileName) == read->bytes)
      return read;
  } catch (...) {
  }
  return std::nullopt;
}

}  // namespace app
