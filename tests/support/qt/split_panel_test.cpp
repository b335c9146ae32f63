#include "support/qt/split_panel.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QWidget>

using namespace support;

namespace {

void mouse(QWidget& w, QEvent::Type type, int x, Qt::MouseButtons buttons) {
  QPointF local(x, 50);
  QPointF global = QPointF(w.mapToGlobal(QPoint(0, 0))) + local;
  Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
  QMouseEvent e(type, local, global, button, buttons, Qt::NoModifier);
  QApplication::sendEvent(&w, &e);
}

// Presses at x, drags by dx, releases; x and dx in the panel's coordinates at the press.
void drag(TSplitPanel& panel, int x, int dx) {
  QPoint origin = panel.mapToGlobal(QPoint(0, 0));
  auto send = [&](QEvent::Type type, int gx, Qt::MouseButton button, Qt::MouseButtons buttons) {
    QPointF global(gx, origin.y() + 50);
    QPointF local = QPointF(panel.mapFromGlobal(global.toPoint()));
    QMouseEvent e(type, local, global, button, buttons, Qt::NoModifier);
    QApplication::sendEvent(&panel, &e);
  };
  send(QEvent::MouseButtonPress, origin.x() + x, Qt::LeftButton, Qt::LeftButton);
  send(QEvent::MouseMove, origin.x() + x + dx / 2, Qt::NoButton, Qt::LeftButton);
  send(QEvent::MouseMove, origin.x() + x + dx, Qt::NoButton, Qt::LeftButton);
  send(QEvent::MouseButtonRelease, origin.x() + x + dx, Qt::LeftButton, Qt::NoButton);
}

}  // namespace

TEST(SplitPanel, OnlyTheFourRightmostColumnsShowTheSizingCursor) {
  QWidget form;
  form.resize(600, 400);
  TSplitPanel panel(&form);
  panel.setGeometry(0, 0, 164, 400);
  form.show();
  struct Case {
    int x;
    bool sizing;
  } cases[] = {{163, true}, {162, true}, {161, true}, {160, true}, {159, false}, {0, false}, {80, false}};
  for (const auto& c : cases) {
    mouse(panel, QEvent::MouseMove, c.x, Qt::NoButton);
    EXPECT_EQ(panel.testAttribute(Qt::WA_SetCursor) && panel.cursor().shape() == Qt::SizeHorCursor,
              c.sizing)
        << c.x;
  }
}

TEST(SplitPanel, SizingCursorStaysOffTheChildren) {
  // The pointer goes from the strip straight onto a child: the panel itself hears
  // nothing of it, and a child without a cursor of its own shows the panel's.
  QWidget form;
  form.resize(600, 400);
  TSplitPanel panel(&form);
  panel.setGeometry(0, 0, 164, 400);
  auto* child = new QWidget(&panel);
  child->setGeometry(2, 2, 158, 396);
  form.show();
  mouse(panel, QEvent::MouseMove, 162, Qt::NoButton);
  ASSERT_EQ(panel.cursor().shape(), Qt::SizeHorCursor);
  QEnterEvent enter(QPointF(157, 50), QPointF(157, 50), child->mapToGlobal(QPointF(157, 50)));
  QApplication::sendEvent(child, &enter);
  EXPECT_NE(child->cursor().shape(), Qt::SizeHorCursor);
  // Back on the strip, the sizing cursor shows again.
  mouse(panel, QEvent::MouseMove, 163, Qt::NoButton);
  EXPECT_EQ(panel.cursor().shape(), Qt::SizeHorCursor);
}

TEST(SplitPanel, DraggingTheStripChangesTheWidthAndEachChangeIsReported) {
  QWidget form;
  form.resize(600, 400);
  TSplitPanel panel(&form);
  panel.setGeometry(0, 0, 164, 400);
  form.show();
  std::vector<int> widths;
  QObject::connect(&panel, &TSplitPanel::Resize, [&] { widths.push_back(panel.width()); });
  struct Case {
    int x, dx, width;
  } cases[] = {
      {163, 40, 204},   // wider
      {200, -60, 144},  // narrower, grabbed at the strip's left column
      {139, 30, 144},   // the fifth column from the right does nothing
      {60, 30, 144},
      {140, -500, 5},   // never narrower than the strip
      {4, 1000, 600},   // nor wider than the form
  };
  for (const auto& c : cases) {
    widths.clear();
    int before = panel.width();
    drag(panel, c.x, c.dx);
    EXPECT_EQ(panel.width(), c.width) << c.x << " " << c.dx;
    EXPECT_EQ(panel.height(), 400);
    if (c.width != before) {
      ASSERT_FALSE(widths.empty());
      EXPECT_EQ(widths.back(), c.width);
    } else {
      EXPECT_TRUE(widths.empty());
    }
  }
  // Placed by hand, the panel still takes any width its owner gives it.
  panel.resize(250, 400);
  EXPECT_EQ(panel.width(), 250);
}

TEST(SplitPanel, WidthHoldsInsideALayout) {
  QWidget form;
  form.resize(600, 400);
  auto* layout = new QHBoxLayout(&form);
  auto* panel = new TSplitPanel;
  layout->addWidget(panel);
  panel->setPanelWidth(164);
  layout->addWidget(new QWidget, 1);
  form.show();
  QApplication::processEvents();
  ASSERT_EQ(panel->width(), 164);
  drag(*panel, 162, 50);
  QApplication::processEvents();
  layout->activate();
  EXPECT_EQ(panel->width(), 214);
}
