/*
 * Fills in what a program folder lacks and leaves alone what is already there. Two functions make
 * a single empty file or folder; fillProgramFolder copies the shipped names, passing each entry
 * through copyIfMissing. A failed creation or copy is thrown as platform::Error.
 */
#include "app/startup.h"

#include <filesystem>
#include <system_error>

#include "platform/atomic_file.h"
#include "platform/error.h"
#include "platform/paths.h"
#include "platform/sjis_codec.h"
#include "tags/bare_name.h"

namespace app {

void createMissingFile(const std::string& folder, const std::string& name) {
  // Checked before the path is built, so that a refused name never reaches the disk.
  tags::RequireBareName(name);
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

namespace {
namespace fs = std::filesystem;

// Looks at a link itself, not its target, so a dangling link counts as there. So does a path whose
// state cannot be read.
bool isThere(const fs::path& path) {
  std::error_code ec;
  return fs::symlink_status(path, ec).type() != fs::file_type::not_found;
}

void copyIfMissing(const fs::path& from, const fs::path& to) {
  if (isThere(to)) return;
  std::error_code ec;
  if (fs::is_directory(from, ec)) {
    // Makes the folder alone; its contents come from the walk in fillProgramFolder.
    fs::create_directory(to, ec);
  } else {
    fs::copy_file(from, to, fs::copy_options::none, ec);
    // Made by someone else meanwhile: theirs stays, as it would have.
    if (ec == std::errc::file_exists) ec.clear();
  }
  if (ec) {
    std::string name;
    platform::fromOsPath(to.string(), name);
    throw platform::Error(name + platform::sj(" を作成できません: ") +
                          platform::utf8ToSjis(platform::osErrorText(ec.value())));
  }
}
}  // namespace

void fillProgramFolder(const std::string& folder, const std::string& shipped) {
  const fs::path to = platform::toOsPath(folder), from = platform::toOsPath(shipped);
  platform::makeFolders(to.string());
  std::error_code ec;
  // Comes after makeFolders because the comparison needs the folder to exist.
  if (fs::equivalent(to, from, ec)) return;
  for (const char* name : kShippedProgramFiles) {
    const fs::path source = from / name;
    if (!isThere(source)) continue;
    copyIfMissing(source, to / name);
    // A file standing where a shipped folder belongs stays, and the walk is skipped.
    if (!fs::is_directory(source, ec) || !fs::is_directory(to / name, ec)) continue;
    // The walk gives a folder before its contents, so a missing subfolder is made before its files
    // are copied. An entry a/b.gif below the source goes to a/b.gif below the target.
    for (auto it = fs::recursive_directory_iterator(source, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
      copyIfMissing(it->path(), to / name / it->path().lexically_relative(source));
  }
}

}  // namespace app
