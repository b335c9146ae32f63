/*
 * Turns an exception that leaves a handler into one error box. The catch blocks here and in the
 * guard templates call currentErrorText to word the exception and showStandardError to display it
 * through modal(), so a scripted seam receives these errors too.
 */
#include "platform/qt/error_report.h"

#include <new>
#include <stdexcept>

#include "platform/qt/modal.h"
#include "platform/qt/sjis_qt.h"

namespace platform {

void showStandardError(const QString& text) {
  MessageRequest r;
  r.parent = QApplication::activeWindow();
  r.caption = QApplication::applicationDisplayName().isEmpty()
                  ? QApplication::applicationName()
                  : QApplication::applicationDisplayName();
  r.text = text;
  r.icon = MessageIcon::Error;
  r.buttons = r.defaultButton = r.escapeButton = ButtonOk;
  modal().message(r);
}

QString currentErrorText() {
  try {
    // Rethrows the current exception to sort it by type; with none in flight this would end the
    // program. bad_alloc must be caught before its base class exception.
    throw;
  } catch (const std::bad_alloc&) {
    return tr8("メモリが不足しています");
  } catch (const std::exception& e) {
    // Our own errors carry Shift_JIS; the standard library's are ASCII, which is the same.
    return toQString(e.what());
  } catch (...) {
    return tr8("予期しないエラーが発生しました");
  }
}

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    showStandardError(currentErrorText());
    // The event counts as not handled, and the event loop goes on.
    return false;
  }
}

}  // namespace platform
