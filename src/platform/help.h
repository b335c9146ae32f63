#pragma once
// The help "file": the program names a help file and asks for a topic number, its
// contents or its keyword search. Here the help is a set of HTML pages, one anchor per
// topic number, in the folder "help" beside the help file, or beside the executable.
#include <string>

namespace platform {

// The help commands the program uses, by their numbers.
enum HelpCommand : int {
  HelpContext = 1,   // data: the topic number
  HelpFinder = 11,   // the contents
  HelpKey = 257,     // the keyword search
};

// The page to show (OS path) and its anchor ("" for none). Empty page when no page set
// is found.
struct HelpPage {
  std::string file;
  std::string anchor;
};
// `programDir`: the folder whose "help" holds the pages that come with the program
// (Shift_JIS, trailing "/"); by default the folder of the shipped files.
HelpPage helpPageFor(const std::string& sjisHelpFile, int command, long data,
                     const std::string& programDir = {});

// The folder of the page set for a help file (OS path, trailing "/"), "" when none.
std::string helpPagesFolder(const std::string& sjisHelpFile, const std::string& programDir = {});

}  // namespace platform
