#include "app/qt/controls.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QStyleOptionTabWidgetFrame>
#include <QStylePainter>
#include <QWheelEvent>

namespace app {

void Panel::resizeEvent(QResizeEvent* e) {
  QFrame::resizeEvent(e);
  emit resized();
}

Bevel::Bevel(Shape shape, QWidget* parent) : QWidget(parent), shape_(shape) {}

void Bevel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  int y = shape_ == Shape::TopLine ? 0 : height() - 2;
  p.setPen(palette().color(QPalette::Dark));
  p.drawLine(0, y, width() - 1, y);
  p.setPen(palette().color(QPalette::Light));
  p.drawLine(0, y + 1, width() - 1, y + 1);
}

TabBar::TabBar(PageControl* owner) : QTabBar(owner), owner_(owner) {}

QSize TabBar::tabSizeHint(int index) const {
  QSize s = QTabBar::tabSizeHint(index);
  if (tabHeight > 0) s.setHeight(tabHeight);
  return s;
}

QSize TabBar::minimumTabSizeHint(int index) const {
  QSize s = QTabBar::minimumTabSizeHint(index);
  if (tabHeight > 0) s.setHeight(tabHeight);
  return s;
}

void TabBar::mousePressEvent(QMouseEvent* e) {
  owner_->byUser([&] { QTabBar::mousePressEvent(e); });
}

void TabBar::wheelEvent(QWheelEvent* e) {
  owner_->byUser([&] { QTabBar::wheelEvent(e); });
}

PageControl::PageControl(QWidget* parent) : QTabWidget(parent), bar_(new TabBar(this)) {
  setTabBar(bar_);
  connect(this, &QTabWidget::currentChanged, this, [this](int) {
    if (userChanging_) emit pageChosen();
  });
}

void PageControl::setTabHeight(int pixels) {
  bar_->tabHeight = pixels;
  // The bar caches its tab sizes; changing the font makes it measure them again.
  bar_->setFont(bar_->font());
  bar_->updateGeometry();
  updateGeometry();
}

// Qt's raster engine hands a run of more than 95 spans to a pool of threads, which a
// frame as tall as the document pages' would start (and wait for) in the first frame;
// painted in bands of fewer rows it stays on this thread and looks the same.
void PageControl::paintEvent(QPaintEvent* e) {
  if (documentMode()) {
    QTabWidget::paintEvent(e);
    return;
  }
  constexpr int kBandRows = 32;
  QStyleOptionTabWidgetFrame frame;
  initStyleOption(&frame);
  frame.rect = style()->subElementRect(QStyle::SE_TabWidgetTabPane, &frame, this);
  QStylePainter p(this);
  const QRect area = e->rect();
  for (int top = area.top(); top <= area.bottom(); top += kBandRows) {
    p.setClipRect(QRect(area.left(), top, area.width(), kBandRows));
    p.drawPrimitive(QStyle::PE_FrameTabWidget, frame);
  }
}

void PageControl::keyPressEvent(QKeyEvent* e) {
  byUser([&] { QTabWidget::keyPressEvent(e); });
}

Aligner::Aligner(QWidget* container) : QObject(container), container_(container) {
  container->installEventFilter(this);
}

void Aligner::add(QWidget* control, Align align) {
  controls_.emplace_back(control, align);
  if (align != Align::NotAligned) control->installEventFilter(this);
  realign();
}

void Aligner::realign() {
  if (aligning_) return;
  aligning_ = true;
  std::vector<AlignedControl> items;
  std::vector<QWidget*> widgets;
  for (auto& [w, align] : controls_) {
    if (!w || w->isHidden() || align == Align::NotAligned) continue;
    QRect g = w->geometry();
    // A control that knows the height it needs at a width (the menu bar, which wraps)
    // gets that height along the top or bottom edge.
    if (align == Align::Top || align == Align::Bottom) {
      int h = w->heightForWidth(container_->width());
      if (h > 0) g.setHeight(h);
    }
    items.push_back({align, {g.x(), g.y(), g.width(), g.height()}});
    widgets.push_back(w);
  }
  alignControls({0, 0, container_->width(), container_->height()}, items);
  for (std::size_t i = 0; i < items.size(); ++i) {
    const Rect& b = items[i].bounds;
    widgets[i]->setGeometry(b.left, b.top, b.width, b.height);
  }
  aligning_ = false;
}

bool Aligner::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
      realign();
      break;
    default:
      break;
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace app
