/*
 * Chooses a tool bar button's icon from the desktop theme or from pictures painted here. Each
 * drawing is laid out once in 16 x 16 units and rendered at two scales into images.
 * drawPicturesAhead can start that work on another thread, leaving the result in a shared future.
 * The first drawnPicture call for a known name takes it from there, or paints everything itself,
 * and the images are then kept for later calls. Starting ahead is therefore of use only before
 * that first call.
 */
#include "app/qt/button_pictures.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <algorithm>
#include <array>
#include <future>
#include <iterator>
#include <vector>

namespace app {
namespace {

constexpr int kSize = 16;

// Outlines with the pen the caller has set and leaves a white brush behind. A fold of 0 makes the
// two corner points coincide, giving a plain rectangle.
void page(QPainter& p, QRectF r, double fold) {
  QPainterPath path;
  path.moveTo(r.left(), r.top());
  path.lineTo(r.right() - fold, r.top());
  path.lineTo(r.right(), r.top() + fold);
  path.lineTo(r.right(), r.bottom());
  path.lineTo(r.left(), r.bottom());
  path.closeSubpath();
  p.setBrush(Qt::white);
  p.drawPath(path);
  if (fold > 0) {
    p.drawLine(QPointF(r.right() - fold, r.top()), QPointF(r.right() - fold, r.top() + fold));
    p.drawLine(QPointF(r.right() - fold, r.top() + fold), QPointF(r.right(), r.top() + fold));
  }
}

// Lines lie 2 units apart: y0 = 4 with a count of 3 draws at 4, 6 and 8. The grey pen stays set
// afterwards.
void textLines(QPainter& p, double x0, double x1, double y0, int count) {
  p.setPen(QPen(QColor(96, 96, 96), 1));
  for (int i = 0; i < count; ++i) p.drawLine(QPointF(x0, y0 + 2 * i), QPointF(x1, y0 + 2 * i));
}

void arrow(QPainter& p, bool left) {
  // A curved arrow: an arc from the right (left) side over the top, with its head.
  QPainterPath path;
  QRectF arc(3, 4, 10, 10);
  // Qt counts angles anticlockwise from three o'clock, so 160 degrees from 0 passes over the top
  // and stops just above the left end; the other case mirrors it.
  if (left) {
    path.arcMoveTo(arc, 0);
    path.arcTo(arc, 0, 160);
  } else {
    path.arcMoveTo(arc, 180);
    path.arcTo(arc, 180, -160);
  }
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QColor(0, 64, 160), 2, Qt::SolidLine, Qt::RoundCap));
  p.drawPath(path);
  // The path's current position is the end of the arc, about (3.3, 7.3) for the left arrow, and
  // the head is built around it.
  QPointF tip = path.currentPosition();
  QPolygonF head;
  double dx = left ? -1 : 1;
  head << tip + QPointF(dx * 3, 3.5) << tip + QPointF(-dx * 3.5, 2.5) << tip + QPointF(dx * 0.5, -2);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0, 64, 160));
  p.drawPolygon(head);
}

// A name without a branch paints nothing, so a new entry in kDrawings needs a branch here as well.
void draw(QPainter& p, const QString& name) {
  const QPen outline(QColor(48, 48, 48), 1);
  p.setPen(outline);
  if (name == QLatin1String("document-new")) {
    page(p, QRectF(3.5, 1.5, 9, 13), 3);
    p.setPen(QPen(QColor(224, 160, 0), 2));
    p.drawLine(QPointF(12, 9), QPointF(12, 15));
    p.drawLine(QPointF(9, 12), QPointF(15, 12));
  } else if (name == QLatin1String("document-open")) {
    p.setBrush(QColor(232, 196, 96));
    p.drawRect(QRectF(1.5, 4.5, 12, 9));
    QPolygonF lid;
    lid << QPointF(4.5, 7.5) << QPointF(15.5, 7.5) << QPointF(12.5, 13.5) << QPointF(1.5, 13.5);
    p.setBrush(QColor(248, 220, 128));
    p.drawPolygon(lid);
  } else if (name == QLatin1String("document-save")) {
    p.setBrush(QColor(64, 96, 176));
    p.drawRect(QRectF(1.5, 1.5, 13, 13));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(4.5, 1.5, 7, 5));
    p.setBrush(QColor(200, 200, 200));
    p.drawRect(QRectF(4.5, 9.5, 7, 5));
  } else if (name == QLatin1String("document-close")) {
    page(p, QRectF(2.5, 1.5, 9, 13), 3);
    p.setPen(QPen(QColor(192, 0, 0), 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(9, 8), QPointF(14, 13));
    p.drawLine(QPointF(14, 8), QPointF(9, 13));
  } else if (name == QLatin1String("edit-cut")) {
    p.setPen(QPen(QColor(64, 64, 64), 1.5));
    p.drawLine(QPointF(5, 1), QPointF(10, 10));
    p.drawLine(QPointF(11, 1), QPointF(6, 10));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(192, 0, 0), 1.5));
    p.drawEllipse(QRectF(2, 10, 4.5, 4.5));
    p.drawEllipse(QRectF(9.5, 10, 4.5, 4.5));
  } else if (name == QLatin1String("edit-copy")) {
    page(p, QRectF(1.5, 1.5, 8, 10), 0);
    textLines(p, 3, 8, 4, 3);
    // textLines left its grey pen set; the front page needs the outline pen again. That page is
    // drawn last so that its white fill covers part of the back one.
    p.setPen(outline);
    page(p, QRectF(6.5, 4.5, 8, 10), 0);
    textLines(p, 8, 13, 7, 3);
  } else if (name == QLatin1String("edit-paste")) {
    p.setBrush(QColor(176, 128, 64));
    p.drawRect(QRectF(1.5, 2.5, 10, 12));
    p.setBrush(QColor(200, 200, 200));
    p.drawRect(QRectF(4.5, 1.5, 4, 3));
    p.setPen(outline);
    page(p, QRectF(6.5, 6.5, 8, 8), 0);
    textLines(p, 8, 13, 9, 2);
  } else if (name == QLatin1String("edit-undo")) {
    arrow(p, true);
  } else if (name == QLatin1String("edit-redo")) {
    arrow(p, false);
  }
}

// The order matters: a name's position here is also its index in Drawings.
constexpr const char* kDrawings[] = {"document-new", "document-open", "document-save",
                                     "document-close", "edit-cut", "edit-copy",
                                     "edit-paste", "edit-undo", "edit-redo"};
constexpr int kScales[] = {1, 2};
using Drawings = std::vector<std::array<QImage, std::size(kScales)>>;

// Images, not pixmaps: a thread of its own may draw them.
Drawings drawAll() {
  Drawings all;
  for (const char* name : kDrawings) {
    auto& scales = all.emplace_back();
    for (std::size_t i = 0; i < std::size(kScales); ++i) {
      const int scale = kScales[i];
      QImage image(kSize * scale, kSize * scale, QImage::Format_ARGB32_Premultiplied);
      // Lets draw use the same 16-unit coordinates at each scale: at scale 2 the image has 32 x 32
      // pixels but still measures 16 x 16 to the painter.
      image.setDevicePixelRatio(scale);
      image.fill(Qt::transparent);
      QPainter p(&image);
      p.setRenderHint(QPainter::Antialiasing);
      draw(p, QLatin1String(name));
      // Painting must be finished before the image is moved away from under the painter.
      p.end();
      scales[i] = std::move(image);
    }
  }
  return all;
}

std::future<Drawings>& drawnAhead() {
  static std::future<Drawings> drawings;
  return drawings;
}

}  // namespace

// The async policy forces a thread; a deferred task would not run until get().
void drawPicturesAhead() { drawnAhead() = std::async(std::launch::async, drawAll); }

QIcon drawnPicture(const QString& themeName) {
  auto found = std::find_if(std::begin(kDrawings), std::end(kDrawings),
                            [&](const char* name) { return themeName == QLatin1String(name); });
  // Tested before the drawings are touched, so an unknown name neither waits nor paints.
  if (found == std::end(kDrawings)) return {};
  // Initialised once, which matters because get() empties the future. It waits if the thread is
  // still painting; without a call to drawPicturesAhead the future is not valid and the painting
  // happens here.
  static const Drawings drawings = drawnAhead().valid() ? drawnAhead().get() : drawAll();
  QIcon icon;
  // The pixmaps are made here, on the caller's thread, and the icon receives both scales to choose
  // from.
  for (const QImage& image : drawings[found - std::begin(kDrawings)])
    icon.addPixmap(QPixmap::fromImage(image));
  return icon;
}

QIcon buttonPicture(const QString& themeName, bool drawnOnly) {
  // Without a theme of its own the desktop has only the fallback theme, which holds the
  // programs' own icons, not pictures of commands; asking it costs a start-up its read.
  if (QIcon::themeName() == QIcon::fallbackThemeName()) drawnOnly = true;
  if (!drawnOnly) {
    if (QIcon::hasThemeIcon(themeName)) return QIcon::fromTheme(themeName);
    // Not every theme has a picture for closing a document; closing a window is close.
    if (themeName == QLatin1String("document-close") &&
        QIcon::hasThemeIcon(QStringLiteral("window-close")))
      return QIcon::fromTheme(QStringLiteral("window-close"));
  }
  return drawnPicture(themeName);
}

}  // namespace app
