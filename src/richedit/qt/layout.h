#pragma once
// Where the control's text stands on the screen: the height of every line, the layout
// of the lines in view, the line at the top of the view, and the mapping between text
// positions and points. It follows the text by listening to the model, so that an edit
// lays out again only the lines it touched.
//
// A line is laid out as one or more pieces, each a QTextLayout of its own. An ordinary
// line is one piece. A very long line (minified HTML is one) is cut into pieces of a few
// thousand bytes that sit side by side without word wrap and one below the other with it;
// only the pieces in view are laid out, the others keep the size they were last measured
// at (or an estimate), so that loading, painting and typing cost what a piece costs.
// With word wrap, lines out of view are measured in idle time, a slice at a time.
//
// A piece's layout is kept only while it is among the few used last: the canvas keeps
// the pixels of what it drew, so a layout is wanted again only where the text changes,
// where the caret stands or where the view moves, and a layout weighs kilobytes.
//
// Coordinates are those of the content: y from the top of the first line, x from the
// left of the text, both without scrolling and margins.
#include <QBasicTimer>
#include <QFont>
#include <QObject>
#include <QRect>
#include <QString>
#include <QTextLayout>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "richedit/line_heights.h"
#include "richedit/qt/composition.h"
#include "richedit/qt/style_fonts.h"
#include "richedit/rich_text_model.h"

class QWidget;

namespace richedit {

class Layout : public QObject, public TextListener {
 public:
  // The viewport gives the width that text wraps at.
  Layout(const RichTextModel& model, const QWidget& viewport);
  ~Layout() override;

  struct Shaped {
    std::uint64_t serial = 0;  // the piece's
    QTextLayout layout;
    std::vector<int> map;  // byte in the piece (0..len) -> index into the layout's text
    int preeditAt = -1;
    int preeditLength = 0;
    int indexOf(std::size_t byteInPiece) const { return map[std::min(byteInPiece, map.size() - 1)]; }
  };
  struct Piece {
    std::size_t begin = 0, end = 0;  // bytes of the line
    qreal x = 0;  // left edge in the line, without word wrap
    int y = 0;    // top in the line, with word wrap
    qreal width = 0;
    int height = 0;
    bool exact = false;  // width and height measured rather than estimated
    // What the piece shows, 0 until it is first laid out: it changes when the text,
    // colours or composition of the piece do, not when its layout is forgotten and made
    // again, so that a painted row can tell whether it still shows the piece.
    std::uint64_t serial = 0;
  };
  struct Line {
    std::size_t length = 0;
    std::vector<Piece> pieces;
    int height = 0;
    int width = 0;
    bool long_() const { return pieces.size() > 1; }
  };

  // ---- What the text is laid out with. Each lays out every line anew.
  void setFont(const QFont& font);  // the control's font
  void setWordWrap(bool on);
  bool wordWrap() const { return wrap_; }
  void setPlainText(bool on);  // every byte in the control's font, no colours
  void rewrap();               // the width changed
  // The composition shown at its place; an empty text shows none.
  void setPreedit(const Preedit& preedit);
  const Preedit& preedit() const { return preedit_; }

  // Forgets the layouts that show any byte of [from, to] (text offsets), as after a
  // change of colour or of the composition; pieces keep their size as an estimate.
  void invalidate(std::size_t from, std::size_t to);

  // ---- TextListener
  void textReplaced(const TextChange& change) override;
  void textReset() override;
  void stylesChanged(std::size_t pos, std::size_t len) override;

  // ---- Sizes
  long long lineTop(std::size_t line) const { return heights_.prefix(line); }
  int lineHeight(std::size_t line) const { return heights_.get(line); }
  long long height() const { return heights_.total(); }
  // The line holding y: 0 above the text, the last line below it.
  std::size_t lineAtY(long long y) const { return heights_.lineAt(y); }
  int rowHeight() const { return rowHeight_; }  // of the first style, for estimates and steps
  int byteWidth() const { return byteWidth_; }
  // The width of the widest line, measured or estimated.
  long long contentWidth() const;
  const QFont& fontOf(RichTextModel::StyleIndex s);
  QColor colorOf(RichTextModel::StyleIndex s);  // invalid for the automatic colour

  // ---- The top of the view: a line and how far into it the view begins.
  std::size_t topLine() const { return topLine_; }
  int topOffset() const { return topOffset_; }
  long long scrollY() const { return lineTop(topLine_) + topOffset_; }
  void setTop(long long y);
  void setTop(std::size_t line, int offset);
  // Keeps the top within the text for a view of viewHeight; returns the largest top y.
  long long clampTop(int viewHeight);

  // ---- Positions. Affinity puts a position at a wrap point at the end of the row before.
  QRect caretRect(std::size_t pos, bool affinity);
  std::size_t positionAt(int x, long long y, bool* affinity = nullptr);
  struct Row {
    std::size_t start, end;  // text offsets
    bool last;               // the line's last row
  };
  Row rowAt(std::size_t pos, bool affinity);

  // ---- Painting: lines and their pieces, laid out on demand. A Shaped stays valid
  // until the next call that lays out.
  const Line& line(std::size_t line);
  const Shaped& shape(std::size_t line, std::size_t piece);
  // Measures the piece if it has only an estimate; pieces after it may move.
  void measure(std::size_t line, std::size_t piece);
  // Whether a long line's pieces moved since the last call (the scroll bars follow).
  bool takePiecesMoved();

  // ---- Idle work
  void finish();  // measures every line now
  bool pending() const { return heights_.inexact() > 0 && wrap_; }
  // Called after idle work changed sizes.
  std::function<void()> onIdleMeasured;

 protected:
  void timerEvent(QTimerEvent* event) override;

 private:
  int layoutWidth() const;
  void rebuild();
  void measureDefaults();
  int estimateHeight(std::size_t bytes) const;
  int estimate(std::size_t line) const;
  void placePieces(Line& l, std::size_t line, std::size_t from);
  std::size_t pieceLimit() const;
  Piece estimatedPiece(std::size_t begin, std::size_t end) const;
  void cutLine(Line& l, std::size_t line);
  void dropShape(Piece& p);
  Shaped* kept(const Piece& p);
  void forget(std::uint64_t serial);
  std::size_t pieceAt(const Line& l, std::size_t b, bool affinity) const;
  std::size_t preeditPiece(const Line& l, std::size_t line) const;
  Shaped& shaped(Line& l, std::size_t line, std::size_t k);
  void measure(Line& l, std::size_t line, std::size_t k);
  bool editPieces(Line& l, std::size_t line, std::size_t at, std::size_t removed, std::size_t inserted);
  void linesReplaced(std::size_t first, std::size_t lastOld, std::size_t lastNew, std::size_t pos,
                     std::size_t removed, std::size_t inserted);
  Line& layoutOf(std::size_t line);
  void makeLine(Line& l, std::size_t line);
  void build(Shaped& sh, const Line& l, std::size_t line, std::size_t k);
  void measureLine(std::size_t line, bool onePiece);
  void startIdle();
  void idleStep();

  // Layouts kept: enough for the caret's piece, a composition and the piece under the
  // mouse without making one of them again at every use.
  static constexpr std::size_t kKeptLayouts = 4;

  const RichTextModel& model_;
  const QWidget& viewport_;
  QFont font_;
  bool wrap_ = false;
  bool plain_ = false;
  Preedit preedit_;
  StyleFonts styles_;
  LineHeights heights_;
  std::map<std::size_t, std::unique_ptr<Line>> cache_;
  std::vector<std::unique_ptr<Shaped>> kept_;  // the one used last first
  std::uint64_t nextSerial_ = 1;
  bool piecesMoved_ = false;
  std::size_t topLine_ = 0;
  int topOffset_ = 0;
  int rowHeight_ = 16;
  int byteWidth_ = 8;
  long long maxLineBytes_ = 0;
  int maxMeasuredWidth_ = 0;
  std::size_t idleNext_ = 0;
  QBasicTimer idleTimer_;
};

}  // namespace richedit
