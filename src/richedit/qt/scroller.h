#pragma once
// The scroll bars of the control, kept to the layout's top line and size, and the
// scrolling that keys, the caret and the bars ask for.
#include <QRect>

#include <functional>

class QAbstractScrollArea;

namespace richedit {

class Layout;

class Scroller {
 public:
  // repaint: asks for the view to be drawn again after it moved.
  Scroller(QAbstractScrollArea& area, Layout& layout, std::function<void()> repaint);

  // The bars from the layout's top and size.
  void sync();
  // Scrolls so that content y is at the top, within the text.
  void scrollToY(long long y);
  // Scrolls as little as needed to show r (content coordinates), sideways too when
  // `horizontal` and the text does not wrap.
  void scrollRectIntoView(QRect r, bool horizontal = true);
  // The bars moved (QAbstractScrollArea::scrollContentsBy): the view follows them,
  // unless sync() moved them.
  void barsMoved(int dy);
  void resetHorizontal();  // back to the left edge

 private:
  QAbstractScrollArea& area_;
  Layout& layout_;
  std::function<void()> repaint_;
  bool settingScroll_ = false;
};

}  // namespace richedit
