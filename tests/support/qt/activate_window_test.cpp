/*
 * Shows real Qt windows in the test's own process and asks ActivateWindow for them by title, class
 * name and process id. The answer is checked twice: by the value returned, and by which window Qt
 * then holds active or what state it is in. Events are processed after showing or minimising, so
 * that the window states have settled before the search.
 */
#include "support/qt/activate_window.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QWidget>

#include "platform/sjis_codec.h"

using namespace support;

namespace probe {
// Q_OBJECT gives the class its own meta-object, whose name is probe::Form. Without it Qt would
// report QWidget, and the search for Form would find nothing.
class Form : public QWidget {
  Q_OBJECT
};
}  // namespace probe
using platform::sj;

TEST(ActivateWindow, ExactTitleThenFirstPrefixInCreationOrder) {
  // Made in the order b, a, c, but shown (and so created as windows) a, b, c.
  QWidget b, a;
  QDialog c;
  probe::Form f;
  a.setWindowTitle(QString::fromUtf8("Quillmark - 無題1.html"));
  b.setWindowTitle(QString::fromUtf8("Quillmark - 無題2.html"));
  c.setWindowTitle(QStringLiteral("Quillmark"));
  a.show();
  b.show();
  c.show();
  f.setWindowTitle(QStringLiteral("Quillmark"));
  f.show();
  QApplication::processEvents();
  // An empty class name or a pid of 0 puts no condition on the search.
  struct Case {
    std::string title, className;
    std::uint32_t pid;
    QWidget* expected;
  } cases[] = {
      {"Quillmark", "", 0, &c},                 // exact before prefix
      {"Quillmark - ", "", 0, &a},              // first of two prefixes
      {sj("Quillmark - 無題2"), "", 0, &b},
      {"Quillmark", "QWidget", 0, &a},          // exact title of another class: prefix
      {"Quillmark", "Form", 0, &f},             // the class without its namespace
      {"", "", static_cast<std::uint32_t>(::getpid()), &a},
  };
  // The windows stay open across the cases, so the one activated by the case before must not
  // affect the next search.
  for (const auto& w : cases) {
    EXPECT_TRUE(ActivateWindow(w.title, w.className, w.pid)) << w.title;
    EXPECT_EQ(QApplication::activeWindow(), w.expected) << w.title;
  }
}

TEST(ActivateWindow, MinimisedWindowComesBackInTheStateItHad) {
  struct Case {
    bool maximised;
  } cases[] = {{false}, {true}};
  for (const auto& c : cases) {
    // The window lives for one case only, so the second search cannot find the first case's
    // window.
    QWidget w;
    w.setWindowTitle(QStringLiteral("Quillmark"));
    if (c.maximised)
      w.showMaximized();
    else
      w.show();
    QApplication::processEvents();
    w.showMinimized();
    QApplication::processEvents();
    ASSERT_TRUE(w.isMinimized());
    EXPECT_TRUE(ActivateWindow("Quillmark", "", 0));
    EXPECT_FALSE(w.isMinimized());
    EXPECT_EQ(w.isMaximized(), c.maximised);
  }
}

TEST(ActivateWindow, NoWindowFoundAnswersFalseAtOnce) {
  QWidget a;
  a.setWindowTitle(QStringLiteral("Quillmark"));
  a.show();
  QWidget hidden;
  hidden.setWindowTitle(QStringLiteral("Hidden"));
  QElapsedTimer clock;
  clock.start();
  // Titles are compared with their case: the only visible window is Quillmark.
  EXPECT_FALSE(ActivateWindow("quillmark", "", 0));
  EXPECT_FALSE(ActivateWindow("Hidden", "", 0));
  EXPECT_FALSE(ActivateWindow("", "", static_cast<std::uint32_t>(::getpid()) + 1));
  // Milliseconds for the three failed searches together; a search that waited for a window to turn
  // up would exceed them.
  EXPECT_LT(clock.elapsed(), 500);
}

#include "activate_window_test.moc"
