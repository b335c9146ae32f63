/*
 * Keeps the scroll bars and the layout's top line in step. The layout holds the vertical position:
 * programmatic scrolling sets it there first, then sync() copies it to the bars, while a bar moved
 * by the user writes back through barsMoved(). The flag settingScroll_ tells the two directions
 * apart.
 */
#include "richedit/qt/scroller.h"

#include <QAbstractScrollArea>
#include <QScrollBar>

#include <algorithm>

#include "richedit/qt/layout.h"
#include "richedit/qt/margins.h"

namespace richedit {

Scroller::Scroller(QAbstractScrollArea& area, Layout& layout, std::function<void()> repaint)
    : area_(area), layout_(layout), repaint_(std::move(repaint)) {}

void Scroller::sync() {
  int viewH = area_.viewport()->height();
  long long maxY = layout_.clampTop(viewH);
  // Changing the range can itself move the bar; without the flag barsMoved() would write that
  // passing value into the layout before scrollY() is read below.
  settingScroll_ = true;
  QScrollBar* v = area_.verticalScrollBar();
  v->setRange(0, static_cast<int>(maxY));
  v->setPageStep(std::max(1, viewH));
  v->setSingleStep(layout_.rowHeight());
  v->setValue(static_cast<int>(layout_.scrollY()));
  QScrollBar* h = area_.horizontalScrollBar();
  if (layout_.wordWrap()) {
    h->setRange(0, 0);
  } else {
    long long contentW = layout_.contentWidth() + 2 * kMarginX + 2;
    int viewW = area_.viewport()->width();
    h->setRange(0, static_cast<int>(std::max<long long>(0, contentW - viewW)));
    h->setPageStep(std::max(1, viewW));
    h->setSingleStep(layout_.byteWidth() * 2);
  }
  settingScroll_ = false;
}

void Scroller::scrollToY(long long y) {
  long long maxY = std::max<long long>(0, layout_.height() - area_.viewport()->height() + kMarginY);
  layout_.setTop(std::clamp<long long>(y, 0, maxY));
  sync();
  repaint_();
}

void Scroller::scrollRectIntoView(QRect r, bool horizontal) {
  int viewH = area_.viewport()->height();
  long long top = layout_.scrollY();
  // The top is tested first, so a rectangle taller than the view shows its upper edge.
  if (r.top() < top) scrollToY(r.top());
  else if (r.bottom() + 1 > top + viewH - kMarginY) scrollToY(r.bottom() + 1 - viewH + kMarginY);
  if (horizontal && !layout_.wordWrap()) {
    QScrollBar* h = area_.horizontalScrollBar();
    int viewW = area_.viewport()->width() - 2 * kMarginX;
    int x = h->value();
    // Jump by a third of the view, as edit fields do, so that typing at the right
    // edge scrolls (and redraws every row) only now and then.
    int margin = viewW / 3;
    if (r.left() < x) x = std::max(0, r.left() - margin);
    else if (r.left() + 2 > x + viewW) x = r.left() + 2 - viewW + margin;
    // setValue would cut x at the old maximum; the next sync() computes the range anew.
    if (x > h->maximum()) h->setMaximum(x);
    if (x != h->value()) {
      settingScroll_ = true;
      h->setValue(x);
      settingScroll_ = false;
      repaint_();
    }
  }
}

void Scroller::barsMoved(int dy) {
  // A purely horizontal move has dy 0 and leaves the top alone, but still needs the repaint.
  if (!settingScroll_ && dy != 0) layout_.setTop(static_cast<long long>(area_.verticalScrollBar()->value()));
  repaint_();
}

void Scroller::resetHorizontal() {
  settingScroll_ = true;
  area_.horizontalScrollBar()->setValue(0);
  settingScroll_ = false;
}

}  // namespace richedit
