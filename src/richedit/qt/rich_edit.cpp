#include "richedit/qt/rich_edit.h"

#include <QAccessible>
#include <QApplication>
#include <QBasicTimer>
#include <QClipboard>
#include <QElapsedTimer>
#include <QInputMethod>
#include <QKeyEvent>
#include <QMimeData>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QStyleHints>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <vector>

#include "platform/qt/fonts.h"
#include "platform/qt/sjis_qt.h"
#include "platform/sjis_codec.h"
#include "richedit/line_heights.h"
#include "richedit/line_pieces.h"
#include "richedit/qt/rich_edit_accessible.h"
#include "richedit/rtf_reader.h"
#include "richedit/words.h"

namespace richedit {
namespace {

constexpr int kMarginX = 2;
constexpr int kMarginY = 1;
constexpr int kIdleSliceMs = 8;

void defaultBeep() { QApplication::beep(); }
RichEdit::BeepHook beepHook = &defaultBeep;

QColor toQColor(ColorRef c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

struct PreeditSegment {
  int start, length, kind;
};

}  // namespace

// Layout, geometry and timers of the control: everything that is about showing the text.
//
// A line is laid out as one or more pieces, each a QTextLayout of its own. An ordinary
// line is one piece. A very long line (minified HTML is one) is cut into pieces of a few
// thousand bytes that sit side by side without word wrap and one below the other with it;
// only the pieces in view are laid out, the others keep the size they were last measured
// at (or an estimate), so that loading, painting and typing cost what a piece costs.
struct RichEdit::View {
  explicit View(RichEdit& owner) : w(owner) {}

  struct Shaped {
    std::uint64_t serial = 0;  // tells a canvas slot whether it shows this layout
    QTextLayout layout;
    std::vector<int> map;  // byte in the piece (0..len) -> index into the layout's text
    int preeditAt = -1;
    int preeditLength = 0;
  };
  struct Piece {
    std::size_t begin = 0, end = 0;  // bytes of the line
    qreal x = 0;  // left edge in the line, without word wrap
    int y = 0;    // top in the line, with word wrap
    qreal width = 0;
    int height = 0;
    bool exact = false;  // width and height measured rather than estimated
    std::uint64_t used = 0;
    std::unique_ptr<Shaped> shaped;
  };
  struct Line {
    std::size_t length = 0;
    std::vector<Piece> pieces;
    std::size_t shapedCount = 0;
    int height = 0;
    int width = 0;
    bool long_() const { return pieces.size() > 1; }
  };

  // What one row of the canvas shows.
  struct Slot {
    std::size_t line;
    int y, height;
    std::uint64_t serial;
    std::size_t selA, selB;
    bool breakSel;
    bool operator==(const Slot&) const = default;
  };
  struct CanvasKey {
    QSize size;
    qreal dpr;
    int xOffset;
    qint64 palette;
    bool focused;
    bool operator==(const CanvasKey&) const = default;
  };

  // Pieces of one long line kept laid out: more than a screen shows.
  static constexpr std::size_t kShapedPieces = 64;

  RichEdit& w;
  QImage canvas;
  CanvasKey canvasKey{};
  std::vector<Slot> rows;
  int canvasTail = -1;
  std::uint64_t nextSerial = 1;
  std::uint64_t useClock = 0;
  bool piecesMoved = false;  // a long line's pieces moved since the scroll bars were set
  LineHeights tree;
  std::map<std::size_t, std::unique_ptr<Line>> cache;
  std::size_t topLine = 0;
  int topOffset = 0;
  bool settingScroll = false;
  int rowHeight = 16;
  int byteWidth = 8;
  long long maxLineBytes = 0;
  int maxMeasuredWidth = 0;
  std::size_t idleNext = 0;
  QBasicTimer idleTimer;
  QBasicTimer blinkTimer;
  QBasicTimer dragTimer;
  bool caretShown = true;
  bool dragging = false;
  bool wordDrag = false;
  std::size_t wordAnchorStart = 0, wordAnchorEnd = 0;
  bool endAffinity = false;  // caret drawn at the end of the row before a wrap point
  std::vector<QFont> styleFonts;
  std::vector<QColor> styleColors;
  std::vector<int> styleRowHeights;
  std::vector<PreeditSegment> preeditSegments;

  int layoutWidth() const {
    return std::max(20, w.viewport()->width() - 2 * kMarginX);
  }

  // ---- Styles
  void resetStyleCache() {
    styleFonts.clear();
    styleColors.clear();
    styleRowHeights.clear();
  }
  void ensureStyles() {
    const RichTextModel& m = w.model_;
    if (styleFonts.size() == m.styleCount()) return;
    for (std::size_t i = styleFonts.size(); i < m.styleCount(); ++i) {
      const TextStyle& s = m.style(static_cast<RichTextModel::StyleIndex>(i));
      QFont f = w.font();
      if (!s.font.empty()) f.setFamily(platform::substitutedFamily(platform::toQString(s.font)));
      if (s.halfPoints) f.setPointSizeF(s.halfPoints / 2.0);
      if (!s.font.empty() || s.halfPoints) {
        f.setBold(s.bold);
        f.setItalic(s.italic);
      } else {
        if (s.bold) f.setBold(true);
        if (s.italic) f.setItalic(true);
      }
      styleFonts.push_back(f);
      styleColors.push_back(s.color == kAutoColor ? QColor() : toQColor(s.color));
      QFontMetrics fm(f);
      styleRowHeights.push_back(fm.height());
    }
  }
  const QFont& fontOf(RichTextModel::StyleIndex s) {
    ensureStyles();
    return styleFonts[w.plainText_ ? 0 : s];
  }

  // ---- Estimates
  void measureDefaults() {
    ensureStyles();
    RichTextModel::StyleIndex s = w.model_.empty() ? 0 : w.model_.styleAt(0);
    if (w.plainText_) s = 0;
    QFontMetrics fm(styleFonts[s]);
    rowHeight = std::max(1, fm.height());
    byteWidth = std::max(1, fm.horizontalAdvance(QLatin1Char('0')));
  }
  int estimateHeight(std::size_t bytes) const {
    if (!w.wordWrap_) return rowHeight;
    long long width = static_cast<long long>(bytes) * byteWidth;
    long long rows = std::max<long long>(1, (width + layoutWidth() - 1) / layoutWidth());
    return static_cast<int>(std::min<long long>(rows * rowHeight, 1 << 24));
  }
  int estimate(std::size_t line) const {
    return estimateHeight(w.model_.lineEnd(line) - w.model_.lineStart(line));
  }

  void rebuildAllHeights() {
    cache.clear();
    measureDefaults();
    std::size_t n = w.model_.lineCount();
    std::vector<int> heights(n);
    maxLineBytes = 0;
    for (std::size_t i = 0; i < n; ++i) {
      heights[i] = estimate(i);
      maxLineBytes = std::max<long long>(maxLineBytes, w.model_.lineEnd(i) - w.model_.lineStart(i));
    }
    maxMeasuredWidth = 0;
    tree.assign(std::move(heights));
    idleNext = 0;
    startIdle();
  }

  void setHeight(std::size_t line, int h, bool measured) { tree.set(line, h, measured); }

  // ---- Pieces
  static bool allExact(const Line& l) {
    for (const Piece& p : l.pieces)
      if (!p.exact) return false;
    return true;
  }

  // Places the pieces from `from` on after the ones before them, and takes the line's
  // size from them; the height tree follows.
  void placePieces(Line& l, std::size_t line, std::size_t from) {
    const bool wrap = w.wordWrap_;
    for (std::size_t k = std::max<std::size_t>(from, 1); k < l.pieces.size(); ++k) {
      const Piece& q = l.pieces[k - 1];
      l.pieces[k].x = wrap ? 0 : q.x + q.width;
      l.pieces[k].y = wrap ? q.y + q.height : 0;
    }
    const Piece& last = l.pieces.back();
    if (wrap) {
      l.height = std::max(1, last.y + last.height);
      l.width = 0;
      for (const Piece& p : l.pieces) l.width = std::max(l.width, static_cast<int>(std::ceil(p.width)));
    } else {
      l.height = 1;
      for (const Piece& p : l.pieces) l.height = std::max(l.height, p.height);
      l.width = static_cast<int>(std::ceil(last.x + last.width));
    }
    maxMeasuredWidth = std::max(maxMeasuredWidth, l.width);
    setHeight(line, l.height, allExact(l));
  }

  std::size_t pieceLimit() const { return w.wordWrap_ ? kWrappedPieceLimit : kPieceLimit; }

  Piece estimatedPiece(std::size_t begin, std::size_t end) const {
    Piece p;
    p.begin = begin;
    p.end = end;
    p.width = static_cast<qreal>(end - begin) * byteWidth;
    p.height = estimateHeight(end - begin);
    return p;
  }

  // A long line's pieces, all estimated.
  void cutLine(Line& l, std::size_t line) {
    std::string_view t = w.model_.lineText(line);
    std::size_t b = 0;
    for (std::size_t e : pieceEnds(t, 0, t.size(), pieceLimit())) {
      l.pieces.push_back(estimatedPiece(b, e));
      b = e;
    }
  }

  void dropShape(Line& l, Piece& p) {
    if (!p.shaped) return;
    p.shaped.reset();
    --l.shapedCount;
  }

  // The piece holding byte b of the line; at a cut between two pieces the later one,
  // or with affinity (and word wrap, where a cut ends a row) the earlier one.
  std::size_t pieceAt(const Line& l, std::size_t b, bool affinity) const {
    auto it = std::upper_bound(l.pieces.begin(), l.pieces.end(), b,
                               [](std::size_t v, const Piece& p) { return v < p.end; });
    std::size_t k = it == l.pieces.end() ? l.pieces.size() - 1
                                         : static_cast<std::size_t>(it - l.pieces.begin());
    if (affinity && w.wordWrap_ && k > 0 && l.pieces[k].begin == b) --k;
    return k;
  }

  // The piece of the line that shows the composition, if any.
  std::size_t preeditPiece(const Line& l, std::size_t line) const {
    const RichTextModel& m = w.model_;
    if (!w.composing_ || w.preedit_.isEmpty() || m.lineOfOffset(w.caret_) != line) return npos;
    return pieceAt(l, w.caret_ - m.lineStart(line), false);
  }

  // The layout of piece k, made when missing. Measuring it may move the pieces after it.
  Shaped& shaped(Line& l, std::size_t line, std::size_t k) {
    Piece& p = l.pieces[k];
    p.used = ++useClock;
    if (p.shaped) return *p.shaped;
    if (l.shapedCount >= kShapedPieces) {
      // Forget the layout used longest ago; its size stays.
      Piece* oldest = nullptr;
      for (Piece& q : l.pieces)
        if (q.shaped && &q != &p && (!oldest || q.used < oldest->used)) oldest = &q;
      if (oldest) dropShape(l, *oldest);
    }
    p.shaped = std::make_unique<Shaped>();
    ++l.shapedCount;
    build(*p.shaped, l, line, k);
    const QTextLayout& layout = p.shaped->layout;
    qreal y = 0, widest = 0;
    for (int i = 0; i < layout.lineCount(); ++i) {
      y += layout.lineAt(i).height();
      widest = std::max(widest, layout.lineAt(i).naturalTextWidth());
    }
    int height = std::max(1, static_cast<int>(std::ceil(y)));
    // Pieces sit side by side at their exact advance; a whole line keeps whole pixels.
    qreal width = l.long_() ? widest : std::ceil(widest);
    if (!p.exact || height != p.height || width != p.width) {
      // Keep what is in view in place when a piece above it turns out taller or shorter.
      if (l.long_() && w.wordWrap_ && line == topLine && p.y + p.height <= topOffset)
        topOffset += height - p.height;
      if (l.long_()) piecesMoved = true;
      p.exact = true;
      p.height = height;
      p.width = width;
      placePieces(l, line, k + 1);
    }
    return *p.shaped;
  }

  // Measures an estimated piece, keeping its layout only if it already had one.
  void measure(Line& l, std::size_t line, std::size_t k) {
    bool had = l.pieces[k].shaped != nullptr;
    shaped(l, line, k);
    if (!had) dropShape(l, l.pieces[k]);
  }

  // ---- Cached lines
  // Forgets the layouts that show any byte of [from, to] (text offsets), as after a
  // change of colour or of the composition; pieces keep their size as an estimate.
  void invalidate(std::size_t from, std::size_t to) {
    const RichTextModel& m = w.model_;
    std::size_t first = m.lineOfOffset(from), last = m.lineOfOffset(to);
    for (auto it = cache.lower_bound(first); it != cache.end() && it->first <= last;) {
      Line& l = *it->second;
      if (!l.long_()) {
        it = cache.erase(it);
        continue;
      }
      std::size_t ls = m.lineStart(it->first);
      std::size_t a = from > ls ? from - ls : 0, b = std::min(to - ls, l.length);
      for (Piece& p : l.pieces)
        if (p.end >= a && p.begin <= b) {
          dropShape(l, p);
          p.exact = false;
        }
      setHeight(it->first, l.height, false);
      ++it;
    }
    startIdle();
  }

  // An edit of one long line that keeps its line breaks: the pieces it touched are cut
  // afresh and the ones after it move. False when the line must be laid out anew.
  bool editPieces(Line& l, std::size_t line, std::size_t at, std::size_t removed,
                  std::size_t inserted) {
    const RichTextModel& m = w.model_;
    std::size_t length = m.lineEnd(line) - m.lineStart(line);
    if (length <= kLongLine || at > l.length || removed > l.length - at ||
        length != l.length - removed + inserted)
      return false;
    long long delta = static_cast<long long>(inserted) - static_cast<long long>(removed);
    // Pieces [k0, k1] take the edit: those holding removed bytes, or the one at `at`.
    std::size_t k0 = pieceAt(l, at, false);
    std::size_t k1 = removed == 0 ? k0 : pieceAt(l, at + removed - 1, false);
    std::size_t from = l.pieces[k0].begin;
    auto newEnd = [&](std::size_t k) {
      return static_cast<std::size_t>(static_cast<long long>(l.pieces[k].end) + delta);
    };
    // What the edit leaves short takes in a neighbour, so that cuts stay apart.
    if (newEnd(k1) - from < pieceLimit() / 2) {
      if (k1 + 1 < l.pieces.size()) {
        ++k1;
      } else if (k0 > 0) {
        --k0;
        from = l.pieces[k0].begin;
      }
    }
    // A byte that forms no character can make the text after the edit divide into
    // characters differently: take in pieces until a cut is a boundary again.
    while (k1 + 1 < l.pieces.size() && !m.isBoundary(m.lineStart(line) + newEnd(k1))) ++k1;
    std::size_t to = newEnd(k1);
    // The new pieces share the old ones' size by their bytes until they are measured,
    // so that what follows them stays in place meanwhile.
    qreal oldWidth = 0;
    long long oldHeight = 0;
    std::size_t oldBytes = 0;
    for (std::size_t k = k0; k <= k1; ++k) {
      oldWidth += l.pieces[k].width;
      oldHeight += l.pieces[k].height;
      oldBytes += l.pieces[k].end - l.pieces[k].begin;
      dropShape(l, l.pieces[k]);
    }
    std::vector<Piece> fresh;
    std::size_t b = from;
    std::string_view region = m.span(m.lineStart(line) + from, to - from).text;
    for (std::size_t cut : pieceEnds(region, 0, region.size(), pieceLimit())) {
      std::size_t e = from + cut;
      Piece p = estimatedPiece(b, e);
      if (oldBytes > 0) {
        double share = static_cast<double>(e - b) / static_cast<double>(oldBytes);
        p.width = oldWidth * share;
        if (w.wordWrap_) p.height = std::max(1, static_cast<int>(std::llround(oldHeight * share)));
      }
      fresh.push_back(std::move(p));
      b = e;
    }
    if (fresh.size() == 1 && oldBytes > 0) {
      fresh[0].width = oldWidth;
      if (w.wordWrap_) fresh[0].height = static_cast<int>(oldHeight);
    }
    for (std::size_t k = k1 + 1; k < l.pieces.size(); ++k) {
      l.pieces[k].begin = static_cast<std::size_t>(static_cast<long long>(l.pieces[k].begin) + delta);
      l.pieces[k].end = static_cast<std::size_t>(static_cast<long long>(l.pieces[k].end) + delta);
    }
    auto first = l.pieces.begin() + static_cast<std::ptrdiff_t>(k0);
    l.pieces.erase(first, l.pieces.begin() + static_cast<std::ptrdiff_t>(k1 + 1));
    l.pieces.insert(l.pieces.begin() + static_cast<std::ptrdiff_t>(k0),
                    std::make_move_iterator(fresh.begin()), std::make_move_iterator(fresh.end()));
    l.length = length;
    placePieces(l, line, k0);
    return true;
  }

  // The lines [first, lastOld] of before the edit (len bytes at pos replaced by
  // `inserted`) became [first, lastNew].
  void linesReplaced(std::size_t first, std::size_t lastOld, std::size_t lastNew, std::size_t pos,
                     std::size_t removed, std::size_t inserted) {
    const RichTextModel& m = w.model_;
    long long delta = static_cast<long long>(lastNew) - static_cast<long long>(lastOld);
    // Cached layouts: drop the edited lines, renumber the ones after them. A long line
    // edited within itself keeps its pieces, and one the edit merely borders stays.
    for (auto it = cache.lower_bound(first); it != cache.end() && it->first <= lastOld;) {
      Line& l = *it->second;
      std::size_t i = it->first;
      bool keep = false;
      if (delta == 0 && l.long_()) {
        std::size_t ls = m.lineStart(i), le = m.lineEnd(i);
        if (le < pos) keep = le - ls == l.length;
        else if (pos >= ls && pos + inserted <= le) keep = editPieces(l, i, pos - ls, removed, inserted);
      }
      it = keep ? std::next(it) : cache.erase(it);
    }
    if (delta != 0) {
      std::vector<decltype(cache)::node_type> after;
      for (auto it = cache.upper_bound(lastOld); it != cache.end();) after.push_back(cache.extract(it++));
      for (auto& node : after) {
        node.key() = static_cast<std::size_t>(static_cast<long long>(node.key()) + delta);
        cache.insert(std::move(node));
      }
    }
    if (delta == 0) {
      for (std::size_t i = first; i <= lastNew; ++i) {
        auto it = cache.find(i);
        if (it == cache.end()) setHeight(i, estimate(i), false);
        maxLineBytes = std::max<long long>(maxLineBytes, m.lineEnd(i) - m.lineStart(i));
      }
    } else {
      std::vector<int> fresh;
      for (std::size_t i = first; i <= lastNew; ++i) {
        fresh.push_back(estimate(i));
        maxLineBytes = std::max<long long>(maxLineBytes, m.lineEnd(i) - m.lineStart(i));
      }
      tree.splice(first, lastOld + 1 - first, fresh);
      if (topLine > lastOld) topLine = static_cast<std::size_t>(topLine + delta);
      else if (topLine > first) topLine = first;
    }
    topLine = std::min(topLine, tree.size() - 1);
    idleNext = std::min(idleNext, first);
    startIdle();
  }

  // ---- Layout
  Line& layoutOf(std::size_t line) {
    auto it = cache.find(line);
    if (it != cache.end()) return *it->second;
    if (cache.size() > 400) {
      // Keep the lines around the view, drop the rest; long lines keep their pieces'
      // sizes, which took long to measure.
      for (auto i = cache.begin(); i != cache.end();) {
        if (i->first + 100 < topLine || i->first > topLine + 300) {
          if (!i->second->long_()) {
            i = cache.erase(i);
            continue;
          }
          for (Piece& p : i->second->pieces) dropShape(*i->second, p);
        }
        ++i;
      }
    }
    auto made = std::make_unique<Line>();
    makeLine(*made, line);
    Line& l = *made;
    cache.emplace(line, std::move(made));
    return l;
  }

  // An ordinary line is laid out at once; a long one only cut into estimated pieces.
  void makeLine(Line& l, std::size_t line) {
    const RichTextModel& m = w.model_;
    ensureStyles();
    l.length = m.lineEnd(line) - m.lineStart(line);
    if (l.length > kLongLine) {
      cutLine(l, line);
      placePieces(l, line, 0);
      return;
    }
    l.pieces.push_back(estimatedPiece(0, l.length));
    shaped(l, line, 0);
  }

  void build(Shaped& sh, const Line& l, std::size_t line, std::size_t k) {
    const RichTextModel& m = w.model_;
    const Piece& piece = l.pieces[k];
    sh.serial = nextSerial++;
    ensureStyles();
    std::size_t start = m.lineStart(line);
    std::size_t first = piece.begin, len = piece.end - piece.begin;
    RichTextModel::LineSpan span = m.span(start + first, len);
    std::string_view bytes = span.text;
    QString s;
    s.reserve(static_cast<qsizetype>(len));
    sh.map.assign(len + 1, 0);
    std::size_t caretInLine = preeditPiece(l, line) == k ? w.caret_ - start - first : npos;
    sh.preeditAt = -1;
    sh.preeditLength = 0;
    for (std::size_t b = 0; b < len;) {
      if (b == caretInLine) {
        sh.preeditAt = static_cast<int>(s.size());
        sh.preeditLength = static_cast<int>(w.preedit_.size());
        s.append(w.preedit_);
      }
      platform::SjisChar ch = platform::decodeSjisChar(bytes, b);
      sh.map[b] = static_cast<int>(s.size());
      if (ch.bytes == 2) sh.map[b + 1] = static_cast<int>(s.size());
      s.append(QChar(ch.valid ? ch.unit : char16_t(0xFFFD)));
      b += ch.bytes;
    }
    if (caretInLine == len) {
      sh.preeditAt = static_cast<int>(s.size());
      sh.preeditLength = static_cast<int>(w.preedit_.size());
      s.append(w.preedit_);
    }
    sh.map[len] = static_cast<int>(s.size());

    // The line's first style gives the layout its font, so that the runs of a coloured
    // line carry only their colours: one font makes shaping much cheaper.
    const RichTextModel::StyleIndex* st = span.styles;
    RichTextModel::StyleIndex baseStyle = w.plainText_ || l.length == 0 ? 0 : m.styleAt(start);
    const QFont& baseFont = styleFonts[baseStyle];
    QList<QTextLayout::FormatRange> formats;
    if (!w.plainText_) {
      std::int8_t sameFont[RichTextModel::kMaxStyles];
      std::fill(std::begin(sameFont), std::end(sameFont), std::int8_t{-1});
      std::size_t b = 0;
      while (b < len) {
        // Runs end at the caret too, where a composition may stand between the bytes.
        std::size_t e = b + 1;
        while (e < len && st[e] == st[b] && e != caretInLine) ++e;
        RichTextModel::StyleIndex c = st[b];
        if (sameFont[c] < 0) sameFont[c] = styleFonts[c] == baseFont ? 1 : 0;
        if (!sameFont[c] || styleColors[c].isValid()) {
          QTextLayout::FormatRange r;
          r.start = sh.map[b];
          r.length = sh.map[e] - (e == caretInLine ? sh.preeditLength : 0) - r.start;
          if (!sameFont[c]) r.format.setFont(styleFonts[c]);
          if (styleColors[c].isValid()) r.format.setForeground(styleColors[c]);
          if (r.length > 0) formats.append(r);
        }
        b = e;
      }
    }
    if (sh.preeditAt >= 0) {
      QFont pf = styleFonts[w.plainText_ ? 0 : w.insertionIndex()];
      auto addSegment = [&](int from, int length, int kind) {
        const CompositionColor& c = w.compositionColors_[static_cast<std::size_t>(kind)];
        QTextLayout::FormatRange r;
        r.start = sh.preeditAt + from;
        r.length = length;
        r.format.setFont(pf);
        if (c.text != kAutoColor) r.format.setForeground(toQColor(c.text));
        if (c.background != kAutoColor) r.format.setBackground(toQColor(c.background));
        r.format.setFontUnderline(c.effects & kCompositionUnderline);
        formats.append(r);
      };
      if (preeditSegments.empty()) addSegment(0, sh.preeditLength, 0);
      for (const PreeditSegment& seg : preeditSegments) addSegment(seg.start, seg.length, seg.kind);
    }

    sh.layout.setText(s);
    sh.layout.setFont(baseFont);
    QTextOption option;
    option.setWrapMode(w.wordWrap_ ? QTextOption::WrapAtWordBoundaryOrAnywhere
                                   : QTextOption::NoWrap);
    option.setTabStopDistance(QFontMetricsF(styleFonts[0]).horizontalAdvance(QLatin1Char(' ')) * 8);
    sh.layout.setTextOption(option);
    sh.layout.setFormats(formats);
    sh.layout.setCacheEnabled(true);
    sh.layout.beginLayout();
    qreal y = 0;
    for (;;) {
      QTextLine tl = sh.layout.createLine();
      if (!tl.isValid()) break;
      if (w.wordWrap_) tl.setLineWidth(layoutWidth());
      else tl.setNumColumns(INT_MAX / 4);
      tl.setPosition(QPointF(0, y));
      y += tl.height();
    }
    sh.layout.endLayout();
  }

  // ---- Positions
  long long lineTop(std::size_t line) const { return tree.prefix(line); }
  long long scrollY() const { return lineTop(topLine) + topOffset; }

  // The row of a layout that holds index u; with affinity the row that ends there.
  static int rowOf(const QTextLayout& layout, int u, bool affinity) {
    int count = layout.lineCount();
    for (int i = 0; i < count; ++i) {
      QTextLine tl = layout.lineAt(i);
      int end = tl.textStart() + tl.textLength();
      if (u < end || i == count - 1) return i;
      if (u == end && affinity) return i;
    }
    return 0;
  }

  static int indexOf(const Shaped& s, std::size_t byteInPiece) {
    return s.map[std::min(byteInPiece, s.map.size() - 1)];
  }

  static std::size_t byteOf(const Shaped& s, int u) {
    auto it = std::lower_bound(s.map.begin(), s.map.end(), u);
    return static_cast<std::size_t>(it - s.map.begin());
  }

  // Caret rectangle in content coordinates (x without scrolling).
  QRect caretContentRect(std::size_t pos, bool affinity) {
    const RichTextModel& m = w.model_;
    std::size_t line = m.lineOfOffset(pos);
    Line& l = layoutOf(line);
    std::size_t b = pos - m.lineStart(line);
    bool atPreedit = pos == w.caret_ && preeditPiece(l, line) != npos;
    std::size_t k = atPreedit ? preeditPiece(l, line) : pieceAt(l, b, affinity);
    Shaped& s = shaped(l, line, k);
    const Piece& p = l.pieces[k];
    int u = indexOf(s, b - std::min(b, p.begin));
    if (s.preeditAt >= 0 && pos == w.caret_) u = s.preeditAt + w.preeditCursor_;
    int row = rowOf(s.layout, u, affinity);
    QTextLine tl = s.layout.lineAt(row);
    int x = static_cast<int>(p.x + tl.cursorToX(u));
    long long y = lineTop(line) + p.y + static_cast<long long>(tl.y());
    return QRect(x, static_cast<int>(y), 1, static_cast<int>(std::ceil(tl.height())));
  }

  std::size_t positionAtContent(int x, long long y, bool* affinityOut = nullptr) {
    const RichTextModel& m = w.model_;
    if (y < 0) return 0;
    std::size_t line = tree.lineAt(y);
    Line& l = layoutOf(line);
    long long inLine = y - lineTop(line);
    // The piece under the point; measuring it can move the ones after it, so look again.
    std::size_t k = 0;
    for (int tries = 0; tries < 4; ++tries) {
      std::size_t found;
      if (w.wordWrap_) {
        auto it = std::upper_bound(l.pieces.begin(), l.pieces.end(), inLine,
                                   [](long long v, const Piece& p) { return v < p.y; });
        found = it == l.pieces.begin() ? 0 : static_cast<std::size_t>(it - l.pieces.begin()) - 1;
      } else {
        auto it = std::upper_bound(l.pieces.begin(), l.pieces.end(), qreal(x),
                                   [](qreal v, const Piece& p) { return v < p.x; });
        found = it == l.pieces.begin() ? 0 : static_cast<std::size_t>(it - l.pieces.begin()) - 1;
      }
      bool settled = found == k && l.pieces[k].shaped;
      k = found;
      if (settled) break;
      shaped(l, line, k);
    }
    Shaped& s = shaped(l, line, k);
    const Piece& p = l.pieces[k];
    long long inPiece = inLine - p.y;
    int row = s.layout.lineCount() - 1;
    for (int i = 0; i < s.layout.lineCount(); ++i)
      if (inPiece < s.layout.lineAt(i).y() + s.layout.lineAt(i).height()) {
        row = i;
        break;
      }
    QTextLine tl = s.layout.lineAt(std::max(row, 0));
    int u = tl.xToCursor(x - p.x);
    int rowEnd = tl.textStart() + tl.textLength();
    bool moreRows = row + 1 < s.layout.lineCount() || (w.wordWrap_ && k + 1 < l.pieces.size());
    if (affinityOut) *affinityOut = u == rowEnd && moreRows;
    std::size_t b = p.begin + std::min(byteOf(s, u), s.map.size() - 1);
    return m.snap(m.lineStart(line) + b);
  }

  // ---- Scrolling
  void setScrollFromAnchor() {
    if (tree.size() == 0) return;
    topLine = std::min(topLine, tree.size() - 1);
    topOffset = std::clamp(topOffset, 0, std::max(0, tree.get(topLine) - 1));
    QScrollBar* v = w.verticalScrollBar();
    long long total = tree.total();
    int viewH = w.viewport()->height();
    long long maxY = std::max<long long>(0, total - viewH + kMarginY);
    if (scrollY() > maxY) {
      // The text got shorter under the view: the view follows the scroll bar.
      topLine = tree.lineAt(maxY);
      topOffset = static_cast<int>(maxY - lineTop(topLine));
    }
    settingScroll = true;
    v->setRange(0, static_cast<int>(maxY));
    v->setPageStep(std::max(1, viewH));
    v->setSingleStep(rowHeight);
    v->setValue(static_cast<int>(scrollY()));
    QScrollBar* h = w.horizontalScrollBar();
    if (w.wordWrap_) {
      h->setRange(0, 0);
    } else {
      long long contentW = std::max<long long>(maxMeasuredWidth, maxLineBytes * byteWidth) + 2 * kMarginX + 2;
      h->setRange(0, static_cast<int>(std::max<long long>(0, contentW - w.viewport()->width())));
      h->setPageStep(std::max(1, w.viewport()->width()));
      h->setSingleStep(byteWidth * 2);
    }
    settingScroll = false;
  }

  void scrollToY(long long y) {
    long long total = tree.total();
    long long maxY = std::max<long long>(0, total - w.viewport()->height() + kMarginY);
    y = std::clamp<long long>(y, 0, maxY);
    topLine = tree.lineAt(y);
    topOffset = static_cast<int>(y - lineTop(topLine));
    setScrollFromAnchor();
    w.repaintView();
  }

  void scrollRectIntoView(QRect r, bool horizontal = true) {
    int viewH = w.viewport()->height();
    long long top = scrollY();
    if (r.top() < top) scrollToY(r.top());
    else if (r.bottom() + 1 > top + viewH - kMarginY) scrollToY(r.bottom() + 1 - viewH + kMarginY);
    if (horizontal && !w.wordWrap_) {
      QScrollBar* h = w.horizontalScrollBar();
      int viewW = w.viewport()->width() - 2 * kMarginX;
      int x = h->value();
      // Jump by a third of the view, as edit fields do, so that typing at the right
      // edge scrolls (and redraws every row) only now and then.
      int margin = viewW / 3;
      if (r.left() < x) x = std::max(0, r.left() - margin);
      else if (r.left() + 2 > x + viewW) x = r.left() + 2 - viewW + margin;
      if (x > h->maximum()) h->setMaximum(x);
      if (x != h->value()) {
        settingScroll = true;
        h->setValue(x);
        settingScroll = false;
        w.repaintView();
      }
    }
  }

  // Measures a line that has only an estimate: an ordinary one at once, a long one a
  // piece at a time (one piece when `onePiece`).
  void measureLine(std::size_t line, bool onePiece) {
    const RichTextModel& m = w.model_;
    if (m.lineEnd(line) - m.lineStart(line) <= kLongLine) {
      Line l;
      makeLine(l, line);
      return;
    }
    Line& l = layoutOf(line);
    for (std::size_t k = 0; k < l.pieces.size(); ++k)
      if (!l.pieces[k].exact) {
        measure(l, line, k);
        if (onePiece) return;
      }
    setHeight(line, l.height, true);
  }

  // ---- Idle wrapping: measure lines that only have an estimate, a slice at a time.
  void startIdle() {
    if (tree.inexact() > 0 && w.wordWrap_ && !idleTimer.isActive()) idleTimer.start(0, &w);
  }

  void idleStep() {
    if (!w.wordWrap_ || tree.inexact() == 0) {
      idleTimer.stop();
      return;
    }
    QElapsedTimer clock;
    clock.start();
    std::size_t n = tree.size();
    bool changed = false;
    while (clock.elapsed() < kIdleSliceMs) {
      while (idleNext < n && tree.exact(idleNext)) ++idleNext;
      if (idleNext >= n) {
        idleNext = 0;
        if (tree.inexact() == 0) break;
        continue;
      }
      measureLine(idleNext, true);
      changed = true;
    }
    if (tree.inexact() == 0) idleTimer.stop();
    if (changed) {
      setScrollFromAnchor();
      w.repaintView();
    }
  }
};

// ---------------------------------------------------------------------------------------

RichEdit::BeepHook RichEdit::setBeepHook(BeepHook hook) {
  BeepHook old = beepHook;
  beepHook = hook ? hook : &defaultBeep;
  return old;
}

void RichEdit::beep() { beepHook(); }

RichEdit::RichEdit(QWidget* parent) : QAbstractScrollArea(parent), view_(std::make_unique<View>(*this)) {
  static std::once_flag accessible;
  std::call_once(accessible, [] { installRichEditAccessibility(); });
  setAttribute(Qt::WA_InputMethodEnabled);
  setFocusPolicy(Qt::StrongFocus);
  viewport()->setCursor(Qt::IBeamCursor);
  viewport()->setBackgroundRole(QPalette::Base);
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  compositionColors_[0] = {kAutoColor, kAutoColor, kCompositionUnderline};
  compositionColors_[1] = {0xFFFFFF, 0x800000, kCompositionUnderline};
  compositionColors_[2] = {kAutoColor, kAutoColor, kCompositionUnderline};
  compositionColors_[3] = {kAutoColor, 0xE0E0E0, kCompositionUnderline};
  view_->rebuildAllHeights();
  view_->setScrollFromAnchor();
}

RichEdit::~RichEdit() = default;

void RichEdit::repaintView() {
  if (updateDepth_ == 0) viewport()->update();
}

// ---- Whole text

void RichEdit::setText(std::string_view sjis) {
  bool truncated = sjis.size() > model_.maxLength();
  model_.clear();
  model_.assign(std::string(sjis), {});
  afterWholeTextChange();
  if (truncated) emit maxLengthReached();
}

void RichEdit::loadRtf(std::string_view rtf) {
  RtfReadResult r = readRtf(rtf, model_);
  if (plainText_) model_.setStyle(0, model_.size(), 0);
  afterWholeTextChange();
  if (r.truncated) emit maxLengthReached();
}

void RichEdit::afterWholeTextChange() {
  if (composing_) {
    // The text under the composition is gone: the input method starts afresh.
    composing_ = false;
    preedit_.clear();
    view_->preeditSegments.clear();
    QGuiApplication::inputMethod()->reset();
  }
  bool moved = caret_ != 0 || anchor_ != 0;
  caret_ = anchor_ = 0;
  hasInsertionStyle_ = false;
  preferredX_ = -1;
  view_->endAffinity = false;
  view_->resetStyleCache();
  view_->rebuildAllHeights();
  view_->topLine = 0;
  view_->topOffset = 0;
  view_->setScrollFromAnchor();
  {
    QScrollBar* h = horizontalScrollBar();
    view_->settingScroll = true;
    h->setValue(0);
    view_->settingScroll = false;
  }
  repaintView();
  notifyAccessibleReset();
  doChange();
  if (moved) doSelectionChange();
  else notifyAccessibleCaret();
}

void RichEdit::afterTextChange(std::size_t pos, std::size_t removed, std::size_t inserted,
                               std::size_t linesBefore) {
  std::size_t first = model_.lineOfOffset(pos > 0 ? pos - 1 : 0);
  std::size_t lastNew = model_.lineOfOffset(pos + inserted);
  long long delta = static_cast<long long>(model_.lineCount()) - static_cast<long long>(linesBefore);
  std::size_t lastOld = static_cast<std::size_t>(static_cast<long long>(lastNew) - delta);
  view_->ensureStyles();
  view_->linesReplaced(first, lastOld, lastNew, pos, removed, inserted);
  modified_ = true;
  view_->setScrollFromAnchor();
  repaintView();
}

// ---- Selection

std::size_t RichEdit::selStart() const { return std::min(caret_, anchor_); }
std::size_t RichEdit::selLength() const { return std::max(caret_, anchor_) - selStart(); }
std::string RichEdit::selText() const { return model_.text(selStart(), selLength()); }

void RichEdit::setSelStart(std::size_t pos) {
  std::size_t p = model_.snap(pos);
  setCaretAnchor(p, p, true);
}

// The end of a selection that falls inside a character takes the whole character.
std::size_t RichEdit::selectionEnd(std::size_t start, std::size_t length) const {
  std::size_t e = length >= model_.size() - start ? model_.size() : start + length;
  std::size_t down = model_.snap(e);
  return down == e ? e : model_.nextChar(down);
}

void RichEdit::setSelLength(std::size_t length) {
  std::size_t s = selStart();
  setCaretAnchor(s, selectionEnd(s, length), true);
}

void RichEdit::select(std::size_t start, std::size_t length) {
  std::size_t s = model_.snap(std::min(start, model_.size()));
  setCaretAnchor(s, selectionEnd(s, length), true);
}

void RichEdit::selectAll() { setCaretAnchor(0, model_.size(), true); }

void RichEdit::setSelection(std::size_t anchor, std::size_t caret) {
  setCaretAnchor(model_.snap(anchor), model_.snap(caret), true);
}

void RichEdit::setCaretAnchor(std::size_t anchor, std::size_t caret, bool scroll) {
  bool changed = anchor != anchor_ || caret != caret_;
  std::size_t oldLo = selStart(), oldHi = std::max(caret_, anchor_);
  anchor_ = anchor;
  caret_ = caret;
  if (changed) {
    hasInsertionStyle_ = false;
    view_->caretShown = true;
    if (hasFocus()) view_->blinkTimer.start(std::max(100, QApplication::cursorFlashTime() / 2), this);
  }
  if (scroll) ensureCaretVisible();
  if (changed) {
    (void)oldLo;
    (void)oldHi;
    repaintView();
    notifyAccessibleCaret();
    doSelectionChange();
  }
}

void RichEdit::moveCaret(std::size_t caret, bool extend) {
  preferredX_ = -1;
  view_->endAffinity = false;
  setCaretAnchor(extend ? anchor_ : caret, caret, true);
}

// ---- Editing

RichTextModel::StyleIndex RichEdit::insertionIndex() const {
  if (plainText_) return 0;
  if (hasInsertionStyle_) return insertionStyle_;
  if (model_.empty()) return 0;
  if (selLength() > 0) return model_.styleAt(selStart());
  if (caret_ > 0) return model_.styleAt(caret_ - 1);
  return model_.styleAt(0);
}

TextStyle RichEdit::insertionStyle() const { return model_.style(insertionIndex()); }
ColorRef RichEdit::selColor() const { return insertionStyle().color; }

std::size_t RichEdit::replaceSelection(std::string_view sjis) {
  std::size_t s = selStart(), len = selLength();
  if (len == 0 && sjis.empty()) return 0;
  std::size_t oldAnchor = anchor_, oldCaret = caret_;
  RichTextModel::StyleIndex style = insertionIndex();
  std::size_t linesBefore = model_.lineCount();
  QString removed;
  if (QAccessible::isActive()) removed = platform::toQString(selText());
  std::size_t n = model_.replace(s, len, sjis, style);
  if (len == 0 && n == 0) {
    emit maxLengthReached();
    return 0;
  }
  afterTextChange(s, len, n, linesBefore);
  notifyAccessibleEdit(s, removed, n);
  caret_ = anchor_ = s + n;
  hasInsertionStyle_ = false;
  preferredX_ = -1;
  view_->endAffinity = false;
  ensureCaretVisible();
  doChange();
  if (caret_ != oldCaret || anchor_ != oldAnchor) {
    notifyAccessibleCaret();
    doSelectionChange();
  }
  if (n < sjis.size()) emit maxLengthReached();
  return n;
}

void RichEdit::clearSelection() {
  if (selLength() > 0) replaceSelection({});
}

void RichEdit::deleteRange(std::size_t from, std::size_t to) {
  anchor_ = from;
  caret_ = to;
  replaceSelection({});
}

void RichEdit::setSelColor(ColorRef color) {
  if (plainText_) return;
  TextStyle base = insertionStyle();
  base.color = color;
  RichTextModel::StyleIndex idx = model_.internStyle(base);
  if (selLength() > 0) {
    // Each run keeps its font; only the colour changes.
    std::size_t s = selStart(), e = s + selLength();
    std::size_t i = s;
    while (i < e) {
      std::size_t j = i + 1;
      while (j < e && model_.styleAt(j) == model_.styleAt(i)) ++j;
      TextStyle t = model_.style(model_.styleAt(i));
      t.color = color;
      model_.setStyle(i, j - i, model_.internStyle(t));
      i = j;
    }
    view_->invalidate(s, e);
    modified_ = true;
    repaintView();
  }
  insertionStyle_ = idx;
  hasInsertionStyle_ = true;
}

void RichEdit::insertTyped(std::string_view sjis) {
  if (readOnly_) return;
  replaceSelection(sjis);
}

// ---- Modes

void RichEdit::setPlainText(bool on) {
  if (on == plainText_) return;
  plainText_ = on;
  if (on) model_.setStyle(0, model_.size(), 0);
  hasInsertionStyle_ = false;
  view_->resetStyleCache();
  view_->rebuildAllHeights();
  view_->setScrollFromAnchor();
  repaintView();
}

void RichEdit::setWordWrap(bool on) {
  if (on == wordWrap_) return;
  wordWrap_ = on;
  setHorizontalScrollBarPolicy(on ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
  view_->rebuildAllHeights();
  view_->setScrollFromAnchor();
  ensureCaretVisible();
  repaintView();
}

void RichEdit::setHideSelection(bool on) {
  hideSelection_ = on;
  repaintView();
}

void RichEdit::beginUpdate() { ++updateDepth_; }

void RichEdit::endUpdate() {
  if (updateDepth_ == 0) return;
  if (--updateDepth_ == 0) {
    view_->setScrollFromAnchor();
    if (pendingEnsure_) {
      pendingEnsure_ = false;
      ensureCaretVisible();
    }
    viewport()->update();
  }
}

// ---- Lines and find

std::size_t RichEdit::lineIndex(std::size_t line) const {
  return line < model_.lineCount() ? model_.lineStart(line) : npos;
}

std::size_t RichEdit::lineLength(std::size_t line) const {
  return line < model_.lineCount() ? model_.lineEnd(line) - model_.lineStart(line) : 0;
}

std::size_t RichEdit::firstVisibleLine() const { return view_->topLine; }

std::size_t RichEdit::find(std::string_view what, std::size_t from, std::size_t to,
                           FindOptions options) const {
  return findText(model_, what, from, to == npos ? model_.size() : to, options);
}

void RichEdit::setCompositionColors(const CompositionColors& colors) {
  compositionColors_ = colors;
  if (composing_) {
    view_->invalidate(caret_, caret_);
    repaintView();
  }
}

// ---- Clipboard

std::string RichEdit::fromUserText(const QString& text) {
  QString t;
  t.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    QChar c = text[i];
    if (c == QLatin1Char('\r')) {
      t.append(QLatin1String("\r\n"));
      if (i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) ++i;
    } else if (c == QLatin1Char('\n')) {
      t.append(QLatin1String("\r\n"));
    } else {
      t.append(c);
    }
  }
  bool lossless = true;
  std::string out = platform::utf16ToSjis(std::u16string_view(reinterpret_cast<const char16_t*>(t.utf16()),
                                                    static_cast<std::size_t>(t.size())),
                                &lossless, kSubstitute);
  if (!lossless) beep();
  return out;
}

bool RichEdit::clipboardText(std::string* sjis) {
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  if (!data || !data->hasText()) return false;
  QString t = data->text();
  if (t.isEmpty()) return false;
  *sjis = fromUserText(t);
  return !sjis->empty();
}

void RichEdit::setClipboardText(std::string_view sjis) {
  QString t = platform::toQString(sjis);
  t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  QGuiApplication::clipboard()->setText(t);
}

void RichEdit::CopyToClipboard() {
  if (selLength() > 0) setClipboardText(selText());
}

void RichEdit::CutToClipboard() {
  if (selLength() == 0 || readOnly_) return;
  setClipboardText(selText());
  clearSelection();
}

void RichEdit::PasteFromClipboard() {
  if (readOnly_) return;
  std::string t;
  if (clipboardText(&t)) replaceSelection(t);
}

void RichEdit::Undo() {}
void RichEdit::Redo() {}

// ---- Geometry

QRect RichEdit::caretRect() const {
  QRect r = view_->caretContentRect(caret_, view_->endAffinity);
  long long y = r.top() - view_->scrollY() + kMarginY;
  int x = r.left() - horizontalScrollBar()->value() + kMarginX;
  return QRect(x, static_cast<int>(y), 1, r.height());
}

QPoint RichEdit::pointOfPosition(std::size_t pos) const {
  QRect r = view_->caretContentRect(model_.snap(pos), false);
  return QPoint(r.left() - horizontalScrollBar()->value() + kMarginX,
                static_cast<int>(r.top() - view_->scrollY() + kMarginY));
}

std::size_t RichEdit::positionAt(QPoint p) const {
  return view_->positionAtContent(p.x() - kMarginX + horizontalScrollBar()->value(),
                                  p.y() - kMarginY + view_->scrollY());
}

void RichEdit::ensureCaretVisible() {
  if (updateDepth_ > 0) {
    // While redrawing is suspended (bulk insertions) only the caret's line is scrolled
    // into view, from the line heights alone; the exact place follows at endUpdate.
    View& v = *view_;
    std::size_t line = model_.lineOfOffset(caret_);
    long long top = v.lineTop(line);
    int h = std::min(v.tree.get(line), std::max(1, viewport()->height() - kMarginY));
    v.scrollRectIntoView(QRect(horizontalScrollBar()->value(), static_cast<int>(top), 0, h), false);
    pendingEnsure_ = true;
    return;
  }
  QRect r = view_->caretContentRect(caret_, view_->endAffinity);
  view_->scrollRectIntoView(r);
}

void RichEdit::scrollToLine(std::size_t line) {
  line = std::min(line, model_.lineCount() - 1);
  view_->scrollToY(view_->lineTop(line));
}

void RichEdit::finishLayout() {
  for (std::size_t i = 0; i < model_.lineCount(); ++i)
    if (!view_->tree.exact(i)) view_->measureLine(i, false);
  view_->idleTimer.stop();
  view_->setScrollFromAnchor();
}

bool RichEdit::layoutPending() const { return view_->tree.inexact() > 0 && wordWrap_; }

QSize RichEdit::sizeHint() const { return QSize(400, 300); }

// ---- Painting

// Lines are drawn into a canvas of the viewport's size and drawn again only when what
// they show changes, so that a keystroke repaints one line however full the view is.
void RichEdit::paintEvent(QPaintEvent* event) {
  View& v = *view_;
  const QPalette& pal = palette();
  bool focused = hasFocus();
  bool showSelection = selLength() > 0 && (focused || !hideSelection_);
  QPalette::ColorGroup group = focused ? QPalette::Active : QPalette::Inactive;
  QColor highlight = pal.color(group, QPalette::Highlight);
  QColor highlighted = pal.color(group, QPalette::HighlightedText);
  QColor base = pal.color(QPalette::Base);
  std::size_t selS = selStart(), selE = selS + selLength();
  int xOff = horizontalScrollBar()->value();
  int viewH = viewport()->height();
  int viewW = viewport()->width();
  qreal dpr = viewport()->devicePixelRatioF();

  View::CanvasKey key{viewport()->size(), dpr, xOff, pal.cacheKey(), focused};
  if (v.canvas.isNull() || !(key == v.canvasKey)) {
    v.canvas = QImage(viewport()->size() * dpr, QImage::Format_ARGB32_Premultiplied);
    v.canvas.setDevicePixelRatio(dpr);
    v.canvas.fill(base);
    v.rows.clear();
    v.canvasTail = -1;
    v.canvasKey = key;
  }
  {
    QPainter cp(&v.canvas);
    cp.setPen(pal.color(QPalette::Text));
    std::size_t line = v.topLine;
    int y = kMarginY - v.topOffset;
    std::size_t index = 0;
    std::vector<std::size_t> drawn;
    while (line < model_.lineCount() && y < viewH) {
      View::Line& l = v.layoutOf(line);
      std::size_t ls = model_.lineStart(line), le = model_.lineEnd(line);
      // The pieces in view, laid out before the slot is known, since laying out one
      // can move those after it.
      drawn.clear();
      const std::size_t n = l.pieces.size();
      if (n == 1) {
        v.shaped(l, line, 0);
        drawn.push_back(0);
      } else if (wordWrap_) {
        auto first = std::partition_point(l.pieces.begin(), l.pieces.end(), [&](const View::Piece& p) {
          return y + p.y + p.height <= 0;
        });
        for (auto k = static_cast<std::size_t>(first - l.pieces.begin()); k < n && y + l.pieces[k].y < viewH; ++k) {
          v.shaped(l, line, k);
          drawn.push_back(k);
        }
      } else {
        qreal left = kMarginX - xOff;
        auto first = std::partition_point(l.pieces.begin(), l.pieces.end(), [&](const View::Piece& p) {
          return left + p.x + p.width <= 0;
        });
        for (auto k = static_cast<std::size_t>(first - l.pieces.begin()); k < n && left + l.pieces[k].x < viewW; ++k) {
          v.shaped(l, line, k);
          drawn.push_back(k);
        }
      }
      std::size_t selA = 0, selB = 0;
      bool breakSel = false;
      if (showSelection && selS <= le && selE > ls) {
        selA = std::max(selS, ls) - ls;
        selB = std::min(selE, le) - ls;
        breakSel = le < model_.size() && selE > le && line + 1 < model_.lineCount();
      }
      // What a slot shows of piece k: its layout, and where in the slot it stands.
      auto signature = [&](std::uint64_t h, std::size_t k, bool placed) {
        const View::Piece& p = l.pieces[k];
        std::uint64_t serial = p.shaped ? p.shaped->serial : 0;
        std::uint64_t parts[] = {k, serial, placed ? std::uint64_t(p.y) : 0,
                                 placed ? std::uint64_t(std::llround(p.x * 64)) : 0};
        for (std::uint64_t part : parts) h = (h ^ part) * 0x100000001B3ull;
        return h;
      };
      auto drawPiece = [&](std::size_t k, const View::Slot& want) {
        View::Shaped& s = v.shaped(l, line, k);
        const View::Piece& p = l.pieces[k];
        QList<QTextLayout::FormatRange> sel;
        std::size_t a = std::max(want.selA, p.begin), b = std::min(want.selB, p.end);
        if (b > a) {
          QTextLayout::FormatRange r;
          r.start = View::indexOf(s, a - p.begin);
          r.length = View::indexOf(s, b - p.begin) - r.start;
          r.format.setBackground(highlight);
          r.format.setForeground(highlighted);
          sel.append(r);
        }
        QPointF at(kMarginX - xOff + p.x, y + p.y);
        s.layout.draw(&cp, at, sel);
        // A selected line break shows as a small block after the line's text.
        if (want.breakSel && k + 1 == n) {
          QTextLine last = s.layout.lineAt(s.layout.lineCount() - 1);
          cp.fillRect(QRectF(at.x() + last.naturalTextWidth(), at.y() + last.y(), v.byteWidth, last.height()),
                      highlight);
        }
      };
      auto changed = [&](const View::Slot& want) {
        bool differs = index >= v.rows.size() || !(v.rows[index] == want);
        if (differs) {
          cp.fillRect(QRect(0, want.y, viewW, want.height), base);
          if (index >= v.rows.size()) v.rows.resize(index + 1);
          v.rows[index] = want;
        }
        ++index;
        return differs;
      };
      if (wordWrap_ && n > 1) {
        // The pieces of a long wrapped line lie one below the other: each is a row of
        // the canvas of its own, so that typing redraws one piece.
        for (std::size_t k : drawn) {
          const View::Piece& p = l.pieces[k];
          View::Slot want{line, y + p.y, p.height, signature(0, k, false), 0, 0, breakSel && k + 1 == n};
          if (std::max(selA, p.begin) < std::min(selB, p.end)) {
            want.selA = std::max(selA, p.begin);
            want.selB = std::min(selB, p.end);
          }
          if (changed(want)) drawPiece(k, want);
        }
      } else {
        std::uint64_t shown = 0;
        for (std::size_t k : drawn) shown = signature(shown, k, true);
        View::Slot want{line, y, l.height, shown, selA, selB, breakSel};
        if (changed(want))
          for (std::size_t k : drawn) drawPiece(k, want);
      }
      y += l.height;
      ++line;
    }
    if (v.rows.size() != index || v.canvasTail != y) {
      if (y < viewH) cp.fillRect(QRect(0, y, viewW, viewH - y), base);
      v.rows.resize(index);
      v.canvasTail = y;
    }
  }
  QPainter p(viewport());
  QRect r = event->rect();
  p.drawImage(r, v.canvas, QRectF(r.topLeft() * dpr, r.size() * dpr));
  if (v.piecesMoved) {
    // Pieces of a long line measured for this paint: the scroll bars follow their sizes.
    v.piecesMoved = false;
    v.setScrollFromAnchor();
  }
  if (focused && v.caretShown) {
    QRect c = caretRect();
    if (c.bottom() >= 0 && c.top() < viewH && c.left() >= -1 && c.left() <= viewW)
      p.fillRect(QRect(c.left(), c.top(), 1, c.height()), pal.color(QPalette::Text));
  }
}

void RichEdit::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  if (wordWrap_) {
    // Heights depend on the width: keep the top line where it is and re-wrap.
    std::size_t top = view_->topLine;
    view_->rebuildAllHeights();
    view_->topLine = top;
    view_->topOffset = 0;
  }
  view_->setScrollFromAnchor();
}

void RichEdit::scrollContentsBy(int dx, int dy) {
  if (view_->settingScroll) {
    repaintView();
    return;
  }
  if (dy != 0) {
    long long y = verticalScrollBar()->value();
    view_->topLine = view_->tree.lineAt(y);
    view_->topOffset = static_cast<int>(y - view_->lineTop(view_->topLine));
  }
  (void)dx;
  repaintView();
}

void RichEdit::changeEvent(QEvent* event) {
  if (event->type() == QEvent::FontChange) {
    view_->resetStyleCache();
    view_->rebuildAllHeights();
    view_->setScrollFromAnchor();
    repaintView();
  } else if (event->type() == QEvent::PaletteChange) {
    repaintView();
  }
  QAbstractScrollArea::changeEvent(event);
}

void RichEdit::timerEvent(QTimerEvent* event) {
  View& v = *view_;
  if (event->timerId() == v.idleTimer.timerId()) {
    v.idleStep();
  } else if (event->timerId() == v.blinkTimer.timerId()) {
    v.caretShown = !v.caretShown;
    QRect r = caretRect();
    if (updateDepth_ == 0) viewport()->update(r.adjusted(-1, 0, 1, 0));
  } else if (event->timerId() == v.dragTimer.timerId()) {
    QPoint p = viewport()->mapFromGlobal(QCursor::pos());
    if (!v.dragging || viewport()->rect().contains(p)) {
      v.dragTimer.stop();
      return;
    }
    extendDragTo(p);
  } else {
    QAbstractScrollArea::timerEvent(event);
  }
}

void RichEdit::focusInEvent(QFocusEvent* event) {
  view_->caretShown = true;
  view_->blinkTimer.start(std::max(100, QApplication::cursorFlashTime() / 2), this);
  repaintView();
  QAbstractScrollArea::focusInEvent(event);
}

void RichEdit::focusOutEvent(QFocusEvent* event) {
  view_->blinkTimer.stop();
  repaintView();
  QAbstractScrollArea::focusOutEvent(event);
}

// ---- Keyboard

void RichEdit::doKeyDown(int& key, platform::ShiftState shift) { emit keyDown(key, shift); }
void RichEdit::doKeyPress(char& key) { emit keyPress(key); }
void RichEdit::doMouseDown(Qt::MouseButton button, platform::ShiftState shift, int x, int y) {
  emit mouseDown(button, shift, x, y);
}
void RichEdit::doCompositionStart() { emit compositionStarted(); }
void RichEdit::doCompositionEnd() { emit compositionEnded(); }
void RichEdit::doChange() { emit textChanged(); }
void RichEdit::doSelectionChange() { emit selectionChanged(); }

platform::ShiftState RichEdit::shiftStateOf(Qt::KeyboardModifiers m) {
  platform::ShiftState s = 0;
  if (m & Qt::ShiftModifier) s |= platform::kShift;
  if (m & Qt::ControlModifier) s |= platform::kCtrl;
  if (m & Qt::AltModifier) s |= platform::kAlt;
  return s;
}

void RichEdit::keyPressEvent(QKeyEvent* event) {
  event->accept();
  platform::ShiftState shift = shiftStateOf(event->modifiers());
  int key = platform::virtualKeyFromQtKey(event->key(), event->modifiers() & Qt::KeypadModifier);
  // The 106 keyboard's backslash key next to the right Shift sends the same Qt key as
  // the yen key; its X key code tells them apart.
  if (key == platform::vk::Oem5 && event->nativeScanCode() == 97) key = platform::vk::Oem102;
  if (key != 0) {
    doKeyDown(key, shift);
    if (key == 0) return;
    if (handleKey(key, shift)) return;
  }
  // The character of the key.
  QString text = event->text();
  if (text.isEmpty()) {
    if (key == platform::vk::Back) text = QString(QChar(8));
    else if (key == platform::vk::Return) text = QString(QChar(13));
  }
  if (text.isEmpty()) return;
  if ((shift & platform::kCtrl) && !(shift & platform::kAlt) && text.size() == 1 && text[0].unicode() >= 0x20) return;
  char16_t u = text[0].unicode();
  bool single = text.size() == 1 && (u < 0x80 || (u >= 0xFF61 && u <= 0xFF9F));
  if (single) {
    char ch = u < 0x80 ? static_cast<char>(u) : static_cast<char>(u - 0xFF61 + 0xA1);
    doKeyPress(ch);
    auto c = static_cast<unsigned char>(ch);
    if (c == 0) return;
    if (c == 8) {
      if (readOnly_) return;
      if (selLength() > 0) clearSelection();
      else if (caret_ > 0) deleteRange(model_.prevChar(caret_), caret_);
    } else if (c == 13) {
      insertTyped("\r\n");
    } else if (c >= 0x20 && c != 0x7F) {
      insertTyped(std::string_view(&ch, 1));
    }
    return;
  }
  // Text that is more than one single-byte character (a double-byte character typed
  // without composition) enters as a composition committed at once.
  if (readOnly_) return;
  if (shift & platform::kCtrl) return;
  doCompositionStart();
  composing_ = true;
  insertTyped(fromUserText(text));
  composing_ = false;
  doCompositionEnd();
}

bool RichEdit::handleKey(int key, platform::ShiftState shift) {
  bool ext = shift & platform::kShift;
  bool ctrl = shift & platform::kCtrl;
  View& v = *view_;
  switch (key) {
    case platform::vk::Left:
      if (!ext && selLength() > 0 && !ctrl) moveCaret(selStart(), false);
      else moveCaret(ctrl ? prevWordStart(model_, caret_) : model_.prevChar(caret_), ext);
      return true;
    case platform::vk::Right:
      if (!ext && selLength() > 0 && !ctrl) moveCaret(selStart() + selLength(), false);
      else moveCaret(ctrl ? nextWordStart(model_, caret_) : model_.nextChar(caret_), ext);
      return true;
    case platform::vk::Up:
    case platform::vk::Down:
    case platform::vk::Prior:
    case platform::vk::Next: {
      if (ctrl && (key == platform::vk::Up || key == platform::vk::Down)) {
        long long y = v.scrollY() + (key == platform::vk::Up ? -v.rowHeight : v.rowHeight);
        v.scrollToY(y);
        return true;
      }
      QRect r = v.caretContentRect(caret_, v.endAffinity);
      int x = preferredX_ >= 0 ? preferredX_ : r.left();
      long long y;
      int page = std::max(v.rowHeight, viewport()->height() - v.rowHeight);
      if (key == platform::vk::Up) y = r.top() - 1;
      else if (key == platform::vk::Down) y = r.bottom() + 1;
      else if (key == platform::vk::Prior) y = r.top() - page;
      else y = r.top() + page;
      std::size_t target;
      bool affinity = false;
      if (y < 0) target = key == platform::vk::Up || key == platform::vk::Prior ? (key == platform::vk::Up ? 0 : 0) : 0;
      if (y < 0) {
        target = 0;
      } else if (y >= v.tree.total()) {
        target = model_.size();
      } else {
        target = v.positionAtContent(x, y, &affinity);
      }
      if (key == platform::vk::Prior || key == platform::vk::Next) {
        long long top = v.scrollY() + (key == platform::vk::Prior ? -page : page);
        v.scrollToY(top);
      }
      v.endAffinity = affinity;
      setCaretAnchor(ext ? anchor_ : target, target, true);
      preferredX_ = x;
      return true;
    }
    case platform::vk::Home:
    case platform::vk::End: {
      if (ctrl) {
        moveCaret(key == platform::vk::Home ? 0 : model_.size(), ext);
        return true;
      }
      std::size_t line = model_.lineOfOffset(caret_);
      std::size_t ls = model_.lineStart(line);
      std::size_t pos;
      bool lastRow = true;
      if (!wordWrap_) {
        // One row: there is nothing to lay out.
        pos = key == platform::vk::Home ? ls : model_.lineEnd(line);
      } else {
        View::Line& l = v.layoutOf(line);
        std::size_t b = caret_ - ls;
        std::size_t k = v.pieceAt(l, b, v.endAffinity);
        View::Shaped& s = v.shaped(l, line, k);
        const View::Piece& p = l.pieces[k];
        int u = View::indexOf(s, b - p.begin);
        int row = View::rowOf(s.layout, u, v.endAffinity);
        QTextLine tl = s.layout.lineAt(row);
        lastRow = row == s.layout.lineCount() - 1 && k + 1 == l.pieces.size();
        int target = key == platform::vk::Home ? tl.textStart() : tl.textStart() + tl.textLength();
        pos = model_.snap(ls + p.begin + View::byteOf(s, target));
      }
      if (key == platform::vk::End && lastRow) pos = model_.lineEnd(line);
      preferredX_ = -1;
      v.endAffinity = key == platform::vk::End && !lastRow;
      setCaretAnchor(ext ? anchor_ : pos, pos, true);
      return true;
    }
    case platform::vk::Delete:
      if (ext && !ctrl) {
        CutToClipboard();
        return true;
      }
      if (readOnly_) return true;
      if (selLength() > 0) clearSelection();
      else if (caret_ < model_.size()) deleteRange(caret_, model_.nextChar(caret_));
      return true;
    case platform::vk::Insert:
      if (ctrl && !ext) CopyToClipboard();
      else if (ext && !ctrl) PasteFromClipboard();
      return true;
    case platform::vk::Back:
      if (shift & platform::kAlt) {
        Undo();
        return true;
      }
      return false;
    default:
      break;
  }
  if (ctrl && !(shift & platform::kAlt)) {
    switch (key) {
      case 'A': selectAll(); return true;
      case 'C': CopyToClipboard(); return true;
      case 'X': CutToClipboard(); return true;
      case 'V': PasteFromClipboard(); return true;
      case 'Z': Undo(); return true;
      case 'Y': Redo(); return true;
      default: break;
    }
  }
  return false;
}

// ---- Mouse

void RichEdit::mousePressEvent(QMouseEvent* event) {
  View& v = *view_;
  // A click ends a composition with what it holds, as text fields do.
  if (composing_) QGuiApplication::inputMethod()->commit();
  platform::ShiftState shift = shiftStateOf(event->modifiers());
  if (event->button() == Qt::LeftButton) {
    shift |= platform::kLeftButton;
    bool affinity = false;
    QPoint p = event->position().toPoint();
    std::size_t pos = v.positionAtContent(p.x() - kMarginX + horizontalScrollBar()->value(),
                                          p.y() - kMarginY + v.scrollY(), &affinity);
    preferredX_ = -1;
    v.endAffinity = affinity;
    v.dragging = true;
    v.wordDrag = false;
    if (event->modifiers() & Qt::ShiftModifier) setCaretAnchor(anchor_, pos, true);
    else setCaretAnchor(pos, pos, true);
  } else if (event->button() == Qt::RightButton) {
    shift |= platform::kRightButton;
  } else if (event->button() == Qt::MiddleButton) {
    shift |= platform::kMiddleButton;
  }
  QPoint p = event->position().toPoint();
  doMouseDown(event->button(), shift, p.x(), p.y());
}

void RichEdit::extendDragTo(QPoint p) {
  View& v = *view_;
  bool affinity = false;
  std::size_t pos = v.positionAtContent(p.x() - kMarginX + horizontalScrollBar()->value(),
                                        p.y() - kMarginY + v.scrollY(), &affinity);
  if (p.y() < 0 && pos > 0) pos = model_.prevChar(std::min(pos, caret_));
  std::size_t anchor = anchor_;
  if (v.wordDrag) {
    if (pos < v.wordAnchorStart) {
      anchor = v.wordAnchorEnd;
      pos = wordStart(model_, pos);
    } else {
      anchor = v.wordAnchorStart;
      pos = std::max(wordEnd(model_, pos), v.wordAnchorEnd);
    }
  }
  v.endAffinity = affinity;
  setCaretAnchor(anchor, pos, true);
}

void RichEdit::mouseMoveEvent(QMouseEvent* event) {
  View& v = *view_;
  if (!v.dragging || !(event->buttons() & Qt::LeftButton)) return;
  QPoint p = event->position().toPoint();
  extendDragTo(p);
  if (!viewport()->rect().contains(p) && !v.dragTimer.isActive()) v.dragTimer.start(50, this);
}

void RichEdit::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    view_->dragging = false;
    view_->dragTimer.stop();
  }
}

void RichEdit::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    mousePressEvent(event);
    return;
  }
  View& v = *view_;
  QPoint p = event->position().toPoint();
  std::size_t pos = positionAt(p);
  std::size_t s = wordStart(model_, pos), e = wordEnd(model_, pos);
  v.wordDrag = true;
  v.dragging = true;
  v.wordAnchorStart = s;
  v.wordAnchorEnd = e;
  preferredX_ = -1;
  v.endAffinity = false;
  setCaretAnchor(s, e, true);
  doMouseDown(Qt::LeftButton, shiftStateOf(event->modifiers()) | platform::kLeftButton | platform::kDoubleClick,
              p.x(), p.y());
}

// ---- Input method

void RichEdit::inputMethodEvent(QInputMethodEvent* event) {
  if (readOnly_) {
    event->ignore();
    return;
  }
  event->accept();
  const QString commit = event->commitString();
  const QString pre = event->preeditString();
  if (!composing_ && (pre.isEmpty() && commit.isEmpty())) return;
  if (!composing_) {
    doCompositionStart();
    composing_ = true;
    if (selLength() > 0) clearSelection();
  }
  const std::size_t oldCaret = caret_;
  if (!commit.isEmpty()) {
    preedit_.clear();
    view_->invalidate(oldCaret, oldCaret);
    replaceSelection(fromUserText(commit));
  }
  preedit_ = pre;
  preeditCursor_ = static_cast<int>(pre.size());
  view_->preeditSegments.clear();
  bool anyHighlight = false;
  for (const QInputMethodEvent::Attribute& a : event->attributes()) {
    if (a.type == QInputMethodEvent::Cursor) preeditCursor_ = std::clamp(a.start, 0, static_cast<int>(pre.size()));
    if (a.type == QInputMethodEvent::TextFormat) {
      QTextCharFormat f = qvariant_cast<QTextFormat>(a.value).toCharFormat();
      bool highlight = f.background().style() != Qt::NoBrush || f.hasProperty(QTextFormat::ForegroundBrush);
      anyHighlight |= highlight;
      view_->preeditSegments.push_back({a.start, a.length, highlight ? 1 : 0});
    }
  }
  if (anyHighlight)
    for (PreeditSegment& s : view_->preeditSegments)
      if (s.kind == 0) s.kind = 2;
  view_->invalidate(caret_, caret_);
  view_->invalidate(std::min(oldCaret, model_.size()), std::min(oldCaret, model_.size()));
  if (!pre.isEmpty()) {
    QRect r = view_->caretContentRect(caret_, false);
    view_->scrollRectIntoView(r);
  }
  repaintView();
  if (pre.isEmpty()) {
    composing_ = false;
    view_->preeditSegments.clear();
    doCompositionEnd();
  }
}

QVariant RichEdit::inputMethodQuery(Qt::InputMethodQuery query) const {
  std::size_t line = model_.lineOfOffset(caret_);
  std::size_t ls = model_.lineStart(line), le = model_.lineEnd(line);
  // Input methods read the text around the caret; of a very long line they get a
  // stretch on either side, as they are asked again at every keystroke.
  constexpr std::size_t kAround = 1024;
  if (le - ls > kLongLine) {
    if (caret_ > ls + kAround) ls = model_.snap(caret_ - kAround);
    if (le > caret_ + kAround) le = model_.snap(caret_ + kAround);
  }
  auto u16 = [&](std::size_t pos) {
    std::size_t p = std::clamp(pos, ls, le);
    return static_cast<int>(platform::toQString(model_.text(ls, p - ls)).size());
  };
  switch (query) {
    case Qt::ImEnabled:
      return !readOnly_;
    case Qt::ImCursorRectangle: {
      QRect r = caretRect();
      return QRect(r.topLeft() + viewport()->pos(), r.size());
    }
    case Qt::ImFont:
      return view_->fontOf(insertionIndex());
    case Qt::ImCursorPosition:
      return u16(caret_);
    case Qt::ImAnchorPosition:
      return u16(anchor_);
    case Qt::ImSurroundingText:
      return platform::toQString(model_.text(ls, le - ls));
    case Qt::ImCurrentSelection:
      return platform::toQString(selText());
    case Qt::ImMaximumTextLength:
      return static_cast<int>(std::min<std::size_t>(model_.maxLength(), INT_MAX));
    case Qt::ImHints:
      return static_cast<int>(Qt::ImhMultiLine);
    default:
      return QAbstractScrollArea::inputMethodQuery(query);
  }
}

// ---- Accessibility notifications: only while an assistive technology listens, since
// they cost a pass over the text.

void RichEdit::notifyAccessibleCaret() {
  if (!QAccessible::isActive()) return;
  QAccessibleTextCursorEvent e(this, static_cast<int>(utf16Offset(caret_)));
  QAccessible::updateAccessibility(&e);
  if (selLength() > 0) {
    QAccessibleTextSelectionEvent s(this, static_cast<int>(utf16Offset(selStart())),
                                    static_cast<int>(utf16Offset(selStart() + selLength())));
    QAccessible::updateAccessibility(&s);
  }
}

void RichEdit::notifyAccessibleEdit(std::size_t pos, const QString& removed, std::size_t inserted) {
  if (!QAccessible::isActive()) return;
  QAccessibleTextUpdateEvent e(this, static_cast<int>(utf16Offset(pos)), removed,
                               platform::toQString(model_.text(pos, inserted)));
  QAccessible::updateAccessibility(&e);
}

void RichEdit::notifyAccessibleReset() {
  if (!QAccessible::isActive()) return;
  QAccessibleEvent e(this, QAccessible::TextUpdated);
  QAccessible::updateAccessibility(&e);
}

std::size_t RichEdit::utf16Offset(std::size_t pos) const {
  // Every character is one UTF-16 unit: count the characters before pos.
  std::string_view t = model_.text();
  pos = std::min(pos, t.size());
  std::size_t count = 0;
  for (std::size_t i = 0; i < pos;) {
    i += platform::sjisCharLength(t, i);
    ++count;
  }
  return count;
}

std::size_t RichEdit::byteOffset(std::size_t utf16) const {
  std::string_view t = model_.text();
  std::size_t i = 0;
  for (std::size_t n = 0; n < utf16 && i < t.size(); ++n) i += platform::sjisCharLength(t, i);
  return model_.snap(i);
}

}  // namespace richedit
