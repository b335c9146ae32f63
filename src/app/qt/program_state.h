#pragma once
// The state of the whole program, one instance from program start to end: the program
// folder, the in-memory settings, the program-wide lists and the inspector's flags.
#include <string>

#include "app/settings.h"
#include "app/tag_file_ahead.h"
#include "preview/browser.h"

namespace app {

struct ProgramState {
  std::string programFolder;  // with a trailing separator
  std::string helpFile;
  Settings settings;

  // The program-wide lists: tools, history, templates, preview copies.
  ProgramLists lists;
  // The preview copies as they were written, so that none replaces or deletes a file
  // that has become the user's.
  preview::PreviewCopies previewCopies;

  // The inspector's refresh runs its analysis only when asked to (InspectRequest), and
  // writes an edited value back on leaving a row editor only while ExitRewrite is set.
  bool InspectRequest = false;
  bool ExitRewrite = true;

  // The tag file as read while the application started, for start-up's first reading.
  TagFileAhead tagFileAhead;
};

}  // namespace app
