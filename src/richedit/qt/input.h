#pragma once
// The control's keyboard and mouse: the keys that move the caret, select and call the
// clipboard and undo operations, and the clicks and drags that place and extend the
// selection. Typed characters and the input method are the control's own (rich_edit.h).
#include <QBasicTimer>
#include <QObject>
#include <QPoint>

#include <cstddef>

#include "platform/virtual_keys.h"

class QKeyEvent;
class QMouseEvent;

namespace richedit {

class Layout;
class RichEdit;
class Scroller;

// The Windows virtual-key code of a key event (0 for none).
int virtualKeyOf(const QKeyEvent& event);

class Input : public QObject {
 public:
  Input(RichEdit& edit, Layout& layout, Scroller& scroller);

  // The control's handling of a key after its key-down event; false for a key that
  // goes on to be typed as a character.
  bool handleKey(int key, platform::ShiftState shift);
  // Vertical moves keep the column they started at until something else moves the caret.
  void forgetColumn() { preferredX_ = -1; }

  // Each returns the shift state for the control's mouse-down event.
  platform::ShiftState press(const QMouseEvent& event);
  platform::ShiftState doubleClick(const QMouseEvent& event);
  void move(const QMouseEvent& event);
  void release(const QMouseEvent& event);

 protected:
  void timerEvent(QTimerEvent* event) override;

 private:
  std::size_t positionAt(QPoint viewportPoint, bool* affinity) const;
  void moveCaret(std::size_t caret, bool extend);
  void extendDragTo(QPoint viewportPoint);

  RichEdit& edit_;
  Layout& layout_;
  Scroller& scroller_;
  int preferredX_ = -1;  // kept across vertical moves
  bool dragging_ = false;
  bool wordDrag_ = false;  // a double-click's drag extends by words
  std::size_t wordAnchorStart_ = 0, wordAnchorEnd_ = 0;
  QBasicTimer dragTimer_;  // goes on extending while the pointer is outside
};

}  // namespace richedit
