#pragma once
// Hints (tool tips) for the whole application: on with a delay before a hint appears and
// a time for which it stays, or off everywhere.
namespace app {

// pause and hide in milliseconds; when either is 0, hints are switched off.
void setApplicationHints(int pause, int hide);
// The hint handling in place with Qt's own timing. Done before the widgets are made, it
// spares styling them all again when setApplicationHints installs the style that times
// hints.
void installApplicationHints();

struct ApplicationHintState {
  bool on;
  int pause, hide;
};
ApplicationHintState applicationHints();

}  // namespace app
