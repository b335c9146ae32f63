#pragma once
// Small controls of the main window that plain Qt widgets do not give as such: a bevel
// line, a page control whose tab height is fixed and which reports only the changes of
// page the user makes, and the arrangement of aligned children.
#include <QFrame>
#include <QPointer>
#include <QTabBar>
#include <QTabWidget>

#include <vector>

#include "app/align.h"

namespace app {

// A panel that reports each change of its size.
class Panel : public QFrame {
  Q_OBJECT
 public:
  using QFrame::QFrame;

 signals:
  void resized();

 protected:
  void resizeEvent(QResizeEvent* e) override;
};

// A line along the top or the bottom edge, drawn sunken as a frame line.
class Bevel : public QWidget {
 public:
  enum class Shape { TopLine, BottomLine };
  Bevel(Shape shape, QWidget* parent);

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  Shape shape_;
};

class PageControl;

class TabBar : public QTabBar {
 public:
  explicit TabBar(PageControl* owner);
  int tabHeight = 0;  // 0: the style's height

 protected:
  QSize tabSizeHint(int index) const override;
  QSize minimumTabSizeHint(int index) const override;
  void mousePressEvent(QMouseEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;

 private:
  PageControl* owner_;
};

class PageControl : public QTabWidget {
  Q_OBJECT
 public:
  explicit PageControl(QWidget* parent);
  void setTabHeight(int pixels);
  int tabHeight() const { return bar_->tabHeight; }

 signals:
  // The user chose another page (mouse, wheel or keyboard); changes made by the program
  // (adding, removing or activating pages) are not reported.
  void pageChosen();

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void paintEvent(QPaintEvent* e) override;

 private:
  friend class TabBar;
  template <class F>
  void byUser(F&& f) {
    bool was = userChanging_;
    userChanging_ = true;
    f();
    userChanging_ = was;
  }
  TabBar* bar_;
  bool userChanging_ = false;
};

// Keeps the aligned children of a container arranged: when the container changes size,
// and when an aligned child changes its own size (a panel whose edge is dragged).
class Aligner : public QObject {
 public:
  explicit Aligner(QWidget* container);
  void add(QWidget* control, Align align);
  void realign();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* container_;
  std::vector<std::pair<QPointer<QWidget>, Align>> controls_;
  bool aligning_ = false;
};

}  // namespace app
