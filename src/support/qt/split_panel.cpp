#include "support/qt/split_panel.h"

#include <QChildEvent>
#include <QLayout>
#include <QMouseEvent>

#include <algorithm>

namespace support {
namespace {
// Narrower than this, the strip could no longer be grabbed.
constexpr int kMinimumWidth = 5;
}

TSplitPanel::TSplitPanel(QWidget* parent) : QFrame(parent) {
  setMouseTracking(true);
  setFrameStyle(QFrame::Panel | QFrame::Raised);
}

void TSplitPanel::setPanelWidth(int w) {
  bool inLayout = false;
  if (QWidget* p = parentWidget())
    for (QLayout* l : p->findChildren<QLayout*>())  // nested layouts included
      inLayout = inLayout || l->indexOf(this) >= 0;
  if (inLayout)
    setFixedWidth(w);
  else
    resize(w, height());
}

void TSplitPanel::showCursorFor(int x) {
  if (inSizingStrip(x))
    setCursor(Qt::SizeHorCursor);
  else
    unsetCursor();
}

void TSplitPanel::mousePressEvent(QMouseEvent* e) {
  int x = static_cast<int>(e->position().x());
  if (e->button() == Qt::LeftButton && inSizingStrip(x)) {
    dragging_ = true;
    dragStartX_ = static_cast<int>(e->globalPosition().x());
    dragStartWidth_ = width();
    e->accept();
    return;
  }
  // Not the client area: a press on the panel itself does nothing, and goes no further.
  e->accept();
}

void TSplitPanel::mouseMoveEvent(QMouseEvent* e) {
  if (!dragging_) {
    showCursorFor(static_cast<int>(e->position().x()));
    e->accept();
    return;
  }
  int wanted = dragStartWidth_ + static_cast<int>(e->globalPosition().x()) - dragStartX_;
  int most = parentWidget() ? std::max(kMinimumWidth, parentWidget()->width() - x()) : wanted;
  int w = std::clamp(wanted, kMinimumWidth, std::max(kMinimumWidth, most));
  if (w != width()) setPanelWidth(w);
  e->accept();
}

void TSplitPanel::mouseReleaseEvent(QMouseEvent* e) {
  if (dragging_ && e->button() == Qt::LeftButton) {
    dragging_ = false;
    showCursorFor(static_cast<int>(e->position().x()));
  }
  e->accept();
}

void TSplitPanel::leaveEvent(QEvent* e) {
  if (!dragging_) unsetCursor();
  QFrame::leaveEvent(e);
}

// Going from the strip onto a child brings the panel no leave event, and a child
// without a cursor of its own would go on showing the sizing one.
void TSplitPanel::childEvent(QChildEvent* e) {
  if (e->added())
    e->child()->installEventFilter(this);
  else if (e->removed())
    e->child()->removeEventFilter(this);
  QFrame::childEvent(e);
}

bool TSplitPanel::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::Enter && !dragging_ && watched->parent() == this) unsetCursor();
  return QFrame::eventFilter(watched, e);
}

void TSplitPanel::resizeEvent(QResizeEvent* e) {
  QFrame::resizeEvent(e);
  emit Resize();
}

}  // namespace support
