#pragma once
// What the document commands need of an editor's undo buffer and editing set-up. The
// editor's own undo buffer takes these over as it provides them (the calls below go to
// its members of these names when it has them); until then an editor has nothing to
// undo, and a long insertion suspends the display by the same rule.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/settings.h"
#include "editor/qt/html_redit.h"

namespace app::undo {

// 0 nothing to undo or redo, 1 redo only, 2 both, 3 undo only.
template <class E = editor::THtmlREdit>
int State(E& e) {
  if constexpr (requires { e.UndoState(); }) return static_cast<int>(e.UndoState());
  else return 0;
}

// Empties the buffer: its records would refer to a text that is being replaced.
template <class E = editor::THtmlREdit>
void Clear(E& e) {
  if constexpr (requires { e.ClearUndo(); }) e.ClearUndo();
}

template <class E = editor::THtmlREdit>
void RecordInsertion(E& e, std::size_t position, std::string_view text) {
  if constexpr (requires { e.RecordInsertion(position, text); }) e.RecordInsertion(position, text);
}

// Suspends the display for a change of `length` bytes when the editor needs it: while
// colouring, for every change when OnceUpdate is on and else above 200 bytes. True
// when EndBulkEdit must follow.
template <class E = editor::THtmlREdit>
bool BeginBulkEdit(E& e, std::size_t length, const Settings& s) {
  if constexpr (requires { e.BeginBulkEdit(length); }) {
    return e.BeginBulkEdit(length);
  } else {
    if (!e.Coloring || !(s.OnceUpdate || length > 200)) return false;
    e.beginUpdate();
    return true;
  }
}

template <class E = editor::THtmlREdit>
void EndBulkEdit(E& e) {
  if constexpr (requires { e.EndBulkEdit(); }) e.EndBulkEdit();
  else e.endUpdate();
}

// Replaces the selection: coloured piece by piece when OnceUpdate is on, else plain.
template <class E = editor::THtmlREdit>
void InsertText(E& e, std::string_view text, const Settings& s) {
  if constexpr (requires { e.InsertText(text); }) {
    e.InsertText(text);
  } else {
    if (s.OnceUpdate) e.InsertColoredText(text);
    else e.replaceSelection(text);
  }
}

// The undo buffer's size, OnceUpdate and the input method's colours of a new editor.
template <class E = editor::THtmlREdit>
void SetUp(E& e, const Settings& s) {
  if constexpr (requires { e.SetUndoBufferSize(s.UBufSize); }) e.SetUndoBufferSize(s.UBufSize);
  if constexpr (requires { e.OnceUpdate = s.OnceUpdate; }) e.OnceUpdate = s.OnceUpdate;
  if constexpr (requires { e.SetImeColors(s.ImeTextColor, s.ImeBgColor); }) {
    e.SetImeColors(s.ImeTextColor, s.ImeBgColor);
  } else {
    platform::CompositionColors ime = e.compositionColors();
    ime[1] = {s.ImeTextColor, s.ImeBgColor, 0};  // the clause being converted
    e.setCompositionColors(ime);
  }
}

}  // namespace app::undo
