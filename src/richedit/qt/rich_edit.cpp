/*
 * Implements the scrolling Shift-JIS rich text control: it holds the caret, selection, modes and
 * composition state, and passes measuring, scrolling, drawing and mouse or key navigation to its
 * helpers. Typed, pasted and composed input is turned into Shift-JIS and goes through
 * replaceSelectionStyled, which changes the model; the model tells its listeners, then the scroll
 * bars, caret, repaint and signals follow in that order. Offsets are bytes into the text, so
 * positions from callers are snapped to character boundaries before they become caret or anchor.
 * Between beginUpdate and endUpdate, repaints and exact caret scrolling are held back and made up
 * for once at the end.
 */
#include "richedit/qt/rich_edit.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethod>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <array>
#include <mutex>

#include "platform/qt/sjis_qt.h"
#include "platform/sjis_codec.h"
#include "richedit/qt/canvas.h"
#include "richedit/qt/input.h"
#include "richedit/qt/layout.h"
#include "richedit/qt/margins.h"
#include "richedit/qt/rich_edit_accessible.h"
#include "richedit/qt/scroller.h"
#include "richedit/rtf_reader.h"

namespace richedit {
namespace {

void defaultBeep() { QApplication::beep(); }
// Never null: setBeepHook puts the default back when given null, so beep can call it without a
// test. One hook serves every control in the process.
RichEdit::BeepHook beepHook = &defaultBeep;

}  // namespace

// Returns the hook that was in force, so that a caller can put it back later.
RichEdit::BeepHook RichEdit::setBeepHook(BeepHook hook) {
  BeepHook old = beepHook;
  beepHook = hook ? hook : &defaultBeep;
  return old;
}

void RichEdit::beep() { beepHook(); }

RichEdit::RichEdit(QWidget* parent) : QAbstractScrollArea(parent) {
  // The accessibility support is installed once per process, by whichever control is built first.
  static std::once_flag accessible;
  std::call_once(accessible, [] { installRichEditAccessibility(); });
  setAttribute(Qt::WA_InputMethodEnabled);
  setFocusPolicy(Qt::StrongFocus);
  viewport()->setCursor(Qt::IBeamCursor);
  viewport()->setBackgroundRole(QPalette::Base);
  // Qt no longer clears the background before a paint event, so the canvas has to cover the whole
  // exposed area itself.
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // The order matters: the scroller takes a reference to the layout, and the input handler takes
  // references to both.
  layout_ = std::make_unique<Layout>(model_, *viewport());
  scroller_ = std::make_unique<Scroller>(*this, *layout_, [this] { repaintView(); });
  canvas_ = std::make_unique<Canvas>();
  input_ = std::make_unique<Input>(*this, *layout_, *scroller_);
  accessible_ = std::make_unique<AccessibleNotifier>(*this);
  // The layout hears of a change first: the others may ask where the text now stands.
  model_.addListener(layout_.get());
  model_.addListener(accessible_.get());
  // Idle measuring replaces estimated line heights with real ones, which changes the content
  // height; the scroll bars must follow before the view is drawn again.
  layout_->onIdleMeasured = [this] {
    scroller_->sync();
    repaintView();
  };
  // A blink redraws just the caret's rectangle, one pixel wider on each side: a caret at x 10 with
  // width 1 updates x 9 to 11.
  canvas_->onBlink = [this] {
    QRect r = caretRect();
    if (updateDepth_ == 0) viewport()->update(r.adjusted(-1, 0, 1, 0));
  };
  scroller_->sync();
}

RichEdit::~RichEdit() = default;

// Does nothing while updates are suspended; the outermost endUpdate repaints the whole viewport
// instead.
void RichEdit::repaintView() {
  if (updateDepth_ == 0) viewport()->update();
}

// ---- Whole text

void RichEdit::setText(std::string_view sjis) {
  // Tested before the assignment, since the signal has to wait until the caret and view have been
  // reset. There are no style runs to flatten here, so afterLoad is not needed, even in plain text
  // mode.
  bool truncated = sjis.size() > model_.maxLength();
  model_.assign({std::string(sjis), {}, {}});
  afterWholeTextChange();
  if (truncated) emit maxLengthReached();
}

void RichEdit::loadRtf(std::string_view rtf) { afterLoad(readRtf(rtf, model_).truncated); }

void RichEdit::setStyledText(StyledText content) {
  // The size must be read before the content is moved into the model.
  bool truncated = content.text.size() > model_.maxLength();
  model_.assign(std::move(content));
  afterLoad(truncated);
}

// In plain text mode the styles that came with the content are overwritten with style 0 before
// anything is laid out or signalled. The maximum length signal comes last, after textChanged.
void RichEdit::afterLoad(bool truncated) {
  if (plainText_) model_.setStyle(0, model_.size(), 0);
  afterWholeTextChange();
  if (truncated) emit maxLengthReached();
}

// The layout has started afresh with the text; the caret and the view go to its start.
void RichEdit::afterWholeTextChange() {
  if (composition_.active()) {
    // The text under the composition is gone: the input method starts afresh.
    composition_.end();
    showPreedit();
    QGuiApplication::inputMethod()->reset();
  }
  // Noted before both ends are set to 0, so that selectionChanged is emitted only if the caret or
  // anchor really stood elsewhere.
  bool moved = caret_ != 0 || anchor_ != 0;
  caret_ = anchor_ = 0;
  hasInsertionStyle_ = false;
  input_->forgetColumn();
  caretAtRowEnd_ = false;
  scroller_->sync();
  scroller_->resetHorizontal();
  repaintView();
  doChange();
  if (moved) doSelectionChange();
  else accessible_->caretMoved();
}

// ---- Selection

std::size_t RichEdit::selStart() const { return std::min(caret_, anchor_); }
// The caret may stand before the anchor, as in a selection made backwards; start and length are
// the same in either direction.
std::size_t RichEdit::selLength() const { return std::max(caret_, anchor_) - selStart(); }
std::string RichEdit::selText() const { return model_.text(selStart(), selLength()); }

void RichEdit::setSelStart(std::size_t pos) {
  std::size_t p = model_.snap(pos);
  setCaretAnchor(p, p, true);
}

// The end of a selection that falls inside a character takes the whole character.
std::size_t RichEdit::selectionEnd(std::size_t start, std::size_t length) const {
  // The comparison is made by subtraction, so a huge length cannot overflow the sum; it needs
  // start to be no greater than the size. For a double-byte character at bytes 4 and 5, start 2
  // and length 3 give 5, which snaps down to 4, and the next character boundary, 6, is returned.
  std::size_t e = length >= model_.size() - start ? model_.size() : start + length;
  std::size_t down = model_.snap(e);
  return down == e ? e : model_.nextChar(down);
}

void RichEdit::setSelLength(std::size_t length) {
  std::size_t s = selStart();
  setCaretAnchor(s, selectionEnd(s, length), true);
}

void RichEdit::select(std::size_t start, std::size_t length) {
  // The start is limited to the text first, because selectionEnd subtracts it from the size.
  std::size_t s = model_.snap(std::min(start, model_.size()));
  setCaretAnchor(s, selectionEnd(s, length), true);
}

void RichEdit::selectAll() { setCaretAnchor(0, model_.size(), true); }

// Unlike select, this keeps the direction: the caret may be placed before the anchor.
void RichEdit::setSelection(std::size_t anchor, std::size_t caret) {
  setCaretAnchor(model_.snap(anchor), model_.snap(caret), true);
}

// The row end flag says on which side of a wrap point the caret is drawn. It is set first because
// setCaretAnchor scrolls to the caret's rectangle, which depends on it. Nothing is snapped here,
// so both offsets must already be character boundaries.
void RichEdit::setCaret(std::size_t anchor, std::size_t caret, bool rowEnd) {
  caretAtRowEnd_ = rowEnd;
  setCaretAnchor(anchor, caret, true);
}

// Every selection change that leaves the text alone ends here. Scrolling happens even if nothing
// changed, so selecting the same range again brings it back into view; the signal and the repaint
// are kept for real changes.
void RichEdit::setCaretAnchor(std::size_t anchor, std::size_t caret, bool scroll) {
  bool changed = anchor != anchor_ || caret != caret_;
  anchor_ = anchor;
  caret_ = caret;
  if (changed) {
    // A colour chosen for the next typed text holds until the caret or anchor moves.
    hasInsertionStyle_ = false;
    if (hasFocus()) canvas_->startBlinking();
  }
  if (scroll) ensureCaretVisible();
  if (changed) {
    repaintView();
    accessible_->caretMoved();
    doSelectionChange();
  }
}

// ---- Editing

RichTextModel::StyleIndex RichEdit::insertionIndex() const {
  // The first rule that applies wins: plain text, a style chosen with setSelColor, the first
  // selected character, the character before the caret, and at the start of the text the first
  // character. With the caret at 5 and no selection, the style of byte 4 is taken.
  if (plainText_) return 0;
  if (hasInsertionStyle_) return insertionStyle_;
  if (model_.empty()) return 0;
  if (selLength() > 0) return model_.styleAt(selStart());
  if (caret_ > 0) return model_.styleAt(caret_ - 1);
  return model_.styleAt(0);
}

TextStyle RichEdit::insertionStyle() const { return model_.style(insertionIndex()); }
ColorRef RichEdit::selColor() const { return insertionStyle().color; }
QFont RichEdit::insertionFont() const { return layout_->fontOf(insertionIndex()); }

// Past the last byte the run is empty and has style 0. In plain text mode the whole text is one
// run.
RichEdit::StyleRun RichEdit::styleRunAt(std::size_t pos) const {
  StyleRun run;
  const std::size_t size = model_.size();
  pos = std::min(pos, size);
  run.start = run.end = pos;
  RichTextModel::StyleIndex s = 0;
  if (pos < size && !plainText_) {
    // Within its line, so that a long run does not make every query long.
    const std::size_t line = model_.lineOfOffset(pos);
    const std::size_t first = model_.lineStart(line);
    const std::size_t last = std::min(size, line + 1 < model_.lineCount() ? model_.lineStart(line + 1) : size);
    const RichTextModel::StyleRun r = model_.runAt(pos);
    s = r.style;
    // The run is cut to the line, whose range reaches to the start of the next one. A run of 90 to
    // 120 asked for inside a line of 100 to 140 gives 100 to 120.
    run.start = std::max(r.start, first);
    run.end = std::min(r.end, last);
  } else if (pos < size) {
    run.start = 0;
    run.end = size;
  }
  run.font = layout_->fontOf(s);
  run.color = layout_->colorOf(s);
  // The automatic colour comes back from the layout as invalid and is replaced by the palette's
  // text colour, so callers get a colour they can draw with.
  if (!run.color.isValid()) run.color = palette().color(QPalette::Text);
  return run;
}

std::size_t RichEdit::replaceSelection(std::string_view sjis) {
  return replaceSelectionStyled(sjis, nullptr);
}

std::size_t RichEdit::replaceSelection(std::string_view sjis, std::vector<std::uint8_t> colors,
                                       std::span<const ColorRef> palette) {
  // Colours are ignored in plain text mode, and also when there is not exactly one entry per byte.
  if (plainText_ || colors.size() != sjis.size()) return replaceSelectionStyled(sjis, nullptr);
  // Each byte's entry turns into the index of the insertion style in its colour, which
  // enters the style table when a byte first takes it.
  TextStyle base = insertionStyle();
  // Remembers the style made for each palette entry, with -1 for none yet. Entries 3, 3, 5
  // therefore intern two styles, not three.
  std::array<int, 256> styleOf;
  styleOf.fill(-1);
  for (std::uint8_t& c : colors) {
    int& style = styleOf[c];
    if (style < 0) {
      // An entry beyond the palette takes colour value 0 instead of reading outside the span.
      base.color = c < palette.size() ? palette[c] : ColorRef{0};
      style = model_.internStyle(base);
    }
    // The entry is overwritten in place, so the same vector can be handed on as the style array.
    // The reference into the table was bound before this, while the entry still held the palette
    // index.
    c = static_cast<std::uint8_t>(style);
  }
  return replaceSelectionStyled(sjis, colors.data());
}

// Replaces the selection and returns how many bytes entered, which may be fewer than given when
// the length limit is reached. Null styles mean that all of the new text takes the insertion
// style; otherwise there must be one style per byte. Read-only mode is not checked here, so that
// the program can still change the text; the user's paths check it themselves.
std::size_t RichEdit::replaceSelectionStyled(std::string_view sjis,
                                             const RichTextModel::StyleIndex* styles) {
  std::size_t s = selStart(), len = selLength();
  if (len == 0 && sjis.empty()) return 0;
  std::size_t oldAnchor = anchor_, oldCaret = caret_;
  std::size_t n = styles ? model_.replace(s, len, sjis, styles)
                         : model_.replace(s, len, sjis, insertionIndex());
  // Nothing was removed and nothing fitted, so the text is unchanged and no change is signalled.
  // With a selection, an n of 0 still counts as an edit, because the selected text is gone.
  if (len == 0 && n == 0) {
    emit maxLengthReached();
    return 0;
  }
  modified_ = true;
  scroller_->sync();
  repaintView();
  // The caret goes behind the new text: replacing 4 bytes at 10 with 6 bytes leaves it at 16.
  caret_ = anchor_ = s + n;
  hasInsertionStyle_ = false;
  input_->forgetColumn();
  caretAtRowEnd_ = false;
  ensureCaretVisible();
  doChange();
  // Typing over a selection can leave caret and anchor where they were; selectionChanged is then
  // not emitted, though textChanged was.
  if (caret_ != oldCaret || anchor_ != oldAnchor) {
    accessible_->caretMoved();
    doSelectionChange();
  }
  if (n < sjis.size()) emit maxLengthReached();
  return n;
}

void RichEdit::clearSelection() {
  if (selLength() > 0) replaceSelection({});
}

// Selects the range without signalling, then removes it as a selection. Both ends must be
// character boundaries, which the callers get from prevChar and nextChar.
void RichEdit::deleteRange(std::size_t from, std::size_t to) {
  anchor_ = from;
  caret_ = to;
  replaceSelection({});
}

void RichEdit::deleteBackward() {
  if (readOnly_) return;
  if (selLength() > 0) clearSelection();
  else if (caret_ > 0) deleteRange(model_.prevChar(caret_), caret_);
}

void RichEdit::deleteForward() {
  if (readOnly_) return;
  if (selLength() > 0) clearSelection();
  else if (caret_ < model_.size()) deleteRange(caret_, model_.nextChar(caret_));
}

void RichEdit::setSelColor(ColorRef color) {
  if (plainText_) return;
  TextStyle base = insertionStyle();
  base.color = color;
  // Worked out before the selection is recoloured, from the style in force at that moment. It is
  // also kept as the insertion style, so text typed next takes the colour, until the caret moves.
  RichTextModel::StyleIndex idx = model_.internStyle(base);
  if (selLength() > 0) {
    model_.setColor(selStart(), selLength(), color);
    modified_ = true;
    repaintView();
  }
  insertionStyle_ = idx;
  hasInsertionStyle_ = true;
}

// The read-only test for typed text; replaceSelection itself has none.
void RichEdit::insertTyped(std::string_view sjis) {
  if (readOnly_) return;
  replaceSelection(sjis);
}

// Takes a character rather than a key: 8 deletes backwards, 13 becomes the two-byte line break,
// and others enter only if insertsCharacter accepts them.
void RichEdit::typeCharacter(char ch) {
  if (ch == 8) deleteBackward();
  else if (ch == 13) insertTyped("\r\n");
  else if (insertsCharacter(ch)) insertTyped(std::string_view(&ch, 1));
}

// ---- Modes

void RichEdit::setPlainText(bool on) {
  if (on == plainText_) return;
  plainText_ = on;
  // The styles are overwritten in the model itself, so switching plain text off again does not
  // bring them back.
  if (on) model_.setStyle(0, model_.size(), 0);
  hasInsertionStyle_ = false;
  layout_->setPlainText(on);
  scroller_->sync();
  repaintView();
}

bool RichEdit::wordWrap() const { return layout_->wordWrap(); }

void RichEdit::setWordWrap(bool on) {
  if (on == wordWrap()) return;
  layout_->setWordWrap(on);
  // Wrapped text fits the width of the viewport, so there is nothing to scroll sideways.
  setHorizontalScrollBarPolicy(on ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
  scroller_->sync();
  ensureCaretVisible();
  repaintView();
}

void RichEdit::setHideSelection(bool on) {
  hideSelection_ = on;
  repaintView();
}

void RichEdit::beginUpdate() { ++updateDepth_; }

void RichEdit::endUpdate() {
  // An endUpdate without a matching beginUpdate is ignored, so the depth cannot fall below zero.
  // Calls nest, and only the outermost one does the work held back.
  if (updateDepth_ == 0) return;
  if (--updateDepth_ == 0) {
    // The scroll bars must know the new content size before the caret is scrolled into view.
    scroller_->sync();
    if (pendingEnsure_) {
      pendingEnsure_ = false;
      ensureCaretVisible();
    }
    viewport()->update();
  }
}

// ---- Lines and find

std::size_t RichEdit::lineIndex(std::size_t line) const {
  // A line past the end gives npos, which tells it apart from a line that starts at 0.
  return line < model_.lineCount() ? model_.lineStart(line) : npos;
}

std::size_t RichEdit::lineLength(std::size_t line) const {
  return line < model_.lineCount() ? model_.lineEnd(line) - model_.lineStart(line) : 0;
}

std::size_t RichEdit::firstVisibleLine() const { return layout_->topLine(); }

std::size_t RichEdit::find(std::string_view what, std::size_t from, std::size_t to,
                           FindOptions options) const {
  return findText(model_, what, from, to == npos ? model_.size() : to, options);
}

// ---- Geometry

QRect RichEdit::caretRect() const {
  QRect r = layout_->caretRect(caret_, caretAtRowEnd_);
  // Turns content coordinates into viewport ones. The subtraction is done in 64 bits and narrowed
  // afterwards, as the scroll position of a long text can be large. A row at 500 with the view
  // scrolled to 480 and a margin of 1 gives y 21.
  long long y = r.top() - layout_->scrollY() + kMarginY;
  int x = r.left() - horizontalScrollBar()->value() + kMarginX;
  return QRect(x, static_cast<int>(y), 1, r.height());
}

QPoint RichEdit::pointOfPosition(std::size_t pos) const {
  // At a wrap point this gives the start of the following row, whatever side the caret itself is
  // drawn on.
  QRect r = layout_->caretRect(model_.snap(pos), false);
  return QPoint(r.left() - horizontalScrollBar()->value() + kMarginX,
                static_cast<int>(r.top() - layout_->scrollY() + kMarginY));
}

// The reverse of the mapping in caretRect: the margin is taken off and the scroll position added.
std::size_t RichEdit::positionAt(QPoint p) const {
  return layout_->positionAt(p.x() - kMarginX + horizontalScrollBar()->value(),
                             p.y() - kMarginY + layout_->scrollY());
}

void RichEdit::ensureCaretVisible() {
  if (updateDepth_ > 0) {
    // While redrawing is suspended (bulk insertions) only the caret's line is scrolled
    // into view, from the line heights alone; the exact place follows at endUpdate.
    std::size_t line = model_.lineOfOffset(caret_);
    long long top = layout_->lineTop(line);
    // A line taller than the view, such as a long wrapped one, is cut to the view's height, so
    // that the rectangle asked for can fit.
    int h = std::min(layout_->lineHeight(line), std::max(1, viewport()->height() - kMarginY));
    // The current scroll value as x and a width of 0 ask for no sideways movement; the caret's
    // real x would need its line laid out.
    scroller_->scrollRectIntoView(QRect(horizontalScrollBar()->value(), static_cast<int>(top), 0, h), false);
    pendingEnsure_ = true;
    return;
  }
  scroller_->scrollRectIntoView(layout_->caretRect(caret_, caretAtRowEnd_));
}

void RichEdit::scrollToLine(std::size_t line) {
  // Lines past the end go to the last one. The subtraction relies on the model counting at least
  // one line even when the text is empty.
  line = std::min(line, model_.lineCount() - 1);
  scroller_->scrollToY(layout_->lineTop(line));
}

void RichEdit::finishLayout() {
  // Replaces all estimated heights with measured ones at once, so the scroll range is synchronised
  // straight afterwards.
  layout_->finish();
  scroller_->sync();
}

bool RichEdit::layoutPending() const { return layout_->pending(); }

QSize RichEdit::sizeHint() const { return QSize(400, 300); }

// ---- Painting, size and focus

void RichEdit::paintEvent(QPaintEvent* event) {
  bool focused = hasFocus();
  Canvas::Frame frame;
  frame.palette = palette();
  frame.focused = focused;
  // A selection is hidden only when the control has lost focus and hideSelection_ is set.
  frame.showSelection = selLength() > 0 && (focused || !hideSelection_);
  frame.selStart = selStart();
  frame.selEnd = selStart() + selLength();
  frame.xOffset = horizontalScrollBar()->value();
  QPainter p(viewport());
  canvas_->paint(p, *viewport(), event->rect(), *layout_, model_, frame);
  // Pieces of a long line measured for this paint: the scroll bars follow their sizes.
  if (layout_->takePiecesMoved()) scroller_->sync();
  // Drawn after the text so that it lies on top, and after the scroll bars were synchronised,
  // since its place is computed from their values.
  if (focused) canvas_->paintCaret(p, *viewport(), caretRect(), frame.palette);
}

void RichEdit::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  // Without word wrap, line layout does not depend on the width, so nothing is laid out again.
  if (wordWrap()) layout_->rewrap();
  scroller_->sync();
}

// Called by Qt when a scroll bar value changes. The base class is not called; the scroller decides
// what to move and redraw.
void RichEdit::scrollContentsBy(int dx, int dy) {
  (void)dx;
  scroller_->barsMoved(dy);
}

void RichEdit::changeEvent(QEvent* event) {
  if (event->type() == QEvent::FontChange) {
    layout_->setFont(font());
    scroller_->sync();
    repaintView();
  } else if (event->type() == QEvent::PaletteChange) {
    repaintView();
  }
  QAbstractScrollArea::changeEvent(event);
}

void RichEdit::focusInEvent(QFocusEvent* event) {
  canvas_->startBlinking();
  repaintView();
  QAbstractScrollArea::focusInEvent(event);
}

void RichEdit::focusOutEvent(QFocusEvent* event) {
  // Blinking runs while the control has focus. The repaint is needed as well, because both the
  // caret and a hidden selection depend on focus.
  canvas_->stopBlinking();
  repaintView();
  QAbstractScrollArea::focusOutEvent(event);
}

// ---- Hooks

void RichEdit::doKeyDown(int& key, platform::ShiftState shift) { emit keyDown(key, shift); }
void RichEdit::doKeyPress(char& key) { emit keyPress(key); }
void RichEdit::doMouseDown(Qt::MouseButton button, platform::ShiftState shift, int x, int y) {
  emit mouseDown(button, shift, x, y);
}
void RichEdit::doCompositionStart() { emit compositionStarted(); }
void RichEdit::doCompositionEnd() { emit compositionEnded(); }
void RichEdit::doChange() { emit textChanged(); }
void RichEdit::doSelectionChange() { emit selectionChanged(); }

// ---- Keyboard

platform::ShiftState RichEdit::shiftStateOf(Qt::KeyboardModifiers m) {
  // Other modifiers, such as Meta or the keypad flag, are dropped.
  platform::ShiftState s = 0;
  if (m & Qt::ShiftModifier) s |= platform::kShift;
  if (m & Qt::ControlModifier) s |= platform::kCtrl;
  if (m & Qt::AltModifier) s |= platform::kAlt;
  return s;
}

// The key-down event first (its handler may clear the key), then the control's keys,
// then the key's character through the key-press event.
void RichEdit::keyPressEvent(QKeyEvent* event) {
  event->accept();
  platform::ShiftState shift = shiftStateOf(event->modifiers());
  int key = virtualKeyOf(*event);
  // A key without a virtual key code skips the key-down event and the control's own keys, and can
  // still produce a character below.
  if (key != 0) {
    doKeyDown(key, shift);
    if (key == 0) return;
    if (input_->handleKey(key, shift)) return;
  }
  // Alt combinations are commands, never characters: passed on, they reach the menu bar.
  if (shift & platform::kAlt) {
    event->ignore();
    return;
  }
  QString text = event->text();
  // Backspace and Return may arrive without text; their characters are supplied so that the
  // key-press event is still emitted for them.
  if (text.isEmpty()) {
    if (key == platform::vk::Back) text = QString(QChar(8));
    else if (key == platform::vk::Return) text = QString(QChar(13));
  }
  if (text.isEmpty()) return;
  // Ctrl with a printable character is a shortcut and must not type. Control codes below 0x20 go
  // on to the key-press handler.
  if ((shift & platform::kCtrl) && text.size() == 1 && text[0].unicode() >= 0x20) return;
  char16_t u = text[0].unicode();
  // ASCII and half-width katakana are the characters that take one byte in Shift-JIS. The katakana
  // block U+FF61 to U+FF9F maps to 0xA1 to 0xDF in the same order: U+FF71 is 0x10 past the start
  // and becomes 0xB1.
  bool single = text.size() == 1 && (u < 0x80 || (u >= 0xFF61 && u <= 0xFF9F));
  if (single) {
    char ch = u < 0x80 ? static_cast<char>(u) : static_cast<char>(u - 0xFF61 + 0xA1);
    doKeyPress(ch);
    // The handler receives the character by reference: it may replace it, or set it to 0 to
    // swallow it.
    if (ch != 0) typeCharacter(ch);
    return;
  }
  // Text that is more than one single-byte character (a double-byte character typed
  // without composition) enters as a composition committed at once.
  if (readOnly_) return;
  if (shift & platform::kCtrl) return;
  doCompositionStart();
  composition_.begin();
  insertTyped(fromUserText(text));
  composition_.end();
  doCompositionEnd();
}

// ---- Mouse

void RichEdit::mousePressEvent(QMouseEvent* event) {
  platform::ShiftState shift = input_->press(*event);
  QPoint p = event->position().toPoint();
  doMouseDown(event->button(), shift, p.x(), p.y());
}

void RichEdit::mouseMoveEvent(QMouseEvent* event) { input_->move(*event); }

void RichEdit::mouseReleaseEvent(QMouseEvent* event) { input_->release(*event); }

void RichEdit::mouseDoubleClickEvent(QMouseEvent* event) {
  // Qt sends a double click in place of the second press, so for the other buttons it is treated
  // as an ordinary press; otherwise every second quick click would be lost.
  if (event->button() != Qt::LeftButton) {
    mousePressEvent(event);
    return;
  }
  platform::ShiftState shift = input_->doubleClick(*event);
  QPoint p = event->position().toPoint();
  doMouseDown(Qt::LeftButton, shift, p.x(), p.y());
}

// ---- Input method

void RichEdit::setCompositionColors(const CompositionColors& colors) {
  composition_.setColors(colors);
  // A composition on screen was laid out with the old colours, so its preedit is handed to the
  // layout again.
  if (composition_.active()) {
    showPreedit();
    repaintView();
  }
}

// The preedit lives in the layout, not in the model. It has to be set again whenever the caret,
// the colours or the composition change.
void RichEdit::showPreedit() { layout_->setPreedit(composition_.preedit(caret_, insertionIndex())); }

// A non-empty preedit after none starts a composition; a commit, or a preedit that
// becomes empty, ends it. Only committed text enters the text.
void RichEdit::inputMethodEvent(QInputMethodEvent* event) {
  if (readOnly_) {
    event->ignore();
    return;
  }
  event->accept();
  const QString commit = event->commitString();
  const QString pre = event->preeditString();
  // An event with neither text nor preedit outside a composition must not emit a start and an end
  // for nothing.
  if (!composition_.active() && (pre.isEmpty() && commit.isEmpty())) return;
  if (!composition_.active()) {
    doCompositionStart();
    composition_.begin();
    // The selection is removed when the composition starts, so the preedit appears at the caret in
    // its place.
    if (selLength() > 0) clearSelection();
  }
  if (!commit.isEmpty()) {
    // The old preedit is taken off the layout before the committed text goes in, or both would
    // show together.
    composition_.clearPreedit();
    showPreedit();
    replaceSelection(fromUserText(commit));
  }
  // One event may commit text and carry a new preedit: the composition then goes on, with the
  // preedit placed at the caret behind the committed text. With a commit alone the preedit is
  // empty and the composition ends below.
  composition_.takePreedit(*event);
  showPreedit();
  if (!pre.isEmpty()) scroller_->scrollRectIntoView(layout_->caretRect(caret_, false));
  repaintView();
  if (pre.isEmpty()) {
    composition_.end();
    doCompositionEnd();
  }
}

QVariant RichEdit::inputMethodQuery(Qt::InputMethodQuery query) const {
  QVariant answer = Composition::query(query, *this);
  // Queries the composition does not answer fall back to the base class.
  return answer.isValid() ? answer : QAbstractScrollArea::inputMethodQuery(query);
}

// ---- Clipboard

std::string RichEdit::fromUserText(const QString& text) {
  QString t;
  t.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    QChar c = text[i];
    if (c == QLatin1Char('\r')) {
      t.append(QLatin1String("\r\n"));
      // Skips the second half of a pair that is already complete, which would otherwise give two
      // line breaks.
      if (i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) ++i;
    } else if (c == QLatin1Char('\n')) {
      t.append(QLatin1String("\r\n"));
    } else {
      t.append(c);
    }
  }
  bool lossless = true;
  std::string out = platform::utf16ToSjis(std::u16string_view(reinterpret_cast<const char16_t*>(t.utf16()),
                                                              static_cast<std::size_t>(t.size())),
                                          &lossless, kSubstitute);
  if (!lossless) beep();
  return out;
}

// Returns false when there is nothing to paste, including when the converted text is empty, so
// that an empty clipboard does not delete the selection.
bool RichEdit::clipboardText(std::string* sjis) {
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  if (!data || !data->hasText()) return false;
  QString t = data->text();
  if (t.isEmpty()) return false;
  *sjis = fromUserText(t);
  return !sjis->empty();
}

void RichEdit::setClipboardText(std::string_view sjis) {
  QString t = platform::toQString(sjis);
  // The clipboard gets single line feeds, the reverse of what fromUserText does on the way in.
  t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  QGuiApplication::clipboard()->setText(t);
}

void RichEdit::CopyToClipboard() {
  // Without a selection the clipboard keeps what it held.
  if (selLength() > 0) setClipboardText(selText());
}

void RichEdit::CutToClipboard() {
  if (selLength() == 0 || readOnly_) return;
  // The text must be copied before the selection is cleared. In read-only mode cutting does
  // nothing at all, while copying still works.
  setClipboardText(selText());
  clearSelection();
}

void RichEdit::PasteFromClipboard() {
  // Tested before the clipboard is read, so that a read-only control does not beep over text it
  // would not take.
  if (readOnly_) return;
  std::string t;
  if (clipboardText(&t)) replaceSelection(t);
}

void RichEdit::Undo() {}
void RichEdit::Redo() {}

}  // namespace richedit
