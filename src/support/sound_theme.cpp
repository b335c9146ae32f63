/*
 * Turns a message kind into a player's command line. namesFor lists the sound names to try, and
 * messageSoundCommand looks for their files in the data folders and then picks a player. It asks
 * about files and programs only through the SoundEnvironment it is given, which
 * currentSoundEnvironment fills from the real system.
 */
#include "support/sound_theme.h"

#include <sys/stat.h>

#include <cstdlib>

#include "support/start_program.h"

namespace support {
namespace {

// Names of the freedesktop sound naming scheme, best first; themes lack some of them.
const std::vector<std::string>& namesFor(int kind) {
  static const std::vector<std::string> kNames[] = {
      {"dialog-warning", "bell"},
      {"dialog-error", "dialog-warning", "bell"},
      {"dialog-information", "message", "bell"},
      {"dialog-question", "window-question", "dialog-information", "bell"},
  };
  // A kind outside 0 to 3 gets the warning's names.
  return kNames[kind >= 0 && kind <= 3 ? kind : 0];
}

std::vector<std::string> split(const std::string& s) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (start <= s.size()) {
    std::size_t colon = s.find(':', start);
    if (colon == std::string::npos) colon = s.size();
    // Empty parts are dropped: "/a::/b" gives "/a" and "/b".
    if (colon > start) out.push_back(s.substr(start, colon - start));
    start = colon + 1;
  }
  return out;
}

}  // namespace

SoundEnvironment currentSoundEnvironment() {
  SoundEnvironment env;
  env.hasProgram = [](const std::string& name) { return resolveExecutable(name).has_value(); };
  env.isFile = [](const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
  };
  // The user's own folder goes in first, so its sounds win over the system's.
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  if (dataHome && *dataHome)
    env.dataDirs.push_back(dataHome);
  else if (home && *home)
    env.dataDirs.push_back(std::string(home) + "/.local/share");
  const char* dirs = std::getenv("XDG_DATA_DIRS");
  for (auto& d : split(dirs && *dirs ? dirs : "/usr/local/share:/usr/share")) env.dataDirs.push_back(d);
  return env;
}

std::vector<std::string> messageSoundCommand(int kind, const SoundEnvironment& env) {
  std::string name, file;
  // A better name outranks an earlier folder: "dialog-error" in the last folder beats
  // "dialog-warning" in the first.
  for (const auto& n : namesFor(kind)) {
    for (const auto& dir : env.dataDirs)
      for (const char* ext : {".oga", ".ogg", ".wav"})
        if (file.empty() && env.isFile(dir + "/sounds/freedesktop/stereo/" + n + ext))
          file = dir + "/sounds/freedesktop/stereo/" + n + ext;
    if (!file.empty()) {
      name = n;
      break;
    }
  }
  // The desktop's own player knows the theme the user chose; the freedesktop theme,
  // which every theme falls back to, tells which name exists.
  if (env.hasProgram("canberra-gtk-play"))
    return {"canberra-gtk-play", "--id=" + (name.empty() ? namesFor(kind).front() : name),
            "--description=Quillmark"};
  if (file.empty()) return {};
  for (const char* player : {"pw-play", "paplay"})
    if (env.hasProgram(player)) return {player, file};
  return {};
}

}  // namespace support
