// THtmlREdit's editing: its undo records and the keyboard, input-method and clipboard
// handling that fills them. The rule throughout: a record is pushed only for a change
// the control is certain to make, and every change the control makes is recorded. The
// control's own edits from keys and cut are recorded as the text reports them; the
// paste, the compositions and the other commands record what they insert as a whole.
#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QKeyEvent>

#include <algorithm>

#include "editor/qt/html_redit.h"
#include "platform/sjis_codec.h"

namespace editor {
namespace {

namespace vk = platform::vk;

TUndoRecord makeRecord(std::uint8_t kind, std::size_t position, std::string text) {
  return {kind, static_cast<std::int32_t>(position), static_cast<std::int32_t>(text.size()),
          std::move(text)};
}

// Undo and redo act on the editor through its own operations. A record's position can
// fall inside a character of the present text when stray bytes of a file have paired
// up with an edit next to them (a lone lead byte and a typed trail, CR and LF met);
// the control's selection snaps to characters, so such a change replaces the whole
// characters around it by exactly the bytes the record wants.
class EditorTarget final : public UndoTarget {
 public:
  explicit EditorTarget(THtmlREdit& e) : e_(e) {}
  void SelectRange(std::size_t position, std::size_t length) override {
    at_ = std::min(position, e_.textLength());
    length_ = std::min(length, e_.textLength() - at_);
    e_.select(at_, length_);
  }
  void PlaceCaret(std::size_t position) override {
    at_ = std::min(position, e_.textLength());
    length_ = 0;
    e_.setSelStart(at_);
  }
  void InsertText(std::string_view text) override {
    const richedit::RichTextModel& m = e_.model();
    const std::size_t end = at_ + length_;
    const std::size_t from = m.snap(at_);
    const std::size_t to = m.snap(end) == end ? end : m.nextChar(m.snap(end));
    if (from == at_ && to == end) {
      e_.InsertText(text);
    } else {
      std::string whole = m.text(from, at_ - from);
      whole.append(text);
      whole.append(m.text(end, to - end));
      e_.select(from, to - from);
      e_.InsertText(whole);
      e_.setSelStart(at_ + text.size());
    }
    at_ += text.size();
    length_ = 0;
  }
  void DeleteSelection() override { InsertText({}); }
  bool BeginBulkEdit(std::size_t length) override { return e_.BeginBulkEdit(length); }
  void EndBulkEdit() override { e_.EndBulkEdit(); }
  void Beep() override { richedit::RichEdit::beep(); }

 private:
  THtmlREdit& e_;
  // The bytes the next change replaces, as the record gives them.
  std::size_t at_ = 0;
  std::size_t length_ = 0;
};

}  // namespace

// ---- Recording

template <class Op>
void THtmlREdit::recordChange(Op op) {
  recordNextChange_ = true;
  op();
  recordNextChange_ = false;
}

// A change taken away records what went, one put in (over a selection or not) what came.
void THtmlREdit::textReplaced(const richedit::TextChange& c) {
  if (!recordNextChange_) return;
  recordNextChange_ = false;
  if (c.removed > 0) PushUndoRecord(makeRecord(c.inserted > 0 ? ukReplaced : ukDeleted, c.pos, std::string(c.removedText)));
  if (c.inserted > 0) PushUndoRecord(makeRecord(ukInserted, c.pos, model().text(c.pos, c.inserted)));
}

void THtmlREdit::PushUndoRecord(const TUndoRecord& record) { FUndoBuffer.PushUndoRecord(record); }

void THtmlREdit::RecordSelection(std::uint8_t kind) {
  finishComposition(false);
  PushUndoRecord(makeRecord(kind, selStart(), selText()));
}

void THtmlREdit::TakeSelection() {
  finishComposition(false);
  if (selLength() > 0) RecordSelection(ukReplaced);
}

void THtmlREdit::RecordInsertion(std::size_t position, std::string_view text) {
  PushUndoRecord(makeRecord(ukInserted, position, std::string(text)));
}

void THtmlREdit::InsertText(std::string_view text) {
  finishComposition(false);
  if (OnceUpdate) InsertColoredText(text);
  else replaceSelection(text);
}

bool THtmlREdit::BeginBulkEdit(std::size_t length) {
  if (!WantsBulkEdit(Coloring, OnceUpdate, length)) return false;
  beginUpdate();
  return true;
}

void THtmlREdit::EndBulkEdit() { endUpdate(); }

THtmlREdit::BulkEdit::BulkEdit(THtmlREdit& editor, std::size_t length, bool always)
    : editor_(editor), suspended_(always) {
  if (always) editor.beginUpdate();
  else suspended_ = editor.BeginBulkEdit(length);
}

THtmlREdit::BulkEdit::~BulkEdit() {
  if (suspended_) editor_.EndBulkEdit();
}

void THtmlREdit::ReplaceRecorded(std::string_view text, std::size_t caret, bool coloured) {
  const std::size_t p = selStart();
  TakeSelection();
  if (coloured) InsertColoredText(text);
  else InsertText(text);
  RecordInsertion(p, text);
  setSelStart(p + caret);
}

bool THtmlREdit::fits(std::size_t bytes) const {
  return textLength() - selLength() + bytes <= maxLength();
}

// ---- Undo

void THtmlREdit::Undo() {
  finishComposition(false);
  EditorTarget target(*this);
  FUndoBuffer.Undo(target);
}

void THtmlREdit::Redo() {
  finishComposition(false);
  EditorTarget target(*this);
  FUndoBuffer.Redo(target);
}

void THtmlREdit::SetUndoBufferSize(std::int32_t kilobytes) { FUndoBuffer.SetUndoBufferSize(kilobytes); }

void THtmlREdit::SetImeColors(ColorValue text, ColorValue background) {
  richedit::CompositionColors colors = compositionColors();
  colors[1] = {text, background, 0};
  setCompositionColors(colors);
}

// ---- Clipboard

void THtmlREdit::CutToClipboard() {
  finishComposition(false);
  recordChange([this] { richedit::RichEdit::CutToClipboard(); });
}

void THtmlREdit::PasteFromClipboard() {
  if (isReadOnly()) return;
  std::string text;
  if (!clipboardText(&text)) return;
  finishComposition(false);
  // What lies beyond the maximum length would be refused: record only what goes in.
  std::size_t kept = textLength() - selLength();
  std::size_t room = maxLength() > kept ? maxLength() - kept : 0;
  if (text.size() > room) {
    text.resize(platform::fittingPrefix(text, room));
    emit maxLengthReached();
    if (text.empty() && selLength() == 0) return;
  }
  if (selLength() > 0) RecordSelection(ukReplaced);
  PushUndoRecord(makeRecord(ukInserted, selStart(), text));
  BulkEdit bulk(*this, text.size());
  InsertText(text);
}

// ---- Keyboard. FLastKey classifies each key as it goes down (lastKeyOf); the change
// that Backspace, Delete or a typed character then makes is recorded as it happens.

void THtmlREdit::keyPressEvent(QKeyEvent* event) {
  finishComposition(true);  // a key the input method let through ends its composition
  keyDownSeen_ = false;
  ownChange_ = true;
  richedit::RichEdit::keyPressEvent(event);
  ownChange_ = false;
}

void THtmlREdit::doKeyDown(int& key, platform::ShiftState shift) {
  keyDownSeen_ = true;
  if (key == vk::Insert) {  // never overwrite mode; its clipboard combinations do nothing
    key = 0;
    return;
  }
  richedit::RichEdit::doKeyDown(key, shift);
  FLastKey = lastKeyOf(key, shift);
}

TLastKey THtmlREdit::lastKeyOf(int key, platform::ShiftState shift) const {
  if (key != vk::Back && key != vk::Delete) return TLastKey::Other;
  if (isReadOnly() || selLength() > 0) return TLastKey::OtherDelete;
  const std::size_t caret = caretPosition();
  // Alt+Backspace is the control's undo key, Shift+Delete its cut key.
  if (key == vk::Back)
    return !(shift & platform::kAlt) && caret > 0 ? TLastKey::BackspaceRecorded : TLastKey::OtherDelete;
  if ((shift & platform::kShift) && !(shift & platform::kCtrl)) return TLastKey::OtherDelete;
  return caret < textLength() ? TLastKey::DeleteRecorded : TLastKey::OtherDelete;
}

void THtmlREdit::deleteBackward() {
  recordChange([this] { richedit::RichEdit::deleteBackward(); });
}

void THtmlREdit::deleteForward() {
  recordChange([this] { richedit::RichEdit::deleteForward(); });
}

void THtmlREdit::doKeyPress(char& key) {
  richedit::RichEdit::doKeyPress(key);
  if (!keyDownSeen_) FLastKey = TLastKey::Other;  // a key without a virtual-key code is any other key
}

void THtmlREdit::typeCharacter(char ch) {
  if (!insertsCharacter(ch) || isReadOnly()) {  // Backspace records itself; the rest insert nothing
    richedit::RichEdit::typeCharacter(ch);
    return;
  }
  if (FLastKey != TLastKey::Other) return;  // not to be recorded, so not to be inserted either
  if (!fits(ch == 13 ? 2 : 1)) {
    emit maxLengthReached();
    return;
  }
  recordChange([&] { richedit::RichEdit::typeCharacter(ch); });
}

// ---- Input method

void THtmlREdit::inputMethodEvent(QInputMethodEvent* event) {
  ownChange_ = true;
  richedit::RichEdit::inputMethodEvent(event);
  ownChange_ = false;
  if (composing()) committed_ = caretPosition() - static_cast<std::size_t>(FCompositionStart);
}

void THtmlREdit::doCompositionStart() {
  committed_ = 0;
  FPending = TUndoRecord{};
  if (selLength() > 0) FPending = makeRecord(ukDeleted, selStart(), selText());
  FCompositionStart = static_cast<std::int32_t>(selStart());
  richedit::RichEdit::doCompositionStart();
}

void THtmlREdit::doCompositionEnd() {
  if (FPending.Length > 0) PushUndoRecord(FPending);
  FPending = TUndoRecord{};
  // Ended by its own event the composition's text ends at the caret; ended from outside,
  // the caret may have moved, and what it had put in is what it counted.
  const auto start = static_cast<std::size_t>(FCompositionStart);
  const std::size_t caret = caretPosition();
  std::size_t n = ownChange_ ? (caret > start ? caret - start : 0) : committed_;
  n = std::min(n, textLength() - std::min(start, textLength()));
  if (n > 0) PushUndoRecord(makeRecord(ukInserted, start, model().text(start, n)));
  committed_ = 0;
  richedit::RichEdit::doCompositionEnd();
}

void THtmlREdit::doChange() {
  if (composing() && !ownChange_) finishComposition(false);
  richedit::RichEdit::doChange();
}

void THtmlREdit::doSelectionChange() {
  if (composing() && !ownChange_) finishComposition(false);
  richedit::RichEdit::doSelectionChange();
}

void THtmlREdit::finishComposition(bool handOver) {
  if (!composing()) return;
  if (handOver) QGuiApplication::inputMethod()->commit();
  if (composing()) {
    QInputMethodEvent end;  // no preedit, no commit: the composition ends as it stands
    richedit::RichEdit::inputMethodEvent(&end);
    if (hasFocus()) QGuiApplication::inputMethod()->reset();  // let it forget the rest too
  }
}

void THtmlREdit::mousePressEvent(QMouseEvent* event) {
  finishComposition(true);
  richedit::RichEdit::mousePressEvent(event);
}

void THtmlREdit::mouseDoubleClickEvent(QMouseEvent* event) {
  finishComposition(true);
  richedit::RichEdit::mouseDoubleClickEvent(event);
}

void THtmlREdit::focusOutEvent(QFocusEvent* event) {
  // The input method follows the focus; what it had not committed is gone.
  finishComposition(false);
  richedit::RichEdit::focusOutEvent(event);
}

}  // namespace editor
