#pragma once
// The application's standard error report: an error raised inside a command ends that
// command and is shown in one error box; the program goes on.
#include <QApplication>
#include <QString>

#include <exception>
#include <utility>

namespace platform {

// Shows the standard error box (application title, stop icon, OK) through the modal seam.
void showStandardError(const QString& text);
// The text of the exception in flight (call inside a catch block).
QString currentErrorText();

// Runs one handler under the guard.
template <class F>
void guarded(F&& handler) {
  try {
    std::forward<F>(handler)();
  } catch (...) {
    showStandardError(currentErrorText());
  }
}

// Wraps a handler so that connecting it to a signal puts it under the guard.
template <class F>
auto guard(F handler) {
  return [handler = std::move(handler)](auto&&... args) mutable {
    guarded([&] { handler(std::forward<decltype(args)>(args)...); });
  };
}

// The application object: every event handler runs under the guard, so an error that
// escapes a handler reaches the error box instead of ending the program.
class GuardedApplication : public QApplication {
 public:
  GuardedApplication(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace platform
