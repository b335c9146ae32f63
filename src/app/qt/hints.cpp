#include "app/qt/hints.h"

#include <QApplication>
#include <QHelpEvent>
#include <QIconEngine>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QToolTip>
#include <QWidget>

#include <algorithm>

namespace app {
namespace {

ApplicationHintState state{true, 700, 0};  // Qt's own timing until configured

// A picture of the style's own, looked for when it is first drawn.
class LaterStandardIcon : public QIconEngine {
 public:
  LaterStandardIcon(QStyle* style, QStyle::StandardPixmap which) : style_(style), which_(which) {}
  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    icon().paint(painter, rect, Qt::AlignCenter, mode, state);
  }
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return icon().pixmap(size, mode, state);
  }
  QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return icon().actualSize(size, mode, state);
  }
  QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
    return icon().availableSizes(mode, state);
  }
  bool isNull() override { return icon().isNull(); }
  QString key() const override { return QStringLiteral("LaterStandardIcon"); }
  QIconEngine* clone() const override { return new LaterStandardIcon(*this); }

 private:
  const QIcon& icon() {
    if (!resolved_) {
      resolved_ = true;
      icon_ = (style_ ? style_.data() : QApplication::style())->standardIcon(which_);
    }
    return icon_;
  }
  QPointer<QStyle> style_;
  QStyle::StandardPixmap which_;
  bool resolved_ = false;
  QIcon icon_;
};

// The delay before a tool tip appears is a style hint that QApplication asks its style.
class HintStyle : public QProxyStyle {
 public:
  using QProxyStyle::QProxyStyle;
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* ret) const override {
    if (hint == SH_ToolTip_WakeUpDelay) return std::max(state.pause, 0);
    return QProxyStyle::styleHint(hint, option, widget, ret);
  }
  // Every menu bar is given the picture of its button for items that do not fit, which
  // is rarely seen; reading it asks every image plug-in, which costs a start more than
  // the rest of the menu bar.
  QIcon standardIcon(StandardPixmap which, const QStyleOption* option,
                     const QWidget* widget) const override {
    if (which == SP_ToolBarHorizontalExtensionButton && !option)
      return QIcon(new LaterStandardIcon(baseStyle(), which));
    return QProxyStyle::standardIcon(which, option, widget);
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
