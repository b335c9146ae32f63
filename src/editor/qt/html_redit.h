#pragma once
// THtmlREdit: the editor control of one document, our rich edit control extended with
// the HTML colouring. The whole text goes in at once, coloured as its RTF document would
// load; inserted text is coloured chunk by chunk through the colour of the insertion point.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/utf8_document.h"
#include "editor/html_coloring.h"
#include "editor/undo_buffer.h"
#include "richedit/qt/rich_edit.h"

namespace editor {

// FLastKey: the class of the last key pressed. Only Other lets the next character be
// recorded, and so inserted.
enum class TLastKey : std::uint8_t {
  BackspaceRecorded = 0,  // a Backspace that recorded one character
  DeleteRecorded = 1,     // a Delete that recorded one character
  OtherDelete = 2,        // any other Backspace or Delete
  Other = 3,              // any other key
};

// The colouring inputs (TagColor … FontStyle) are the editor's own fields, inherited.
// Coloring is changed through SetColoring, which also switches the control between rich
// and plain text; the others take effect at the next colouring.
class THtmlREdit : public richedit::RichEdit,
                   public ColoringFields,
                   private richedit::TextListener {
  Q_OBJECT

 public:
  explicit THtmlREdit(QWidget* parent = nullptr);

  // The document this editor holds: the full path of its file (for an untitled document
  // a name in the program folder), and the KanjiCode the file was last read in (0 while
  // nothing has been read), with the form of a UTF-8 file to write it back as it was.
  std::string FileName;
  std::uint8_t FileCode = 0;
  platform::Utf8Form FileUtf8Form;

 private:
  // Undo records with their cursor; FUndoBufferSize and FUndoEnd live in the buffer.
  UndoBuffer FUndoBuffer;
  std::int32_t FCompositionStart = 0;  // caret when the input-method composition began
  TLastKey FLastKey = TLastKey::Other;
  TUndoRecord FPending;  // what a composition replaces, pushed when it ends

 public:
  bool OnceUpdate = false;  // colour every inserted text

  // Replaces the whole text, coloured while Coloring is on. The caret goes to the start;
  // the modified flag is left alone.
  void SetColoredText(std::string_view text);
  // Replaces the selection by text, coloured chunk by chunk while Coloring is on; the
  // caret ends after it.
  void InsertColoredText(std::string_view text);
  void SetColoring(bool on);

  const ColoringFields& coloringFields() const { return *this; }

  // ---- Text changes with undo. Every change to the text is recorded here; the
  // control keeps no undo of its own. Other commands change text as a recorded
  // replacement (ReplaceRecorded): note selStart() p, TakeSelection(), InsertText(t),
  // RecordInsertion(p, t).
  // The recorded replacement: the selection (recorded first when there is one) becomes
  // text, recorded as inserted at the selection's start, and the caret goes `caret`
  // bytes after that start. `coloured` inserts through InsertColoredText whatever
  // OnceUpdate says. The caller has checked that the text fits.
  void ReplaceRecorded(std::string_view text, std::size_t caret, bool coloured = false);
  // Whether the selection can be replaced by bytes within the maximum length.
  bool fits(std::size_t bytes) const;
  // Replaces the selection by text, coloured when OnceUpdate is on. Records nothing.
  void InsertText(std::string_view text);
  void RecordSelection(std::uint8_t kind);  // the selected text at the selection start
  void TakeSelection();                     // records a selection about to be replaced
  void RecordInsertion(std::size_t position, std::string_view text);
  void PushUndoRecord(const TUndoRecord& record);
  // Suspends redrawing for a change of length bytes when colouring is on and either
  // OnceUpdate is on or length exceeds 200; EndBulkEdit only when this returned true.
  bool BeginBulkEdit(std::size_t length);
  void EndBulkEdit();
  // BeginBulkEdit for the guard's life (or beginUpdate when `always`), ended however
  // the change ends.
  class BulkEdit {
   public:
    BulkEdit(THtmlREdit& editor, std::size_t length, bool always = false);
    ~BulkEdit();
    BulkEdit(const BulkEdit&) = delete;
    BulkEdit& operator=(const BulkEdit&) = delete;

   private:
    THtmlREdit& editor_;
    bool suspended_;
  };

  // The control's own clipboard and undo keys come here too; CopyToClipboard, which
  // changes nothing, is the control's.
  void CutToClipboard() override;
  void PasteFromClipboard() override;
  // Backspace and Delete: each records what it deletes (FLastKey classifies the key
  // when it goes down, see lastKeyOf).
  void deleteBackward() override;
  void deleteForward() override;
  void Undo() override;  // beeps when there is nothing to undo
  void Redo() override;  // beeps when there is nothing to redo
  TUndoState UndoState() const { return FUndoBuffer.UndoState(); }
  // Forgets every record, for a caller that replaces the text by a different one. A
  // composition still open ends first, so that nothing of the old text is recorded later.
  void ClearUndo() {
    finishComposition(false);
    FUndoBuffer.Clear();
  }

  void SetUndoBufferSize(std::int32_t kilobytes);  // at most 1024
  // The colours of the clause being converted by the input method.
  void SetImeColors(ColorValue text, ColorValue background);

  const UndoBuffer& undoBuffer() const { return FUndoBuffer; }
  TLastKey lastKey() const { return FLastKey; }

  // The notifications the main window binds: textChanged (enables saving and undo),
  // selectionChanged (refreshes the inspector), keyDown and mouseDown.

 protected:
  void doKeyDown(int& key, platform::ShiftState shift) override;
  void doKeyPress(char& key) override;
  void doCompositionStart() override;
  void doCompositionEnd() override;
  void doChange() override;
  void doSelectionChange() override;
  void typeCharacter(char ch) override;
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  // FLastKey for a key going down: Backspace and Delete by whether they will delete one
  // character, every other key Other.
  TLastKey lastKeyOf(int key, platform::ShiftState shift) const;
  // Records the one change that op makes, as the text reports it (textReplaced).
  template <class Op>
  void recordChange(Op op);
  void textReplaced(const richedit::TextChange& change) override;
  void textReset() override {}
  void stylesChanged(std::size_t, std::size_t) override {}

  // Ends a composition still open, so that what it put into the text is recorded before
  // anything else moves the caret or changes the text. With handOver the input method
  // is first asked to commit its text; otherwise the uncommitted text is dropped.
  void finishComposition(bool handOver);
  bool keyDownSeen_ = false;  // the current key press went through doKeyDown
  bool recordNextChange_ = false;
  // While a key or input-method event is handled, its changes belong to it; any other
  // change during a composition ends the composition.
  bool ownChange_ = false;
  std::size_t committed_ = 0;  // bytes the open composition has put in at its start
};

}  // namespace editor
