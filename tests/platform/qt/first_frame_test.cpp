// Work held back until a window has shown its first frame.
#include "platform/qt/first_frame.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

// A window that notes its paints and the input that reaches it.
class Window : public QWidget {
 public:
  explicit Window(Log& log) : log_(log) { resize(120, 80); }

 protected:
  void paintEvent(QPaintEvent*) override { log_.push_back("paint"); }
  void keyPressEvent(QKeyEvent*) override { log_.push_back("input"); }
  void mousePressEvent(QMouseEvent*) override { log_.push_back("input"); }
  void closeEvent(QCloseEvent*) override { log_.push_back("input"); }

 private:
  // Paints, input and the held-back work go into one list owned by the test, so their order can be
  // compared. The list must outlive the window, which is why each test declares it first.
  Log& log_;
};

// Runs the event loop until done() holds or the time is up. Without a condition it uses the full
// time, which is how the tests show that something does not happen.
void processEventsFor(int ms, const std::function<bool()>& done = [] { return false; }) {
  QElapsedTimer t;
  t.start();
  while (!done() && t.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 10);
}

int count(const Log& log, const std::string& what) {
  return static_cast<int>(std::count(log.begin(), log.end(), what));
}

}  // namespace

TEST(FirstFrame, TheWorkFollowsTheFirstPaintAndRunsOnce) {
  Log log;
  Window w(log);
  platform::afterFirstFrame(&w, [&] { log.push_back("work"); });
  w.show();
  EXPECT_EQ(count(log, "work"), 0) << "not while the window is being shown";
  processEventsFor(2000, [&] { return count(log, "work") > 0; });
  ASSERT_EQ(count(log, "work"), 1);
  EXPECT_EQ(log.front(), "paint");
  // repaint() draws at once, so this is a second paint after the work has run; it must not start
  // the work again.
  w.repaint();
  processEventsFor(100);
  EXPECT_EQ(count(log, "work"), 1);
}

TEST(FirstFrame, InputBeforeTheFirstFrameWaitsForTheWork) {
  struct Case {
    const char* what;
    std::function<void(QWidget&)> send;
  } cases[] = {
      {"key", [](QWidget& w) {
         QKeyEvent e(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
         QApplication::sendEvent(&w, &e);
       }},
      {"click", [](QWidget& w) {
         QMouseEvent e(QEvent::MouseButtonPress, QPointF(5, 5), w.mapToGlobal(QPointF(5, 5)),
                       Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
         QApplication::sendEvent(&w, &e);
       }},
      {"close", [](QWidget& w) { w.close(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Log log;
    Window w(log);  // never shown, so never drawn
    platform::afterFirstFrame(&w, [&] { log.push_back("work"); });
    c.send(w);
    // sendEvent and close() deliver directly and no event loop runs here, so the work must have
    // run inside the delivery, ahead of the window's own handler.
    EXPECT_EQ(log, (Log{"work", "input"}));
    // The second event finds no work waiting.
    c.send(w);
    EXPECT_EQ(count(log, "work"), 1);
  }
}

TEST(FirstFrame, WorkNeededSoonerRunsAtOnceAndOnlyThen) {
  Log log;
  Window w(log);
  Window other(log);
  platform::afterFirstFrame(&w, [&] { log.push_back("work"); });
  platform::runFirstFrameWorkNow(&other);
  EXPECT_TRUE(log.empty()) << "another window's work is its own";
  platform::runFirstFrameWorkNow(&w);
  EXPECT_EQ(log, Log{"work"});
  w.show();
  // Leaves time for the first paint and for a delayed start, either of which would run the work a
  // second time if it were still held.
  processEventsFor(700);
  platform::runFirstFrameWorkNow(&w);
  EXPECT_EQ(count(log, "work"), 1);
}

TEST(FirstFrame, AWindowThatIsNotDrawnGetsTheWorkSoonAfterItIsShown) {
  Log log;
  Window w(log);
  w.setUpdatesEnabled(false);  // shown, but never painted
  platform::afterFirstFrame(&w, [&] { log.push_back("work"); });
  // The window is not shown yet, so the wait must pass without the work: time alone does not start
  // it, being shown does.
  processEventsFor(700);
  EXPECT_EQ(count(log, "work"), 0) << "nothing while it is hidden";
  w.show();
  processEventsFor(2000, [&] { return count(log, "work") > 0; });
  // The whole log is compared: an entry "paint" would mean that the window was drawn after all and
  // the case not tested.
  EXPECT_EQ(log, Log{"work"});
}

TEST(FirstFrame, NothingRunsOnceTheWindowIsGone) {
  Log log;
  auto w = std::make_unique<Window>(log);
  platform::afterFirstFrame(w.get(), [&] { log.push_back("work"); });
  w->show();
  // Destroyed before any event is processed, so the work is still waiting at this point. The log
  // lives on, and a late run would be counted in it.
  w.reset();
  processEventsFor(700);
  EXPECT_EQ(count(log, "work"), 0);
}
