#include "app/startup.h"

#include "platform/atomic_file.h"
#include "platform/error.h"
#include "platform/paths.h"
#include "platform/sjis_codec.h"

namespace app {

void createMissingFile(const std::string& folder, const std::string& name) {
  std::string path = folder + name;
  if (platform::fileExists(path)) return;
  platform::writeFileAtomically(platform::toOsPath(path), "");
}

void createMissingFolder(const std::string& folder, const std::string& name) {
  std::string path = folder + name;
  if (platform::folderExists(path)) return;
  platform::makeFolders(platform::toOsPath(path));
  // makeFolders passes over a file that stands in the folder's place.
  if (!platform::folderExists(path))
    throw platform::Error(path + platform::sj(" を作成できません"));
}

}  // namespace app
