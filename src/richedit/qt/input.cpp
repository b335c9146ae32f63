/*
 * Turns key and mouse events into caret and selection changes on the edit control. Keys are first
 * mapped to virtual-key codes, then handled by moving the caret, scrolling or calling an edit
 * operation. Mouse points are converted to text offsets through the layout. A press or
 * double-click sets up the drag state that moves and timer ticks then extend, until the left
 * button is released. Vertical key moves share a remembered x, which the other caret moves here
 * reset.
 */
#include "richedit/qt/input.h"

#include <QCursor>
#include <QGuiApplication>
#include <QInputMethod>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTimerEvent>

#include <algorithm>

#include "richedit/qt/layout.h"
#include "richedit/qt/margins.h"
#include "richedit/qt/rich_edit.h"
#include "richedit/qt/scroller.h"
#include "richedit/words.h"

namespace richedit {

namespace vk = platform::vk;
using platform::ShiftState;

int virtualKeyOf(const QKeyEvent& event) {
  int key = platform::virtualKeyFromQtKey(event.key(), event.modifiers() & Qt::KeypadModifier);
  // The 106 keyboard's backslash key next to the right Shift sends the same Qt key as
  // the yen key; its X key code tells them apart.
  if (key == vk::Oem5 && event.nativeScanCode() == 97) key = vk::Oem102;
  return key;
}

Input::Input(RichEdit& edit, Layout& layout, Scroller& scroller)
    : edit_(edit), layout_(layout), scroller_(scroller) {}

// Takes off the margin and adds the scroll position, since the layout counts from the top left of
// the whole text.
std::size_t Input::positionAt(QPoint p, bool* affinity) const {
  return layout_.positionAt(p.x() - kMarginX + edit_.horizontalScrollBar()->value(),
                            p.y() - kMarginY + layout_.scrollY(), affinity);
}

void Input::moveCaret(std::size_t caret, bool extend) {
  preferredX_ = -1;
  edit_.setCaret(extend ? edit_.anchorPosition() : caret, caret, false);
}

// ---- Keys

bool Input::handleKey(int key, ShiftState shift) {
  const RichTextModel& m = edit_.model();
  const std::size_t caret = edit_.caretPosition();
  const std::size_t anchor = edit_.anchorPosition();
  bool ext = shift & platform::kShift;
  bool ctrl = shift & platform::kCtrl;
  switch (key) {
    case vk::Left:
      // With a selection, a plain arrow only collapses it to the edge on that side. Shift or Ctrl
      // moves from the caret instead.
      if (!ext && edit_.selLength() > 0 && !ctrl) moveCaret(edit_.selStart(), false);
      else moveCaret(ctrl ? prevWordStart(m, caret) : m.prevChar(caret), ext);
      return true;
    case vk::Right:
      if (!ext && edit_.selLength() > 0 && !ctrl) moveCaret(edit_.selStart() + edit_.selLength(), false);
      else moveCaret(ctrl ? nextWordStart(m, caret) : m.nextChar(caret), ext);
      return true;
    case vk::Up:
    case vk::Down:
    case vk::Prior:
    case vk::Next: {
      const int rowHeight = layout_.rowHeight();
      if (ctrl && (key == vk::Up || key == vk::Down)) {
        scroller_.scrollToY(layout_.scrollY() + (key == vk::Up ? -rowHeight : rowHeight));
        return true;
      }
      // This rectangle is already in text coordinates, so the lookup below goes straight to the
      // layout, without the margin and scroll conversion that mouse points need.
      QRect r = layout_.caretRect(caret, edit_.caretAtRowEnd());
      int x = preferredX_ >= 0 ? preferredX_ : r.left();
      long long y;
      // One row less than the view, so a row of context stays visible: a 400 pixel view with 20
      // pixel rows pages by 380. A tiny view still moves by a row.
      int page = std::max(rowHeight, edit_.viewport()->height() - rowHeight);
      // Probes just outside the caret's row. For a row at top 40 and 20 high, Up looks at 39 and
      // Down at 60, as QRect's bottom() is 59.
      if (key == vk::Up) y = r.top() - 1;
      else if (key == vk::Down) y = r.bottom() + 1;
      else if (key == vk::Prior) y = r.top() - page;
      else y = r.top() + page;
      std::size_t target;
      bool affinity = false;
      if (y < 0) target = 0;
      else if (y >= layout_.height()) target = m.size();
      else target = layout_.positionAt(x, y, &affinity);
      if (key == vk::Prior || key == vk::Next)
        scroller_.scrollToY(layout_.scrollY() + (key == vk::Prior ? -page : page));
      edit_.setCaret(ext ? anchor : target, target, affinity);
      // Stored so that a short line does not lose the column: starting at x 200 and passing a line
      // that ends at 50, the caret returns to 200 on the next long one. moveCaret would have reset
      // it.
      preferredX_ = x;
      return true;
    }
    case vk::Home:
    case vk::End: {
      if (ctrl) {
        moveCaret(key == vk::Home ? 0 : m.size(), ext);
        return true;
      }
      std::size_t line = m.lineOfOffset(caret);
      std::size_t pos;
      bool lastRow = true;
      if (!layout_.wordWrap()) {
        // One row: there is nothing to lay out.
        pos = key == vk::Home ? m.lineStart(line) : m.lineEnd(line);
      } else {
        Layout::Row row = layout_.rowAt(caret, edit_.caretAtRowEnd());
        lastRow = row.last;
        pos = key == vk::Home ? row.start : row.end;
      }
      if (key == vk::End && lastRow) pos = m.lineEnd(line);
      preferredX_ = -1;
      // A wrapped row's end is also the next row's start. With rows 0 to 40 and 40 to 70, End from
      // 10 gives 40 with the flag set, which keeps the caret on the first row.
      edit_.setCaret(ext ? anchor : pos, pos, key == vk::End && !lastRow);
      return true;
    }
    case vk::Delete:
      if (ext && !ctrl) edit_.CutToClipboard();
      else edit_.deleteForward();
      return true;
    // Insert is consumed even when no clipboard combination matches.
    case vk::Insert:
      if (ctrl && !ext) edit_.CopyToClipboard();
      else if (ext && !ctrl) edit_.PasteFromClipboard();
      return true;
    case vk::Back:
      if (shift & platform::kAlt) {
        edit_.Undo();
        return true;
      }
      return false;  // the character 8 deletes
    default:
      break;
  }
  // Alt is excluded because AltGr arrives as Ctrl+Alt on Windows, and such keys must go on to be
  // typed.
  if (ctrl && !(shift & platform::kAlt)) {
    switch (key) {
      case 'A': edit_.selectAll(); return true;
      case 'C': edit_.CopyToClipboard(); return true;
      case 'X': edit_.CutToClipboard(); return true;
      case 'V': edit_.PasteFromClipboard(); return true;
      case 'Z': edit_.Undo(); return true;
      case 'Y': edit_.Redo(); return true;
      default: break;
    }
  }
  return false;
}

// ---- Mouse

ShiftState Input::press(const QMouseEvent& event) {
  // A click ends a composition with what it holds, as text fields do.
  if (edit_.composing()) QGuiApplication::inputMethod()->commit();
  ShiftState shift = RichEdit::shiftStateOf(event.modifiers());
  if (event.button() == Qt::LeftButton) {
    shift |= platform::kLeftButton;
    bool affinity = false;
    // Looked up after the commit above, which can change the text and so shift offsets.
    std::size_t pos = positionAt(event.position().toPoint(), &affinity);
    preferredX_ = -1;
    dragging_ = true;
    wordDrag_ = false;
    bool extend = event.modifiers() & Qt::ShiftModifier;
    edit_.setCaret(extend ? edit_.anchorPosition() : pos, pos, affinity);
  } else if (event.button() == Qt::RightButton) {
    shift |= platform::kRightButton;
  } else if (event.button() == Qt::MiddleButton) {
    shift |= platform::kMiddleButton;
  }
  return shift;
}

ShiftState Input::doubleClick(const QMouseEvent& event) {
  const RichTextModel& m = edit_.model();
  std::size_t pos = positionAt(event.position().toPoint(), nullptr);
  std::size_t s = wordStart(m, pos), e = wordEnd(m, pos);
  wordDrag_ = true;
  dragging_ = true;
  // Both ends are kept because the anchor switches between them when the drag crosses the word.
  wordAnchorStart_ = s;
  wordAnchorEnd_ = e;
  preferredX_ = -1;
  edit_.setCaret(s, e, false);
  return RichEdit::shiftStateOf(event.modifiers()) | platform::kLeftButton | platform::kDoubleClick;
}

void Input::extendDragTo(QPoint p) {
  const RichTextModel& m = edit_.model();
  bool affinity = false;
  std::size_t pos = positionAt(p, &affinity);
  // Above the view, the caret steps at least one character back on each call, so the selection
  // keeps growing even if the lookup returns a place at or after the caret.
  if (p.y() < 0 && pos > 0) pos = m.prevChar(std::min(pos, edit_.caretPosition()));
  std::size_t anchor = edit_.anchorPosition();
  if (wordDrag_) {
    // The double-clicked word stays selected whichever way the drag goes. For a word from 10 to
    // 15, dragging back into one at 5 to 9 anchors at 15 with the caret at 5; dragging on into one
    // at 20 to 25 anchors at 10 with the caret at 25.
    if (pos < wordAnchorStart_) {
      anchor = wordAnchorEnd_;
      pos = wordStart(m, pos);
    } else {
      anchor = wordAnchorStart_;
      pos = std::max(wordEnd(m, pos), wordAnchorEnd_);
    }
  }
  edit_.setCaret(anchor, pos, affinity);
}

void Input::move(const QMouseEvent& event) {
  if (!dragging_ || !(event.buttons() & Qt::LeftButton)) return;
  QPoint p = event.position().toPoint();
  extendDragTo(p);
  // A pointer held still outside sends no moves, so the timer repeats the extension every 50 ms. A
  // running timer is left alone, since restarting it on each move would put off its tick.
  if (!edit_.viewport()->rect().contains(p) && !dragTimer_.isActive()) dragTimer_.start(50, this);
}

void Input::release(const QMouseEvent& event) {
  if (event.button() == Qt::LeftButton) {
    dragging_ = false;
    dragTimer_.stop();
  }
}

void Input::timerEvent(QTimerEvent* event) {
  if (event->timerId() != dragTimer_.timerId()) {
    QObject::timerEvent(event);
    return;
  }
  // A timer event carries no position, so the pointer is read afresh. Once it is back inside, move
  // events take over and the timer stops.
  QPoint p = edit_.viewport()->mapFromGlobal(QCursor::pos());
  if (!dragging_ || edit_.viewport()->rect().contains(p)) {
    dragTimer_.stop();
    return;
  }
  extendDragTo(p);
}

}  // namespace richedit
