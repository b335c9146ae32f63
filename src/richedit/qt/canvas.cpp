/*
 * Walks the lines from the layout's top line down, describes what each should show as a Slot and
 * compares it with the one recorded in rows_ at the same index. Equal slots keep their pixels in
 * image_; others are cleared, recorded and drawn. rows_, tail_ and key_ must therefore always
 * describe what image_ holds. The finished image is copied out, and paintCaret has to come after
 * that, or the image would cover the caret.
 */
#include "richedit/qt/canvas.h"

#include <QApplication>
#include <QPainter>
#include <QTextLayout>
#include <QTimerEvent>
#include <QWidget>

#include <algorithm>
#include <cmath>

#include "richedit/qt/layout.h"
#include "richedit/qt/margins.h"
#include "richedit/rich_text_model.h"

namespace richedit {

// Lines are drawn into the image and drawn again only when their slot changes.
void Canvas::paint(QPainter& out, QWidget& viewport, const QRect& dirty, Layout& layout,
                   const RichTextModel& model, const Frame& f) {
  const QPalette& pal = f.palette;
  const bool focused = f.focused;
  const bool wordWrap = layout.wordWrap();
  QPalette::ColorGroup group = focused ? QPalette::Active : QPalette::Inactive;
  QColor highlight = pal.color(group, QPalette::Highlight);
  QColor highlighted = pal.color(group, QPalette::HighlightedText);
  QColor base = pal.color(QPalette::Base);
  const bool showSelection = f.showSelection;
  std::size_t selS = f.selStart, selE = f.selEnd;
  int xOff = f.xOffset;
  int viewH = viewport.height();
  int viewW = viewport.width();
  qreal dpr = viewport.devicePixelRatioF();

  // Horizontal scrolling is part of the key and redraws everything; vertical scrolling is not, as
  // it shows up in the slots' y.
  Key key{viewport.size(), dpr, xOff, pal.cacheKey(), focused};
  if (image_.isNull() || !(key == key_)) {
    // The image has device pixels, while painting on it uses logical ones: 400 by 300 at a ratio
    // of 1.5 makes 600 by 450.
    image_ = QImage(viewport.size() * dpr, QImage::Format_ARGB32_Premultiplied);
    image_.setDevicePixelRatio(dpr);
    image_.fill(base);
    rows_.clear();
    tail_ = -1;
    key_ = key;
  }
  {
    QPainter cp(&image_);
    cp.setPen(pal.color(QPalette::Text));
    std::size_t line = layout.topLine();
    int y = kMarginY - layout.topOffset();
    std::size_t index = 0;
    std::vector<std::size_t> drawn;
    while (line < model.lineCount() && y < viewH) {
      const Layout::Line& l = layout.line(line);
      std::size_t ls = model.lineStart(line), le = model.lineEnd(line);
      // The pieces in view, laid out before the slot is known, since laying out one
      // can move those after it.
      drawn.clear();
      const std::size_t n = l.pieces.size();
      if (n == 1) {
        drawn.push_back(0);
      } else if (wordWrap) {
        auto first = std::partition_point(l.pieces.begin(), l.pieces.end(), [&](const Layout::Piece& p) {
          return y + p.y + p.height <= 0;
        });
        // The position is read afresh at each step, because measuring piece k may have moved piece
        // k + 1.
        for (auto k = static_cast<std::size_t>(first - l.pieces.begin()); k < n && y + l.pieces[k].y < viewH; ++k) {
          layout.measure(line, k);
          drawn.push_back(k);
        }
      } else {
        // Unwrapped pieces lie side by side, so the search runs along x. With left at -5000 and
        // pieces 3000 wide, the first ends at -2000 and is skipped; the second ends at 1000 and is
        // drawn.
        qreal left = kMarginX - xOff;
        auto first = std::partition_point(l.pieces.begin(), l.pieces.end(), [&](const Layout::Piece& p) {
          return left + p.x + p.width <= 0;
        });
        for (auto k = static_cast<std::size_t>(first - l.pieces.begin()); k < n && left + l.pieces[k].x < viewW; ++k) {
          layout.measure(line, k);
          drawn.push_back(k);
        }
      }
      std::size_t selA = 0, selB = 0;
      bool breakSel = false;
      // Bounds become byte offsets in the line: for a line at [100, 120) and a selection of [110,
      // 130), selA is 10, selB is 20 and the break counts as selected if another line follows. A
      // selection starting at le marks the break alone.
      if (showSelection && selS <= le && selE > ls) {
        selA = std::max(selS, ls) - ls;
        selB = std::min(selE, le) - ls;
        breakSel = le < model.size() && selE > le && line + 1 < model.lineCount();
      }
      // What a slot shows of piece k: its layout, and where in the slot it stands.
      auto signature = [&](std::uint64_t h, std::size_t k, bool placed) {
        // Unplaced pieces leave out x and y, since their slot's own y tells where they stand. The
        // factor 64 keeps fractions of a pixel: 10.5 becomes 672.
        const Layout::Piece& p = l.pieces[k];
        std::uint64_t parts[] = {k, p.serial, placed ? std::uint64_t(p.y) : 0,
                                 placed ? std::uint64_t(std::llround(p.x * 64)) : 0};
        for (std::uint64_t part : parts) h = (h ^ part) * 0x100000001B3ull;
        return h;
      };
      auto drawPiece = [&](std::size_t k, const Slot& want) {
        const Layout::Shaped& s = layout.shape(line, k);
        const Layout::Piece& p = l.pieces[k];
        QList<QTextLayout::FormatRange> sel;
        std::size_t a = std::max(want.selA, p.begin), b = std::min(want.selB, p.end);
        if (b > a) {
          QTextLayout::FormatRange r;
          // indexOf takes bytes from the piece's start, while the format range needs positions in
          // the QTextLayout's string.
          r.start = s.indexOf(a - p.begin);
          r.length = s.indexOf(b - p.begin) - r.start;
          r.format.setBackground(highlight);
          r.format.setForeground(highlighted);
          sel.append(r);
        }
        QPointF at(kMarginX - xOff + p.x, y + p.y);
        s.layout.draw(&cp, at, sel);
        // A selected line break shows as a small block after the line's text.
        if (want.breakSel && k + 1 == n) {
          QTextLine last = s.layout.lineAt(s.layout.lineCount() - 1);
          cp.fillRect(QRectF(at.x() + last.naturalTextWidth(), at.y() + last.y(), layout.byteWidth(), last.height()),
                      highlight);
        }
      };
      // More than a test: it wipes the row, records the slot and advances index, so it must run
      // once for each slot, from top to bottom, and before the row's text is drawn.
      auto changed = [&](const Slot& want) {
        bool differs = index >= rows_.size() || !(rows_[index] == want);
        if (differs) {
          // Above the first row lies the margin, where a view that began inside a line
          // drew the rows it showed.
          int top = index == 0 ? std::min(0, want.y) : want.y;
          cp.fillRect(QRect(0, top, viewW, want.y + want.height - top), base);
          if (index >= rows_.size()) rows_.resize(index + 1);
          rows_[index] = want;
        }
        ++index;
        return differs;
      };
      if (wordWrap && n > 1) {
        // The pieces of a long wrapped line lie one below the other: each is a row of
        // the canvas of its own, so that typing redraws one piece.
        for (std::size_t k : drawn) {
          const Layout::Piece& p = l.pieces[k];
          // The selection bounds stay 0 unless the selection reaches into this piece, so changing
          // it in another piece leaves this slot equal.
          Slot want{line, y + p.y, p.height, signature(0, k, false), 0, 0, breakSel && k + 1 == n};
          if (std::max(selA, p.begin) < std::min(selB, p.end)) {
            want.selA = std::max(selA, p.begin);
            want.selB = std::min(selB, p.end);
          }
          if (changed(want)) drawPiece(k, want);
        }
      } else {
        // The signatures are chained into one value, so a change in one visible piece redraws the
        // whole line, whose full width gets wiped.
        std::uint64_t shown = 0;
        for (std::size_t k : drawn) shown = signature(shown, k, true);
        Slot want{line, y, l.height, shown, selA, selB, breakSel};
        if (changed(want))
          for (std::size_t k : drawn) drawPiece(k, want);
      }
      // When a line changes height, the lines below get another y, so their slots differ and they
      // are redrawn too.
      y += l.height;
      ++line;
    }
    // Fewer rows or a new end of the text leave old pixels below it. Dropping the surplus slots
    // makes rows that appear there later count as changed.
    if (rows_.size() != index || tail_ != y) {
      if (y < viewH) cp.fillRect(QRect(0, y, viewW, viewH - y), base);
      rows_.resize(index);
      tail_ = y;
    }
  }
  // The source rectangle is in device pixels: at a ratio of 1.5, x = 10 reads from 15.
  out.drawImage(dirty, image_, QRectF(dirty.topLeft() * dpr, dirty.size() * dpr));
}

void Canvas::paintCaret(QPainter& painter, const QWidget& viewport, const QRect& c,
                        const QPalette& palette) {
  if (!caretShown_) return;
  if (c.bottom() >= 0 && c.top() < viewport.height() && c.left() >= -1 && c.left() <= viewport.width())
    painter.fillRect(QRect(c.left(), c.top(), 1, c.height()), palette.color(QPalette::Text));
}

void Canvas::startBlinking() {
  caretShown_ = true;
  // The flash time covers one on and off cycle, so half of it is one phase: 1000 ms flips the
  // caret every 500. Starting again restarts the phase, which keeps the caret visible while calls
  // keep coming.
  blinkTimer_.start(std::max(100, QApplication::cursorFlashTime() / 2), this);
}

void Canvas::stopBlinking() { blinkTimer_.stop(); }

void Canvas::timerEvent(QTimerEvent* event) {
  if (event->timerId() != blinkTimer_.timerId()) {
    QObject::timerEvent(event);
    return;
  }
  // Flipped before the callback, so that a repaint it causes sees the new state.
  caretShown_ = !caretShown_;
  if (onBlink) onBlink();
}

}  // namespace richedit
