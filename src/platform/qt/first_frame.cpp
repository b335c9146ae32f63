#include "platform/qt/first_frame.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <utility>

namespace platform {
namespace {

// Long enough for any window that is drawn to be drawn first.
constexpr int kUndrawnDelayMs = 500;

bool isUserInput(QEvent::Type type) {
  switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::InputMethod:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TabletPress:
    case QEvent::DragEnter:
    case QEvent::Drop:
    case QEvent::Close:
      return true;
    default:
      return false;
  }
}

class FirstFrameWatch : public QObject {
 public:
  FirstFrameWatch(QWidget* window, std::function<void()> work)
      : QObject(window), window_(window), work_(std::move(work)) {
    qApp->installEventFilter(this);
    if (window->isVisible()) startUndrawnTimer();
  }

  void run() {
    if (done_) return;
    done_ = true;
    qApp->removeEventFilter(this);
    std::function<void()> work = std::move(work_);
    deleteLater();
    work();
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // A window of Qt's own gets a close when it is torn down; only widgets get the user's.
    if (isUserInput(event->type()) && watched->isWidgetType()) {
      run();
    } else if (watched == window_ && event->type() == QEvent::Show) {
      startUndrawnTimer();
    } else if (watched == window_ && event->type() == QEvent::Paint && !queued_) {
      // Queued, so that it runs once the frame being painted has gone to the screen.
      queued_ = true;
      QTimer::singleShot(0, this, [this] { run(); });
    }
    return false;
  }

 private:
  void startUndrawnTimer() { QTimer::singleShot(kUndrawnDelayMs, this, [this] { run(); }); }

  QWidget* window_;
  std::function<void()> work_;
  bool queued_ = false;
  bool done_ = false;
};

}  // namespace

void afterFirstFrame(QWidget* window, std::function<void()> work) {
  new FirstFrameWatch(window, std::move(work));
}

void runFirstFrameWorkNow(QWidget* window) {
  for (QObject* child : window->children())
    if (auto* watch = dynamic_cast<FirstFrameWatch*>(child)) watch->run();
}

}  // namespace platform
