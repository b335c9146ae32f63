/*
 * Checks that installing the application hints also leaves a proxy style on the application, and
 * that a crowded menu bar's overflow button shows the picture of the style beneath that proxy. The
 * two icons are rendered at 16 by 16 and compared as images.
 */
#include "app/qt/hints.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMenuBar>
#include <QProxyStyle>
#include <QToolButton>

TEST(ApplicationStyle, AMenuBarTooNarrowForItsMenusShowsTheStylesPictureOnItsButton) {
  app::installApplicationHints();
  QWidget window;
  auto* bar = new QMenuBar(&window);
  for (int i = 0; i < 12; ++i) bar->addMenu(QStringLiteral("Menu %1").arg(i));
  bar->setGeometry(0, 0, 120, 24);
  window.resize(120, 60);
  window.show();
  // The bar lays out its menus and reveals the button while events are handled, so the button is
  // looked up only afterwards.
  QApplication::processEvents();
  auto* more = bar->findChild<QToolButton*>();
  ASSERT_NE(more, nullptr);
  ASSERT_TRUE(more->isVisible()) << "the menus do not fit";
  const QImage drawn = more->icon().pixmap(16, 16).toImage();
  auto* style = qobject_cast<QProxyStyle*>(QApplication::style());
  ASSERT_NE(style, nullptr);
  const QImage expected = style->baseStyle()
                              ->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton)
                              .pixmap(16, 16)
                              .toImage();
  ASSERT_FALSE(expected.isNull());
  EXPECT_EQ(drawn, expected);
}
