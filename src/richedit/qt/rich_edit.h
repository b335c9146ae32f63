#pragma once
// Our own byte-oriented rich edit control. The text lives in a RichTextModel (Shift_JIS
// bytes, a style per byte, line starts); this widget lays out and paints the visible
// lines only, and owns caret, selection, scrolling, input method, keyboard, mouse and
// clipboard. Every position in its interface is a byte offset.
//
// Events reach a subclass through protected virtual hooks (doKeyDown, doKeyPress, ...)
// and everybody else through the signals the default hooks emit; a hook that clears its
// key (sets it to 0) stops the control's own handling of that key.
#include <QAbstractScrollArea>
#include <QColor>
#include <QInputMethodEvent>
#include <QList>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/virtual_keys.h"
#include "richedit/find.h"
#include "richedit/rich_text_model.h"

class QTextLayout;

namespace richedit {

// One entry of the input-method composition colours: the text and background colour of a
// kind of clause (kAutoColor: unchanged) and its effects.
struct CompositionColor {
  ColorRef text = kAutoColor;
  ColorRef background = kAutoColor;
  unsigned effects = 0;  // kCompositionUnderline
};
constexpr unsigned kCompositionUnderline = 1;
// The four kinds: 0 text being typed, 1 the clause being converted, 2 converted clauses,
// 3 a clause selected but not converted.
using CompositionColors = std::array<CompositionColor, 4>;

class RichEdit : public QAbstractScrollArea {
  Q_OBJECT

 public:
  static constexpr std::size_t npos = RichTextModel::npos;

  explicit RichEdit(QWidget* parent = nullptr);
  ~RichEdit() override;

  // ---- The text
  const RichTextModel& model() const { return model_; }
  // The whole text as one view, valid until the text changes. Prefer model().text(pos,
  // len) for pieces: it leaves the gap of the text buffer where the editing goes on.
  std::string_view text() const { return model_.text(); }
  std::size_t textLength() const { return model_.size(); }
  // Replaces everything by plain text in the default style. The caret goes to 0; the
  // modified flag is left as it is. Cut at maxLength().
  void setText(std::string_view sjis);
  // Replaces everything by an RTF document (see rtf_reader.h); as setText otherwise.
  // In plain-text mode the colours and fonts of the document are dropped.
  void loadRtf(std::string_view rtf);

  // ---- Selection. selStart is the smaller end; the caret is at the other end after
  // keyboard or mouse selection. Positions are snapped onto character boundaries.
  std::size_t selStart() const;
  std::size_t selLength() const;
  std::string selText() const;
  void setSelStart(std::size_t pos);        // collapses the selection there
  // An end inside a character takes the whole character.
  void setSelLength(std::size_t length);    // from selStart
  void select(std::size_t start, std::size_t length);  // caret at the end
  void selectAll();
  std::size_t caretPosition() const { return caret_; }
  std::size_t anchorPosition() const { return anchor_; }
  // anchor and caret separately (Shift+click style); the view scrolls to the caret.
  void setSelection(std::size_t anchor, std::size_t caret);

  // ---- Editing
  // Replaces the selection by sjis in the style of the insertion point; the caret ends
  // after it. Line breaks are kept as given. Returns the bytes inserted (fewer when the
  // maximum length is reached, in which case maxLengthReached() is emitted).
  std::size_t replaceSelection(std::string_view sjis);
  void clearSelection();  // deletes the selected text
  // The colour of the selection: sets it on the selected bytes and makes it the colour
  // of the insertion point until the caret moves. Ignored in plain-text mode.
  void setSelColor(ColorRef color);
  ColorRef selColor() const;           // of the insertion point
  TextStyle insertionStyle() const;    // style the next inserted text gets

  // ---- Modes and properties
  bool plainText() const { return plainText_; }
  // Plain-text mode: every byte in the default style (the widget's font and text colour).
  void setPlainText(bool on);
  bool wordWrap() const { return wordWrap_; }
  void setWordWrap(bool on);
  // Whether the selection is hidden while the control has no focus (default true).
  bool hideSelection() const { return hideSelection_; }
  void setHideSelection(bool on);
  bool isReadOnly() const { return readOnly_; }
  void setReadOnly(bool on) { readOnly_ = on; }
  std::size_t maxLength() const { return model_.maxLength(); }
  void setMaxLength(std::size_t n) { model_.setMaxLength(n); }
  bool modified() const { return modified_; }
  void setModified(bool on) { modified_ = on; }

  // Redraw suspension, nestable: while suspended nothing is painted and the scroll bars
  // stay; events are still raised. The last endUpdate repaints.
  void beginUpdate();
  void endUpdate();
  bool updatesSuspended() const { return updateDepth_ > 0; }

  // ---- Lines: logical lines separated by line breaks, independent of wrapping.
  std::size_t lineCount() const { return model_.lineCount(); }
  std::size_t lineIndex(std::size_t line) const;  // first byte; npos past the last line
  std::size_t lineFromChar(std::size_t pos) const { return model_.lineOfOffset(pos); }
  std::size_t lineLength(std::size_t line) const;  // without the break
  std::size_t firstVisibleLine() const;

  // First match in [from, to) (to = npos: the end of the text); npos when none.
  std::size_t find(std::string_view what, std::size_t from, std::size_t to = npos,
                   FindOptions options = {}) const;

  // ---- Input method
  CompositionColors compositionColors() const { return compositionColors_; }
  void setCompositionColors(const CompositionColors& colors);
  bool composing() const { return composing_; }

  // ---- Clipboard and the control's undo keys, by the names the editor's rules give
  // them. The control's keys (Ctrl+X/C/V/Z/Y, Shift+Del, Ctrl+Ins, Shift+Ins) call
  // these, so a subclass that overrides them sees every change made from the keyboard.
  virtual void CutToClipboard();
  virtual void CopyToClipboard();
  virtual void PasteFromClipboard();
  virtual void Undo();  // the control keeps no undo of its own: nothing by default
  virtual void Redo();
  // Text of the clipboard in Shift_JIS (line breaks as CR LF; a character without a
  // Shift_JIS form becomes one substitute, with a beep). False when it holds no text.
  static bool clipboardText(std::string* sjis);
  static void setClipboardText(std::string_view sjis);
  // Text from the user (clipboard, input method) in Shift_JIS: each character without a
  // Shift_JIS form becomes kSubstitute and the control beeps once.
  static std::string fromUserText(const QString& text);
  static constexpr std::string_view kSubstitute = "\x81\xac";  // the geta mark
  // The beep of refused input; tests replace it. Returns the previous hook.
  using BeepHook = void (*)();
  static BeepHook setBeepHook(BeepHook hook);
  static void beep();

  // ---- Geometry (viewport coordinates)
  QRect caretRect() const;
  QPoint pointOfPosition(std::size_t pos) const;
  std::size_t positionAt(QPoint viewportPoint) const;
  void ensureCaretVisible();
  // Scrolls so that the line holding pos is the top line.
  void scrollToLine(std::size_t line);

  // Character offsets (UTF-16) of the whole text, for assistive technology.
  std::size_t utf16Offset(std::size_t pos) const;
  std::size_t byteOffset(std::size_t utf16) const;
  static platform::ShiftState shiftStateOf(Qt::KeyboardModifiers modifiers);

  // Exact layout of every line, without waiting for idle time (tests, printing).
  void finishLayout();
  bool layoutPending() const;

  // ---- QWidget
  QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
  QSize sizeHint() const override;

 signals:
  void textChanged();
  void selectionChanged();
  // key: the Windows virtual-key code, 0 to stop the control's handling.
  void keyDown(int& key, platform::ShiftState shift);
  // key: the character (one byte; CR for Enter, 8 for Backspace), 0 to drop it.
  void keyPress(char& key);
  void mouseDown(Qt::MouseButton button, platform::ShiftState shift, int x, int y);
  void compositionStarted();
  void compositionEnded();
  void maxLengthReached();

 protected:
  // Hooks: each default emits the signal of the same meaning. doKeyDown runs before the
  // control handles the key, doKeyPress before it inserts the character, doMouseDown
  // after the click has moved the caret. doCompositionStart runs while the selection the
  // composition will replace is still there; doCompositionEnd once the committed text is
  // in the text with the caret after it.
  virtual void doKeyDown(int& key, platform::ShiftState shift);
  virtual void doKeyPress(char& key);
  virtual void doMouseDown(Qt::MouseButton button, platform::ShiftState shift, int x, int y);
  virtual void doCompositionStart();
  virtual void doCompositionEnd();
  virtual void doChange();
  virtual void doSelectionChange();

  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void changeEvent(QEvent* event) override;
  void timerEvent(QTimerEvent* event) override;

 private:
  struct View;
  friend struct View;
  void afterTextChange(std::size_t pos, std::size_t removed, std::size_t inserted,
                       std::size_t linesBefore);
  void afterWholeTextChange();
  void moveCaret(std::size_t caret, bool extend);
  void setCaretAnchor(std::size_t anchor, std::size_t caret, bool notify);
  bool handleKey(int key, platform::ShiftState shift);
  void insertTyped(std::string_view sjis);
  void extendDragTo(QPoint viewportPoint);
  void repaintView();
  void notifyAccessibleCaret();
  void notifyAccessibleEdit(std::size_t pos, const QString& removed, std::size_t inserted);
  void notifyAccessibleReset();
  void deleteRange(std::size_t from, std::size_t to);
  RichTextModel::StyleIndex insertionIndex() const;
  std::size_t selectionEnd(std::size_t start, std::size_t length) const;

  RichTextModel model_;
  std::unique_ptr<View> view_;
  std::size_t caret_ = 0;
  std::size_t anchor_ = 0;
  int preferredX_ = -1;  // kept across vertical moves
  bool hasInsertionStyle_ = false;
  RichTextModel::StyleIndex insertionStyle_ = 0;
  bool plainText_ = false;
  bool wordWrap_ = false;
  bool hideSelection_ = true;
  bool readOnly_ = false;
  bool modified_ = false;
  int updateDepth_ = 0;
  bool pendingEnsure_ = false;
  bool composing_ = false;
  QString preedit_;
  int preeditCursor_ = 0;
  QList<QInputMethodEvent::Attribute> preeditAttributes_;
  CompositionColors compositionColors_;
};

}  // namespace richedit
