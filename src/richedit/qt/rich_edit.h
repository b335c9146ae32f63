#pragma once
// Our own byte-oriented rich edit control. The text lives in a RichTextModel (Shift_JIS
// bytes, the runs of their styles, line starts); this widget owns caret, selection and the
// editing operations, and leaves each of its other roles to a unit of its own: the
// layout (layout.h), which follows the model as a listener, the painting (canvas.h),
// the scroll bars (scroller.h), keys and mouse (input.h), the input method
// (composition.h) and assistive technology (rich_edit_accessible.h). Every position in
// its interface is a byte offset.
//
// Events reach a subclass through protected virtual hooks (doKeyDown, doKeyPress, ...)
// and everybody else through the signals the default hooks emit; a hook that clears its
// key (sets it to 0) stops the control's own handling of that key.
#include <QAbstractScrollArea>
#include <QFont>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <span>
#include <string_view>
#include <vector>

#include "platform/virtual_keys.h"
#include "richedit/find.h"
#include "richedit/qt/composition.h"
#include "richedit/rich_text_model.h"

namespace richedit {

class AccessibleNotifier;
class Canvas;
class Input;
class Layout;
class Scroller;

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
  // Replaces everything by a content made beforehand (RichTextModel::assign); as
  // loadRtf otherwise.
  void setStyledText(StyledText content);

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
  // As setSelection for character boundaries; with rowEnd a caret at a wrap point is
  // drawn at the end of the row before it (as after End), else at the next row's start.
  void setCaret(std::size_t anchor, std::size_t caret, bool rowEnd);
  bool caretAtRowEnd() const { return caretAtRowEnd_; }

  // ---- Editing
  // Replaces the selection by sjis in the style of the insertion point; the caret ends
  // after it. Line breaks are kept as given. Returns the bytes inserted (fewer when the
  // maximum length is reached, in which case maxLengthReached() is emitted).
  std::size_t replaceSelection(std::string_view sjis);
  // As replaceSelection, in one change, with a colour for each byte: byte i takes the
  // insertion point's style with the colour palette[colors[i]], as setting the colour of
  // the insertion point before each run of one colour and inserting the run would give.
  // In plain-text mode the colours are dropped.
  std::size_t replaceSelection(std::string_view sjis, std::vector<std::uint8_t> colors,
                               std::span<const ColorRef> palette);
  void clearSelection();  // deletes the selected text
  // Backspace (the character 8, also of Ctrl+H): deletes the selection, or else the
  // character before the caret, both bytes of a double-byte character and CR LF whole.
  virtual void deleteBackward();
  // Delete: the selection, or else the character after the caret.
  virtual void deleteForward();
  // The colour of the selection: sets it on the selected bytes and makes it the colour
  // of the insertion point until the caret moves. Ignored in plain-text mode.
  void setSelColor(ColorRef color);
  ColorRef selColor() const;           // of the insertion point
  TextStyle insertionStyle() const;    // style the next inserted text gets
  QFont insertionFont() const;

  // Told of every change of the text, after the control's own units.
  void addTextListener(TextListener* listener) { model_.addListener(listener); }
  void removeTextListener(TextListener* listener) { model_.removeListener(listener); }

  // ---- Modes and properties
  bool plainText() const { return plainText_; }
  // Plain-text mode: every byte in the default style (the widget's font and text colour).
  void setPlainText(bool on);
  bool wordWrap() const;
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
  CompositionColors compositionColors() const { return composition_.colors(); }
  void setCompositionColors(const CompositionColors& colors);
  bool composing() const { return composition_.active(); }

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

  // How the bytes [start, end) around a position are drawn: the run of its style within
  // its line, the run's font and its colour (the palette's text colour where none is set).
  struct StyleRun {
    std::size_t start = 0, end = 0;
    QFont font;
    QColor color;
  };
  StyleRun styleRunAt(std::size_t pos) const;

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
  // A character the key-press event let through: 8 deletes backward, the ones that go
  // into the text (insertsCharacter) replace the selection, the others do nothing.
  virtual void typeCharacter(char ch);
  // CR (a line break) and every byte from a space up but DEL.
  static bool insertsCharacter(char ch) {
    auto c = static_cast<unsigned char>(ch);
    return c == 13 || (c >= 0x20 && c != 0x7F);
  }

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

 private:
  void afterWholeTextChange();
  void afterLoad(bool truncated);  // of loadRtf and setStyledText
  void setCaretAnchor(std::size_t anchor, std::size_t caret, bool notify);
  void insertTyped(std::string_view sjis);
  void deleteRange(std::size_t from, std::size_t to);
  void repaintView();
  void showPreedit();
  RichTextModel::StyleIndex insertionIndex() const;
  // replaceSelection with a style per byte, or all in the insertion style when null.
  std::size_t replaceSelectionStyled(std::string_view sjis, const RichTextModel::StyleIndex* styles);
  std::size_t selectionEnd(std::size_t start, std::size_t length) const;

  RichTextModel model_;
  std::unique_ptr<Layout> layout_;
  std::unique_ptr<Scroller> scroller_;
  std::unique_ptr<Canvas> canvas_;
  std::unique_ptr<Input> input_;
  std::unique_ptr<AccessibleNotifier> accessible_;
  Composition composition_;
  std::size_t caret_ = 0;
  std::size_t anchor_ = 0;
  bool caretAtRowEnd_ = false;
  bool hasInsertionStyle_ = false;
  RichTextModel::StyleIndex insertionStyle_ = 0;
  bool plainText_ = false;
  bool hideSelection_ = true;
  bool readOnly_ = false;
  bool modified_ = false;
  int updateDepth_ = 0;
  bool pendingEnsure_ = false;
};

}  // namespace richedit
