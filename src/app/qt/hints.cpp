#include "app/qt/hints.h"

#include <QApplication>
#include <QHelpEvent>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QToolTip>
#include <QWidget>

#include <algorithm>

namespace app {
namespace {

ApplicationHintState state{true, 700, 0};  // Qt's own timing until configured

// The delay before a tool tip appears is a style hint that QApplication asks its style.
class HintStyle : public QProxyStyle {
 public:
  using QProxyStyle::QProxyStyle;
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* ret) const override {
    if (hint == SH_ToolTip_WakeUpDelay) return std::max(state.pause, 0);
    return QProxyStyle::styleHint(hint, option, widget, ret);
  }
};

// Every tool tip request of the application passes here: swallowed while hints are off,
// shown for the configured time while they are on.
class HintFilter : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::ToolTip) return false;
    if (!state.on) {
      QToolTip::hideText();
      return true;
    }
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->toolTip().isEmpty() || state.hide <= 0) return false;
    auto* help = static_cast<QHelpEvent*>(event);
    QToolTip::showText(help->globalPos(), widget->toolTip(), widget, QRect(), state.hide);
    return true;
  }
};

void install() {
  static QPointer<HintFilter> filter;
  if (filter) return;
  filter = new HintFilter(qApp);
  qApp->installEventFilter(filter);
  if (!dynamic_cast<HintStyle*>(QApplication::style()))
    QApplication::setStyle(new HintStyle(QStyleFactory::create(QApplication::style()->name())));
}

}  // namespace

void setApplicationHints(int pause, int hide) {
  state = {pause != 0 && hide != 0, pause, hide};
  install();
  if (!state.on) QToolTip::hideText();
}

void installApplicationHints() { install(); }

ApplicationHintState applicationHints() { return state; }

}  // namespace app
