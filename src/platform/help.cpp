#include "platform/help.h"

#include "platform/paths.h"

namespace platform {

namespace {
constexpr const char* kContents = "index.html";
}

std::string helpPagesFolder(const std::string& sjisHelpFile, const std::string& programDir) {
  // Beside the help file first, so that a program folder of one's own can carry its own
  // pages; then the pages that come with the program.
  for (const std::string& folder : {folderPart(sjisHelpFile),
                                   programDir.empty() ? shippedFolder() : programDir}) {
    if (folder.empty()) continue;
    std::string pages = folder + "help/";
    if (fileExists(pages + kContents)) return toOsPath(pages);
  }
  return {};
}

HelpPage helpPageFor(const std::string& sjisHelpFile, int command, long data,
                     const std::string& programDir) {
  std::string folder = helpPagesFolder(sjisHelpFile, programDir);
  if (folder.empty()) return {};
  switch (command) {
    case HelpContext: return {folder + "topics.html", "topic-" + std::to_string(data)};
    case HelpKey: return {folder + "keywords.html", ""};
    default: return {folder + kContents, ""};
  }
}

}  // namespace platform
