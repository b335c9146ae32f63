#pragma once
// The state of the whole program, one instance from program start to end: the program
// folder, the in-memory settings, the program-wide lists and the open documents.
#include <QList>

#include <string>

#include "app/settings.h"
#include "editor/qt/html_redit.h"

namespace app {

struct ProgramState {
  std::string programFolder;  // with a trailing separator
  std::string helpFile;
  Settings settings;

  // The seven program-wide lists. DocumentList refers to the editors in tab order and
  // does not own them (each belongs to its tab sheet); the others are in `lists`.
  QList<editor::THtmlREdit*> DocumentList;
  ProgramLists lists;

  // The active document: its index in DocumentList (-1 when none is open) and editor.
  int CurrentIndex = -1;
  editor::THtmlREdit* CurrentEditor = nullptr;
  // Whether the editors' change notification may enable Save and Undo: off while a text
  // is loaded into an editor or the wrapping is switched.
  bool ChangeNotify = false;

  // The inspector's refresh runs its analysis only when asked to (InspectRequest), and
  // writes an edited value back on leaving a row editor only while ExitRewrite is set.
  bool InspectRequest = false;
  bool ExitRewrite = true;
};

}  // namespace app
