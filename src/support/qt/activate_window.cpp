#include "support/qt/activate_window.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <unistd.h>

#include "platform/qt/sjis_qt.h"
#include "support/window_match.h"

namespace support {

bool ActivateWindow(const std::string& title, const std::string& className,
                    std::uint32_t processId) {
  // QGuiApplication keeps its windows in the order they were made; each top-level
  // widget has one once it has been shown.
  std::vector<QWidget*> widgets;
  std::vector<WindowCandidate> candidates;
  const std::uint32_t self = static_cast<std::uint32_t>(::getpid());
  for (QWindow* window : QGuiApplication::topLevelWindows()) {
    QWidget* w = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
      if (top->windowHandle() == window) w = top;
    if (!w || !w->isVisible()) continue;
    widgets.push_back(w);
    // The window's own title: the widget's, with its "[*]" placeholder worked out.
    std::string windowClass = w->metaObject()->className();
    if (auto colons = windowClass.rfind("::"); colons != std::string::npos)
      windowClass.erase(0, colons + 2);  // the class, not its namespace
    candidates.push_back({platform::fromQString(window->title()), windowClass, self});
  }
  int found = findWindow(candidates, title, className, processId);
  if (found < 0) return false;
  QWidget* w = widgets[static_cast<std::size_t>(found)];
  // Out of the task bar in the state it had before, maximised or not.
  if (w->isMinimized()) w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
  w->raise();
  w->activateWindow();
  QElapsedTimer clock;
  clock.start();
  while (QApplication::activeWindow() != w) {
    if (clock.elapsed() >= kActivateWaitMs) return false;
    // Lets the window system's answer come in without spinning.
    QEventLoop wait;
    QTimer::singleShot(10, &wait, &QEventLoop::quit);
    wait.exec();
  }
  return true;
}

}  // namespace support
