#pragma once
// A panel whose right edge the user drags to change its width: the 4 rightmost pixel
// columns show the left-right sizing cursor and start the drag; nowhere else on the
// panel's own surface does the mouse do anything. Each width change is followed by
// the panel's resize event and the Resize signal.
#include <QFrame>

namespace support {

class TSplitPanel : public QFrame {
  Q_OBJECT

 public:
  explicit TSplitPanel(QWidget* parent = nullptr);

  // Whether x (panel coordinates) lies in the sizing strip.
  bool inSizingStrip(int x) const { return x > width() - 5; }

  // Sets the width: a fixed width inside a layout (which would otherwise override it),
  // a plain resize where the panel is placed by hand or by an aligner.
  void setPanelWidth(int width);

 signals:
  void Resize();

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void leaveEvent(QEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void childEvent(QChildEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void showCursorFor(int x);

  bool dragging_ = false;
  int dragStartX_ = 0;      // global x where the drag began
  int dragStartWidth_ = 0;
};

}  // namespace support
