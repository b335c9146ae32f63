#pragma once
// Painting the control: the lines in view are drawn into an image of the viewport's size
// and drawn again only when what they show changes, so that a keystroke repaints one
// line however full the view is. The caret blinks on top.
#include <QBasicTimer>
#include <QImage>
#include <QObject>
#include <QPalette>
#include <QRect>
#include <QSize>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

class QPainter;
class QWidget;

namespace richedit {

class Layout;
class RichTextModel;

class Canvas : public QObject {
 public:
  // What one paint shows besides the text.
  struct Frame {
    QPalette palette;
    bool focused = false;
    bool showSelection = false;
    std::size_t selStart = 0, selEnd = 0;
    int xOffset = 0;  // horizontal scrolling
  };
  // Draws the part `dirty` of the viewport.
  void paint(QPainter& painter, QWidget& viewport, const QRect& dirty, Layout& layout,
             const RichTextModel& model, const Frame& frame);
  // The caret, where it is shown at this moment of its blinking.
  void paintCaret(QPainter& painter, const QWidget& viewport, const QRect& caret,
                  const QPalette& palette);

  // The caret shows at once and then blinks; stop hides it until the next start.
  void startBlinking();
  void stopBlinking();
  bool caretShown() const { return caretShown_; }
  // Called at every blink.
  std::function<void()> onBlink;

 protected:
  void timerEvent(QTimerEvent* event) override;

 private:
  // What one row of the image shows.
  struct Slot {
    std::size_t line;
    int y, height;
    std::uint64_t serial;
    std::size_t selA, selB;
    bool breakSel;
    bool operator==(const Slot&) const = default;
  };
  // What the whole image depends on.
  struct Key {
    QSize size;
    qreal dpr;
    int xOffset;
    qint64 palette;
    bool focused;
    bool operator==(const Key&) const = default;
  };

  QImage image_;
  Key key_{};
  std::vector<Slot> rows_;
  int tail_ = -1;
  QBasicTimer blinkTimer_;
  bool caretShown_ = true;
};

}  // namespace richedit
