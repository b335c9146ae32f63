#include "support/qt/message_box.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "platform/qt/sjis_qt.h"
#include "platform/sjis_codec.h"
#include "support/placement.h"
#include "support/qt/sound.h"

namespace support {
namespace {

// A form's left, top, width and height are those of its frame.
Rect rectOf(const QWidget* w) {
  QRect r = w->isWindow() ? w->frameGeometry() : w->geometry();
  return {r.x(), r.y(), r.width(), r.height()};
}

// The same on the screen, where the message box goes, for a control as well.
Rect screenRectOf(const QWidget* w) {
  if (w->isWindow()) return rectOf(w);
  QPoint p = w->mapToGlobal(QPoint(0, 0));
  return {p.x(), p.y(), w->width(), w->height()};
}

struct KindLook {
  const char* caption;
  platform::MessageIcon icon;
};

const KindLook& lookOf(int kind) {
  static const KindLook kLooks[] = {
      {"警告", platform::MessageIcon::Warning},
      {"ｴﾗｰ", platform::MessageIcon::Error},
      {"情報", platform::MessageIcon::Information},
      {"確認", platform::MessageIcon::Question},
  };
  return kLooks[kind >= 0 && kind <= 3 ? kind : 0];
}

}  // namespace

platform::MessageRequest messageBoxRequest(QWidget* window, const std::string& text, int kind,
                                           int buttons) {
  platform::MessageRequest r;
  r.parent = window;
  r.caption = platform::tr8(lookOf(kind).caption);
  r.icon = lookOf(kind).icon;
  r.text = platform::toQString(text);
  r.buttons = buttons;
  r.defaultButton = (buttons & platform::ButtonOk) ? platform::ButtonOk : platform::ButtonYes;
  r.escapeButton = (buttons & platform::ButtonCancel) ? platform::ButtonCancel
                   : (buttons & platform::ButtonNo)   ? platform::ButtonNo
                                                      : platform::ButtonOk;
  QScreen* screen = window ? window->screen() : QGuiApplication::primaryScreen();
  if (screen) r.maxTextWidth = halfRoundedEven(screen->geometry().width());
  if (window) {
    Point p = messageBoxOrigin(text.size(), screenRectOf(window));
    if (p.x >= 0) r.left = p.x;
    if (p.y >= 0) r.top = p.y;
  }
  return r;
}

int MessageBoxOver(QWidget* window, const std::string& text, int kind, int buttons,
                   int helpContext) {
  (void)helpContext;  // every caller passes 0; the box has no help button
  platform::MessageRequest r = messageBoxRequest(window, text, kind, buttons);
  PlayMessageSound(kind);
  return platform::modal().message(r);
}

void CentreOver(QWidget* reference, QWidget* control) {
  if (!reference || !control) return;
  // A form not yet shown has not taken the size its layout gives it.
  if (control->isWindow() && !control->testAttribute(Qt::WA_Resized) && !control->isVisible())
    control->adjustSize();
  Rect ref = rectOf(reference);
  Rect own = rectOf(control);
  Point p = centreOverOrigin(ref, own.width, own.height);
  control->move(p.x, p.y);
}

}  // namespace support
