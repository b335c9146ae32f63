/*
 * Checks that the page control emits pageChosen for a mouse press on a tab and stays silent when
 * code adds, switches or deletes pages.
 */
#include "app/qt/controls.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTabBar>

using namespace app;

namespace {

TEST(PageControl, ReportsOnlyTheChangesTheUserMakes) {
  PageControl pages(nullptr);
  int changes = 0;
  QObject::connect(&pages, &PageControl::pageChosen, [&] { ++changes; });
  for (const char* name : {"a", "b", "c"}) pages.addTab(new QWidget, QLatin1String(name));
  pages.setTabHeight(16);
  pages.resize(300, 200);
  pages.show();
  QApplication::processEvents();
  EXPECT_EQ(pages.tabBar()->tabRect(0).height(), 16);

  pages.setCurrentIndex(1);
  delete pages.widget(0);
  EXPECT_EQ(changes, 0) << "changes made by the program";

  QTabBar* bar = pages.tabBar();
  // Page "a" is gone, so the current "b" is now at 0 and "c" at 1; the press therefore makes a
  // real change.
  QPoint at = bar->tabRect(1).center();
  QMouseEvent press(QEvent::MouseButtonPress, at, bar->mapToGlobal(at), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(bar, &press);
  EXPECT_EQ(pages.currentIndex(), 1);
  EXPECT_EQ(changes, 1);
  // Back to "b" by code, so the count stays at 1.
  pages.setCurrentIndex(0);
  EXPECT_EQ(changes, 1);
}

}  // namespace
