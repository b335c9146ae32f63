/*
 * Lays out, paints and edits styled Shift_JIS text inside a Qt scroll area. Text and styles live
 * in model_ and are addressed by byte offsets; View holds what is derived from them: layouts, line
 * heights, the scroll anchor, the canvas and the timers. An edit runs through replaceSelection,
 * which changes the model, has afterTextChange bring View in step, moves the caret and then emits
 * the signals. Wrapped lines start with estimated heights that an idle timer replaces by measured
 * ones, so line positions can shift without an edit. Code that changes the model or the fonts
 * another way must rebuild or invalidate View before it measures or paints.
 */
#include "platform/qt/rich_edit.h"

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
#include <map>
#include <mutex>
#include <vector>

#include "platform/qt/fonts.h"
#include "platform/qt/rich_edit_accessible.h"
#include "platform/qt/sjis_qt.h"
#include "platform/rtf_reader.h"
#include "platform/sjis_codec.h"

namespace platform {
namespace {

// Content coordinates leave the margins out: they are added when drawing and subtracted when a
// mouse position is turned into a text position.
constexpr int kMarginX = 2;
constexpr int kMarginY = 1;
// Time one idle step may take. It is checked between lines, so a single very long line can overrun
// it.
constexpr int kIdleSliceMs = 8;

void defaultBeep() { QApplication::beep(); }
// Shared by all controls of the process and never null, because setBeepHook puts the default in
// place of a null hook.
RichEdit::BeepHook beepHook = &defaultBeep;

// Red sits in the lowest byte: 0x800000 gives red 0, green 0, blue 128.
QColor toQColor(ColorRef c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

// The height of every line, kept as a Fenwick tree alone (the heights themselves are
// differences of its sums), with a bit per line that tells a measured height from an
// estimate: twelve bytes or so per line would be a third of a byte per byte of text.
class LineHeights {
 public:
  std::size_t size() const { return n_; }

  // Builds the tree in linear time: when the loop reaches a node, its children have already added
  // their sums, so it can pass its own on to its parent. Heights 10, 20, 30, 40 give the nodes 10,
  // 30, 30, 100.
  void assign(std::vector<int> heights) {
    n_ = heights.size();
    tree_.assign(n_ + 1, 0);
    for (std::size_t i = 0; i < n_; ++i) {
      tree_[i + 1] += heights[i];
      std::size_t parent = (i + 1) + lowbit(i + 1);
      if (parent <= n_) tree_[parent] += tree_[i + 1];
    }
    // assign keeps the capacity of a longer text loaded earlier; this asks for that memory back.
    tree_.shrink_to_fit();
    exact_.assign(n_, false);
    exact_.shrink_to_fit();
    // Each line counts as an estimate until set() reports a measured height for it.
    inexact_ = n_;
  }

  // Undoes assign. Going from the highest index down, a node still holds its full sum when it is
  // taken off its parent, since its own children have lower indexes and come later. Nodes 10, 30,
  // 30, 100 turn back into 10, 20, 30, 40.
  std::vector<int> heights() const {
    std::vector<int> h(tree_.begin() + 1, tree_.end());
    for (std::size_t k = n_; k >= 1; --k) {
      std::size_t parent = k + lowbit(k);
      if (parent <= n_) h[parent - 1] -= h[k - 1];
    }
    return h;
  }

  // Costs two walks through the tree. A line past the end gives 0, because prefix() clamps its
  // argument.
  int get(std::size_t i) const { return static_cast<int>(prefix(i + 1) - prefix(i)); }

  // Adds only the difference to the nodes that cover the line, so the cost is logarithmic, and
  // keeps inexact_ equal to the number of false bits in exact_.
  void set(std::size_t i, int h, bool measured) {
    if (i >= n_) return;
    int old = get(i);
    if (old != h)
      for (std::size_t k = i + 1; k <= n_; k += lowbit(k)) tree_[k] += h - old;
    if (measured != exact_[i]) {
      exact_[i] = measured;
      // inexact_ is unsigned: adding -1 wraps round to one less, which is what is wanted here.
      inexact_ += measured ? -1 : 1;
    }
  }

  // Lines [first, first + removed) become the lines of `fresh`, all estimates.
  void splice(std::size_t first, std::size_t removed, const std::vector<int>& fresh) {
    // Linear in the number of lines, as the indexes after the splice all shift. linesReplaced
    // therefore comes here only when the line count changes.
    std::vector<int> h = heights();
    // Copied first, because assign() marks every line as an estimate and the untouched lines must
    // keep their flags.
    std::vector<bool> ex = exact_;
    h.erase(h.begin() + static_cast<std::ptrdiff_t>(first),
            h.begin() + static_cast<std::ptrdiff_t>(first + removed));
    h.insert(h.begin() + static_cast<std::ptrdiff_t>(first), fresh.begin(), fresh.end());
    ex.erase(ex.begin() + static_cast<std::ptrdiff_t>(first),
             ex.begin() + static_cast<std::ptrdiff_t>(first + removed));
    ex.insert(ex.begin() + static_cast<std::ptrdiff_t>(first), fresh.size(), false);
    assign(std::move(h));
    exact_ = std::move(ex);
    inexact_ = 0;
    for (bool e : exact_) inexact_ += !e;
  }

  bool exact(std::size_t i) const { return exact_[i]; }
  std::size_t inexact() const { return inexact_; }

  // Sum of the first i heights.
  long long prefix(std::size_t i) const {
    long long s = 0;
    // Clearing the lowest set bit steps to the next node to the left: the first 6 heights are
    // tree_[6] plus tree_[4].
    for (std::size_t k = std::min(i, n_); k > 0; k &= k - 1) s += tree_[k];
    return s;
  }
  long long total() const { return prefix(n_); }

  // The line holding y (the last line for y past the end).
  std::size_t lineAt(long long y) const {
    if (n_ == 0) return 0;
    std::size_t pos = 0;
    std::size_t step = 1;
    while (step * 2 <= n_) step *= 2;
    for (; step > 0; step /= 2) {
      if (pos + step <= n_ && tree_[pos + step] <= y) {
        pos += step;
        y -= tree_[pos];
      }
    }
    return std::min(pos, n_ - 1);
  }

 private:
  // In unsigned arithmetic ~k + 1 is minus k, so only the lowest set bit survives: 12 gives 4.
  static std::size_t lowbit(std::size_t k) { return k & (~k + 1); }
  std::size_t n_ = 0;
  std::vector<std::int32_t> tree_;
  std::vector<bool> exact_;
  std::size_t inexact_ = 0;
};

// A part of the composition string: start and length count UTF-16 units from the start of that
// string, and kind is the index into compositionColors_.
struct PreeditSegment {
  int start, length, kind;
};

}  // namespace

// Layout, geometry and timers of the control: everything that is about showing the text.
struct RichEdit::View {
  explicit View(RichEdit& owner) : w(owner) {}

  // One model line laid out, with the composition in it when the caret is there. It holds no link
  // back to the model, so a change of text, style, width or wrapping must drop it from the cache.
  struct Line {
    std::uint64_t serial = 0;  // tells a canvas slot whether it shows this layout
    QTextLayout layout;
    std::vector<int> map;  // byte in the line (0..len) -> index into the layout's text
    // Index in the layout's text where the composition starts, -1 when the line has none.
    int preeditAt = -1;
    int preeditLength = 0;
    int height = 0;
    int width = 0;
  };

  // What one row of the canvas shows.
  struct Slot {
    // Compared field by field with what a row should show now; any difference makes paintEvent
    // draw that row again.
    std::size_t line;
    int y, height;
    std::uint64_t serial;
    // The selected part as byte offsets within the line; equal when none of its text is selected.
    std::size_t selA, selB;
    // Whether the line break after the text is selected as well, which can be true even when selA
    // equals selB.
    bool breakSel;
    bool operator==(const Slot&) const = default;
  };
  struct CanvasKey {
    // What the whole canvas depends on. A difference in any field discards all rows, whereas a
    // vertical scroll changes only the slots.
    QSize size;
    qreal dpr;
    int xOffset;
    qint64 palette;
    bool focused;
    bool operator==(const CanvasKey&) const = default;
  };

  RichEdit& w;
  QImage canvas;
  CanvasKey canvasKey{};
  // rows[i] is what the i-th row from the top of the canvas shows at present.
  std::vector<Slot> rows;
  // The y at which the drawn lines end and the empty ground begins; -1 until something has been
  // drawn.
  int canvasTail = -1;
  // Goes up with each build, so equal serials mean the very same layout, even if a line was
  // dropped and built again in between.
  std::uint64_t nextSerial = 1;
  LineHeights tree;
  std::map<std::size_t, std::unique_ptr<Line>> cache;
  // The scroll position is kept as a line and the pixels of it hidden above the view. When idle
  // wrapping changes heights further up, the same text therefore stays at the top, where a plain
  // pixel offset would slide.
  std::size_t topLine = 0;
  int topOffset = 0;
  // True while this code moves the scroll bars itself, so that scrollContentsBy does not derive
  // the anchor from them.
  bool settingScroll = false;
  int rowHeight = 16;
  int byteWidth = 8;
  // Only rises between two runs of rebuildAllHeights; linesReplaced never lowers it.
  long long maxLineBytes = 0;
  int maxMeasuredWidth = 0;
  // Where idle measuring goes on. linesReplaced pulls it back to the first changed line.
  std::size_t idleNext = 0;
  QBasicTimer idleTimer;
  QBasicTimer blinkTimer;
  QBasicTimer dragTimer;
  bool caretShown = true;
  bool dragging = false;
  bool wordDrag = false;
  // The word that was double-clicked; it stays selected while the drag extends by words in either
  // direction.
  std::size_t wordAnchorStart = 0, wordAnchorEnd = 0;
  bool endAffinity = false;  // caret drawn at the end of the row before a wrap point
  // Indexed by the model's StyleIndex and filled by ensureStyles.
  std::vector<QFont> styleFonts;
  std::vector<QColor> styleColors;
  std::vector<int> styleRowHeights;
  std::vector<PreeditSegment> preeditSegments;

  int layoutWidth() const {
    // The lower limit keeps the division in estimate() away from zero and negative widths while
    // the control is tiny or not yet sized.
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
    // Only styles added since the last call are worked out. Existing entries are taken as still
    // right, so a change of the control's font or of the whole text needs resetStyleCache first.
    if (styleFonts.size() == m.styleCount()) return;
    for (std::size_t i = styleFonts.size(); i < m.styleCount(); ++i) {
      const TextStyle& s = m.style(static_cast<RichTextModel::StyleIndex>(i));
      QFont f = w.font();
      if (!s.font.empty()) f.setFamily(substitutedFamily(toQString(s.font)));
      // Sizes come in half points: 21 means 10.5 pt.
      if (s.halfPoints) f.setPointSizeF(s.halfPoints / 2.0);
      // A style that names a font or a size decides bold and italic by itself. Any other style can
      // only add them, so a control whose own font is bold stays bold.
      if (!s.font.empty() || s.halfPoints) {
        f.setBold(s.bold);
        f.setItalic(s.italic);
      } else {
        if (s.bold) f.setBold(true);
        if (s.italic) f.setItalic(true);
      }
      styleFonts.push_back(f);
      // An invalid QColor stands for the automatic colour: build() then sets no foreground and the
      // text takes the painter's pen, the palette's text colour.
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
    // The style of the first character stands for the whole text in the estimates. The width of
    // "0" is that of one byte, so a double-byte character counts as two of them.
    ensureStyles();
    RichTextModel::StyleIndex s = w.model_.empty() ? 0 : w.model_.styleAt(0);
    if (w.plainText_) s = 0;
    QFontMetrics fm(styleFonts[s]);
    rowHeight = std::max(1, fm.height());
    byteWidth = std::max(1, fm.horizontalAdvance(QLatin1Char('0')));
  }
  // Guesses a line's height from its byte count without laying it out. With a byte width of 8, a
  // layout width of 300 and rows of 16 pixels, 100 bytes are 800 pixels, (800 + 299) / 300 = 3
  // rows and so 48 pixels. An empty line still gets one row.
  int estimate(std::size_t line) const {
    std::size_t len = w.model_.lineEnd(line) - w.model_.lineStart(line);
    if (!w.wordWrap_) return rowHeight;
    long long width = static_cast<long long>(len) * byteWidth;
    long long rows = std::max<long long>(1, (width + layoutWidth() - 1) / layoutWidth());
    // The cap keeps the result within int for a huge line.
    return static_cast<int>(std::min<long long>(rows * rowHeight, 1 << 24));
  }

  // For changes that touch every line, such as font, width or wrapping. It throws away all layouts
  // and measured heights but leaves topLine and topOffset alone, so callers follow it with
  // setScrollFromAnchor, which brings them back into range.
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

  // The lines [first, lastOld] of before the edit became [first, lastNew].
  void linesReplaced(std::size_t first, std::size_t lastOld, std::size_t lastNew) {
    long long delta = static_cast<long long>(lastNew) - static_cast<long long>(lastOld);
    // Cached layouts: drop the edited lines, renumber the ones after them.
    cache.erase(cache.lower_bound(first), cache.upper_bound(lastOld));
    if (delta != 0) {
      std::vector<decltype(cache)::node_type> after;
      for (auto it = cache.upper_bound(lastOld); it != cache.end();) after.push_back(cache.extract(it++));
      for (auto& node : after) {
        node.key() = static_cast<std::size_t>(static_cast<long long>(node.key()) + delta);
        cache.insert(std::move(node));
      }
    }
    // Typing within a line comes this way and costs a few tree updates instead of the linear
    // splice.
    if (delta == 0) {
      for (std::size_t i = first; i <= lastNew; ++i) {
        setHeight(i, estimate(i), false);
        maxLineBytes = std::max<long long>(maxLineBytes, w.model_.lineEnd(i) - w.model_.lineStart(i));
      }
    } else {
      std::vector<int> fresh;
      for (std::size_t i = first; i <= lastNew; ++i) {
        fresh.push_back(estimate(i));
        maxLineBytes = std::max<long long>(maxLineBytes, w.model_.lineEnd(i) - w.model_.lineStart(i));
      }
      tree.splice(first, lastOld + 1 - first, fresh);
      // A view that starts below the edit moves with its text. One that starts inside the replaced
      // lines falls back to the first of them, since its old line may no longer exist.
      if (topLine > lastOld) topLine = static_cast<std::size_t>(topLine + delta);
      else if (topLine > first) topLine = first;
    }
    topLine = std::min(topLine, tree.size() - 1);
    idleNext = std::min(idleNext, first);
    startIdle();
  }

  // Drops only the layout. The old height stays in the tree until the line is built again.
  void invalidateLine(std::size_t line) { cache.erase(line); }

  // ---- Layout
  Line& layoutOf(std::size_t line) {
    // The reference returned lasts until its entry is erased, and the next call with another line
    // may do that, so do not hold one Line across a call for another.
    auto it = cache.find(line);
    if (it != cache.end()) return *it->second;
    if (cache.size() > 400) {
      // Keep the lines around the view, drop the rest.
      for (auto i = cache.begin(); i != cache.end();) {
        if (i->first + 100 < topLine || i->first > topLine + 300) i = cache.erase(i);
        else ++i;
      }
    }
    auto made = std::make_unique<Line>();
    build(*made, line);
    Line& l = *made;
    cache.emplace(line, std::move(made));
    return l;
  }

  // Turns the bytes of a line into a QTextLayout, with the composition placed at the caret, and
  // records the measured height in the tree. idleStep and finishLayout call it with a temporary
  // Line just for that last effect.
  void build(Line& l, std::size_t line) {
    const RichTextModel& m = w.model_;
    l.serial = nextSerial++;
    ensureStyles();
    std::size_t start = m.lineStart(line);
    RichTextModel::LineSpan span = m.lineSpan(line);
    std::string_view bytes = span.text;
    std::size_t len = bytes.size();
    QString s;
    s.reserve(static_cast<qsizetype>(len));
    l.map.assign(len + 1, 0);
    // The composition is not part of the model; it exists only in the layout of the caret's line.
    bool preeditHere = w.composing_ && !w.preedit_.isEmpty() && m.lineOfOffset(w.caret_) == line;
    // npos matches no offset, so the comparisons with the caret below simply fail in lines without
    // a composition.
    std::size_t caretInLine = preeditHere ? w.caret_ - start : npos;
    l.preeditAt = -1;
    l.preeditLength = 0;
    for (std::size_t b = 0; b < len;) {
      // The composition goes in before the caret's byte is mapped, so that byte maps to the place
      // behind it. For the text "ab" with the caret at 1 and a composition of 3 units, the map
      // becomes 0, 4, 5.
      if (b == caretInLine) {
        l.preeditAt = static_cast<int>(s.size());
        l.preeditLength = static_cast<int>(w.preedit_.size());
        s.append(w.preedit_);
      }
      SjisChar ch = decodeSjisChar(bytes, b);
      l.map[b] = static_cast<int>(s.size());
      // Both bytes of a double-byte character map to the start of its one unit.
      if (ch.bytes == 2) l.map[b + 1] = static_cast<int>(s.size());
      // An undecodable character still takes exactly one unit, the replacement character.
      s.append(QChar(ch.valid ? ch.unit : char16_t(0xFFFD)));
      b += ch.bytes;
    }
    // The loop stops before the end of the line, so a caret standing there is handled here.
    if (caretInLine == len) {
      l.preeditAt = static_cast<int>(s.size());
      l.preeditLength = static_cast<int>(w.preedit_.size());
      s.append(w.preedit_);
    }
    // The extra entry lets the offset just after the last character be looked up like the others.
    l.map[len] = static_cast<int>(s.size());

    // The line's first style gives the layout its font, so that the runs of a coloured
    // line carry only their colours: one font makes shaping much cheaper.
    const RichTextModel::StyleIndex* st = span.styles;
    // An empty line has no style bytes to read, so it falls back to style 0.
    RichTextModel::StyleIndex baseStyle = w.plainText_ || len == 0 ? 0 : st[0];
    const QFont& baseFont = styleFonts[baseStyle];
    QList<QTextLayout::FormatRange> formats;
    if (!w.plainText_) {
      // Remembers for this line whether a style's font equals the base font: -1 not yet compared,
      // 1 equal, 0 different. Comparing QFonts for each run would cost more.
      std::int8_t sameFont[RichTextModel::kMaxStyles];
      std::fill(std::begin(sameFont), std::end(sameFont), std::int8_t{-1});
      std::size_t b = 0;
      while (b < len) {
        // Runs end at the caret too, where a composition may stand between the bytes.
        std::size_t e = b + 1;
        while (e < len && st[e] == st[b] && e != caretInLine) ++e;
        RichTextModel::StyleIndex k = st[b];
        if (sameFont[k] < 0) sameFont[k] = styleFonts[k] == baseFont ? 1 : 0;
        // A run in the base font and the automatic colour needs no format at all.
        if (!sameFont[k] || styleColors[k].isValid()) {
          QTextLayout::FormatRange r;
          r.start = l.map[b];
          // For a run that ends at the caret, map[e] lies behind the composition, whose length
          // must come off. In the "ab" example the run of "a" is 4 - 3 - 0 = 1 unit long.
          r.length = l.map[e] - (e == caretInLine ? l.preeditLength : 0) - r.start;
          if (!sameFont[k]) r.format.setFont(styleFonts[k]);
          if (styleColors[k].isValid()) r.format.setForeground(styleColors[k]);
          if (r.length > 0) formats.append(r);
        }
        b = e;
      }
    }
    if (l.preeditAt >= 0) {
      // The composition shows in the font the committed text will get.
      QFont pf = styleFonts[w.plainText_ ? 0 : w.insertionIndex()];
      auto addSegment = [&](int from, int length, int kind) {
        const CompositionColor& c = w.compositionColors_[static_cast<std::size_t>(kind)];
        QTextLayout::FormatRange r;
        r.start = l.preeditAt + from;
        r.length = length;
        r.format.setFont(pf);
        if (c.text != kAutoColor) r.format.setForeground(toQColor(c.text));
        if (c.background != kAutoColor) r.format.setBackground(toQColor(c.background));
        r.format.setFontUnderline(c.effects & kCompositionUnderline);
        formats.append(r);
      };
      // An input method that sends no formats gets its whole composition drawn as kind 0.
      if (preeditSegments.empty()) addSegment(0, l.preeditLength, 0);
      for (const PreeditSegment& seg : preeditSegments) addSegment(seg.start, seg.length, seg.kind);
    }

    l.layout.setText(s);
    l.layout.setFont(baseFont);
    QTextOption option;
    option.setWrapMode(w.wordWrap_ ? QTextOption::WrapAtWordBoundaryOrAnywhere
                                   : QTextOption::NoWrap);
    // A tab stop every eight spaces of style 0's font, whatever fonts the line itself uses.
    option.setTabStopDistance(QFontMetricsF(styleFonts[0]).horizontalAdvance(QLatin1Char(' ')) * 8);
    l.layout.setTextOption(option);
    l.layout.setFormats(formats);
    l.layout.setCacheEnabled(true);
    l.layout.beginLayout();
    qreal y = 0;
    qreal widest = 0;
    for (;;) {
      QTextLine tl = l.layout.createLine();
      if (!tl.isValid()) break;
      // Without wrapping the row gets a column limit far beyond any practical line, so the line
      // stays in one row.
      if (w.wordWrap_) tl.setLineWidth(layoutWidth());
      else tl.setNumColumns(INT_MAX / 4);
      tl.setPosition(QPointF(0, y));
      y += tl.height();
      widest = std::max(widest, tl.naturalTextWidth());
    }
    l.layout.endLayout();
    // At least one pixel, because lineAt() passes over a line of height 0 and could never return
    // it.
    l.height = std::max(1, static_cast<int>(std::ceil(y)));
    l.width = static_cast<int>(std::ceil(widest));
    maxMeasuredWidth = std::max(maxMeasuredWidth, l.width);
    setHeight(line, l.height, true);
  }

  // ---- Positions
  long long lineTop(std::size_t line) const { return tree.prefix(line); }
  long long scrollY() const { return lineTop(topLine) + topOffset; }

  // The row of a layout that holds index u; with affinity the row that ends there.
  static int rowOf(const QTextLayout& layout, int u, bool affinity) {
    // An index at a wrap point belongs to two rows. If row 0 covers indexes 0 to 9 and row 1
    // starts at 10, index 10 gives row 1, or row 0 with affinity.
    int count = layout.lineCount();
    for (int i = 0; i < count; ++i) {
      QTextLine tl = layout.lineAt(i);
      int end = tl.textStart() + tl.textLength();
      if (u < end || i == count - 1) return i;
      if (u == end && affinity) return i;
    }
    return 0;
  }

  // An offset beyond the line gives the index of its end.
  int indexOf(const Line& l, std::size_t byteInLine) const {
    return l.map[std::min(byteInLine, l.map.size() - 1)];
  }

  // The reverse of indexOf: the first byte whose index is not below u. A place inside the
  // composition gives the caret's byte: with the map 0, 4, 5, index 2 gives byte 1.
  std::size_t byteOf(const Line& l, int u) const {
    auto it = std::lower_bound(l.map.begin(), l.map.end(), u);
    return static_cast<std::size_t>(it - l.map.begin());
  }

  // Caret rectangle in content coordinates (x without scrolling).
  QRect caretContentRect(std::size_t pos, bool affinity) {
    const RichTextModel& m = w.model_;
    std::size_t line = m.lineOfOffset(pos);
    Line& l = layoutOf(line);
    int u = indexOf(l, pos - m.lineStart(line));
    // During a composition the caret stands inside the composition string, where the input method
    // put its cursor, although caret_ itself does not move.
    if (l.preeditAt >= 0 && pos == w.caret_) u = l.preeditAt + w.preeditCursor_;
    int row = rowOf(l.layout, u, affinity);
    QTextLine tl = l.layout.lineAt(row);
    int x = static_cast<int>(tl.cursorToX(u));
    long long y = lineTop(line) + static_cast<long long>(tl.y());
    return QRect(x, static_cast<int>(y), 1, static_cast<int>(std::ceil(tl.height())));
  }

  std::size_t positionAtContent(int x, long long y, bool* affinityOut = nullptr) {
    const RichTextModel& m = w.model_;
    // Above the text means its start; below it, lineAt gives the last line and the search ends on
    // its last row.
    if (y < 0) return 0;
    std::size_t line = tree.lineAt(y);
    Line& l = layoutOf(line);
    long long inLine = y - lineTop(line);
    // Kept when y lies below all rows. That can happen within the text too, when the line has just
    // been measured and is lower than the estimate lineAt worked with.
    int row = l.layout.lineCount() - 1;
    for (int i = 0; i < l.layout.lineCount(); ++i)
      if (inLine < l.layout.lineAt(i).y() + l.layout.lineAt(i).height()) {
        row = i;
        break;
      }
    QTextLine tl = l.layout.lineAt(std::max(row, 0));
    int u = tl.xToCursor(x);
    int rowEnd = tl.textStart() + tl.textLength();
    // The end of a wrapped row is the same offset as the start of the next one. This tells the
    // caller that the point was on the earlier row, so that the caret can be drawn there.
    if (affinityOut) *affinityOut = (u == rowEnd && row + 1 < l.layout.lineCount());
    std::size_t b = byteOf(l, u);
    return m.snap(m.lineStart(line) + std::min(b, l.map.size() - 1));
  }

  // ---- Scrolling
  void setScrollFromAnchor() {
    // Carries the anchor over to the scroll bars. It has to run after any change of heights or
    // viewport size, since ranges, page steps and values all come from here.
    if (tree.size() == 0) return;
    topLine = std::min(topLine, tree.size() - 1);
    // At least the last pixel row of the top line stays in view, even when that line has become
    // lower than the old offset.
    topOffset = std::clamp(topOffset, 0, std::max(0, tree.get(topLine) - 1));
    QScrollBar* v = w.verticalScrollBar();
    long long total = tree.total();
    int viewH = w.viewport()->height();
    // The largest scroll position puts the end of the text at the bottom edge: a total of 1000 in
    // a view of 300 gives 701 with the margin.
    long long maxY = std::max<long long>(0, total - viewH + kMarginY);
    if (scrollY() > maxY) {
      // The text got shorter under the view: the view follows the scroll bar.
      topLine = tree.lineAt(maxY);
      topOffset = static_cast<int>(maxY - lineTop(topLine));
    }
    // Moving the bars calls scrollContentsBy at once; without the flag it would set the anchor
    // from a bar that is only half updated.
    settingScroll = true;
    v->setRange(0, static_cast<int>(maxY));
    v->setPageStep(std::max(1, viewH));
    v->setSingleStep(rowHeight);
    v->setValue(static_cast<int>(scrollY()));
    QScrollBar* h = w.horizontalScrollBar();
    if (w.wordWrap_) {
      h->setRange(0, 0);
    } else {
      // Unmeasured lines may be wider than the measured ones, so the byte estimate counts as well.
      long long contentW = std::max<long long>(maxMeasuredWidth, maxLineBytes * byteWidth) + 2 * kMarginX + 2;
      h->setRange(0, static_cast<int>(std::max<long long>(0, contentW - w.viewport()->width())));
      h->setPageStep(std::max(1, w.viewport()->width()));
      h->setSingleStep(byteWidth * 2);
    }
    settingScroll = false;
  }

  // y is in content coordinates and is read against the present heights, estimates included.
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
    // Scrolls no further than needed: a rectangle above the view lands at its top edge, one below
    // it at its bottom edge. r is in content coordinates.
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
      // The range rests partly on an estimate, so the caret can stand beyond it; the bar is
      // widened rather than the caret left out of view.
      if (x > h->maximum()) h->setMaximum(x);
      if (x != h->value()) {
        settingScroll = true;
        h->setValue(x);
        settingScroll = false;
        w.repaintView();
      }
    }
  }

  // ---- Idle wrapping: measure lines that only have an estimate, a slice at a time.
  void startIdle() {
    // A zero timer fires when the event loop has nothing else waiting, so measuring gives way to
    // input. It is received by RichEdit::timerEvent, which calls idleStep.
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
      // At the end with estimates left over, the search starts again from the first line.
      if (idleNext >= n) {
        idleNext = 0;
        if (tree.inexact() == 0) break;
        continue;
      }
      // The layout is thrown away; build() has already stored the height in the tree, and that is
      // all that is needed here.
      Line l;
      build(l, idleNext);
      changed = true;
    }
    if (tree.inexact() == 0) idleTimer.stop();
    if (changed) {
      // The total height has changed, and perhaps the heights above the view. The anchor holds the
      // top line in place while the bars take their new range.
      setScrollFromAnchor();
      w.repaintView();
    }
  }
};

// ---------------------------------------------------------------------------------------

RichEdit::BeepHook RichEdit::setBeepHook(BeepHook hook) {
  // Returns the previous hook so that a caller can put it back later; null restores the default.
  BeepHook old = beepHook;
  beepHook = hook ? hook : &defaultBeep;
  return old;
}

void RichEdit::beep() { beepHook(); }

RichEdit::RichEdit(QWidget* parent) : QAbstractScrollArea(parent), view_(std::make_unique<View>(*this)) {
  // The accessibility support is installed once per process, with the first control made.
  static std::once_flag accessible;
  std::call_once(accessible, [] { installRichEditAccessibility(); });
  setAttribute(Qt::WA_InputMethodEnabled);
  setFocusPolicy(Qt::StrongFocus);
  viewport()->setCursor(Qt::IBeamCursor);
  viewport()->setBackgroundRole(QPalette::Base);
  // paintEvent covers the exposed area from its canvas, so Qt need not clear the ground first,
  // which would flicker.
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // The index is the segment kind that inputMethodEvent assigns: 0 plain, 1 highlighted, 2 plain
  // beside a highlighted segment.
  compositionColors_[0] = {kAutoColor, kAutoColor, kCompositionUnderline};
  // White on dark blue, as blue is the third byte.
  compositionColors_[1] = {0xFFFFFF, 0x800000, kCompositionUnderline};
  compositionColors_[2] = {kAutoColor, kAutoColor, kCompositionUnderline};
  compositionColors_[3] = {kAutoColor, 0xE0E0E0, kCompositionUnderline};
  view_->rebuildAllHeights();
  view_->setScrollFromAnchor();
}

RichEdit::~RichEdit() = default;

void RichEdit::repaintView() {
  // While updating is suspended the request is dropped; endUpdate asks for one repaint to make up
  // for it.
  if (updateDepth_ == 0) viewport()->update();
}

// ---- Whole text

void RichEdit::setText(std::string_view sjis) {
  // Worked out beforehand, but reported last, when the control already shows the text that did
  // fit.
  bool truncated = sjis.size() > model_.maxLength();
  model_.clear();
  model_.assign(std::string(sjis), {});
  afterWholeTextChange();
  if (truncated) emit maxLengthReached();
}

void RichEdit::loadRtf(std::string_view rtf) {
  RtfReadResult r = readRtf(rtf, model_);
  // Plain text uses style 0 throughout, so the styles read from the RTF are overwritten.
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
  // Noted before the reset, to tell whether the selection really changes.
  bool moved = caret_ != 0 || anchor_ != 0;
  caret_ = anchor_ = 0;
  hasInsertionStyle_ = false;
  preferredX_ = -1;
  view_->endAffinity = false;
  // The style table may have been replaced along with the text, so the cached fonts cannot be
  // kept.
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
  // Signals come after caret, layout and scrolling fit the new text, as a connected slot may query
  // the control.
  doChange();
  if (moved) doSelectionChange();
  else notifyAccessibleCaret();
}

void RichEdit::afterTextChange(std::size_t pos, std::size_t removed, std::size_t inserted,
                               std::size_t linesBefore) {
  // Starts at the line of the byte before the edit, so an edit at the very start of a line also
  // lays out the line above it again.
  std::size_t first = model_.lineOfOffset(pos > 0 ? pos - 1 : 0);
  std::size_t lastNew = model_.lineOfOffset(pos + inserted);
  long long delta = static_cast<long long>(model_.lineCount()) - static_cast<long long>(linesBefore);
  // Counts the edited lines in the numbering from before the edit: if the last line is now 7 and
  // the text gained two lines, it was 5.
  std::size_t lastOld = static_cast<std::size_t>(static_cast<long long>(lastNew) - delta);
  view_->ensureStyles();
  view_->linesReplaced(first, lastOld, lastNew);
  modified_ = true;
  view_->setScrollFromAnchor();
  repaintView();
  (void)removed;
}

// ---- Selection

std::size_t RichEdit::selStart() const { return std::min(caret_, anchor_); }
std::size_t RichEdit::selLength() const { return std::max(caret_, anchor_) - selStart(); }
std::string RichEdit::selText() const { return model_.text(selStart(), selLength()); }

// Sets the start and drops any selection; setSelLength then extends from there.
void RichEdit::setSelStart(std::size_t pos) {
  std::size_t p = model_.snap(pos);
  setCaretAnchor(p, p, true);
}

// The end of a selection that falls inside a character takes the whole character.
std::size_t RichEdit::selectionEnd(std::size_t start, std::size_t length) const {
  // Compared by subtraction, so that a length as large as npos cannot overflow and simply means up
  // to the end.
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
  // Keeps the direction: the anchor may lie after the caret, which decides what a later
  // Shift+arrow moves.
  setCaretAnchor(model_.snap(anchor), model_.snap(caret), true);
}

// Caret moves without an edit end up here. Both offsets must already be on character boundaries.
// preferredX_ and endAffinity are left to the callers, since moving up and down has to keep them.
void RichEdit::setCaretAnchor(std::size_t anchor, std::size_t caret, bool scroll) {
  bool changed = anchor != anchor_ || caret != caret_;
  std::size_t oldLo = selStart(), oldHi = std::max(caret_, anchor_);
  anchor_ = anchor;
  caret_ = caret;
  if (changed) {
    // A colour picked for the next typed text lasts only until the caret moves.
    hasInsertionStyle_ = false;
    // The caret shows solid right after a move and starts a new blink period: a flash time of 1000
    // ms gives 500 ms per phase.
    view_->caretShown = true;
    if (hasFocus()) view_->blinkTimer.start(std::max(100, QApplication::cursorFlashTime() / 2), this);
  }
  // Done even when nothing changed, so selecting the same place again brings it back into view.
  if (scroll) ensureCaretVisible();
  if (changed) {
    (void)oldLo;
    (void)oldHi;
    repaintView();
    notifyAccessibleCaret();
    doSelectionChange();
  }
}

// For moves that set a new column, unlike up and down: the remembered x is dropped.
void RichEdit::moveCaret(std::size_t caret, bool extend) {
  preferredX_ = -1;
  view_->endAffinity = false;
  setCaretAnchor(extend ? anchor_ : caret, caret, true);
}

// ---- Editing

RichTextModel::StyleIndex RichEdit::insertionIndex() const {
  // Typed text continues the style before the caret, so typing on after a coloured word keeps its
  // colour. At the start of the text it takes the style of the first character, and with a
  // selection that of the first selected one.
  if (plainText_) return 0;
  if (hasInsertionStyle_) return insertionStyle_;
  if (model_.empty()) return 0;
  if (selLength() > 0) return model_.styleAt(selStart());
  if (caret_ > 0) return model_.styleAt(caret_ - 1);
  return model_.styleAt(0);
}

TextStyle RichEdit::insertionStyle() const { return model_.style(insertionIndex()); }
ColorRef RichEdit::selColor() const { return insertionStyle().color; }

// The common path of typing, pasting, deleting and composing. Returns how many bytes the model
// took, which may be fewer than given when the maximum length is reached. It does not look at
// readOnly_; the user's commands check that before they call.
std::size_t RichEdit::replaceSelection(std::string_view sjis) {
  std::size_t s = selStart(), len = selLength();
  if (len == 0 && sjis.empty()) return 0;
  std::size_t oldAnchor = anchor_, oldCaret = caret_;
  // Read before the model changes, as the character that supplies the style may be among those
  // replaced.
  RichTextModel::StyleIndex style = insertionIndex();
  std::size_t linesBefore = model_.lineCount();
  QString removed;
  // Fetched only for a listening assistive technology, and before the text is gone.
  if (QAccessible::isActive()) removed = toQString(selText());
  std::size_t n = model_.replace(s, len, sjis, style);
  // Nothing was removed and nothing fitted, so the text is unchanged and no change is signalled.
  if (len == 0 && n == 0) {
    emit maxLengthReached();
    return 0;
  }
  // View must know the new lines before ensureCaretVisible lays out the caret's line.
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

// Makes the range the selection without any signal, so listeners hear of the selection once, after
// the text is gone.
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
      // Works run by run, so a selection in several fonts keeps each of them. A run is a stretch
      // with one style index.
      std::size_t j = i + 1;
      while (j < e && model_.styleAt(j) == model_.styleAt(i)) ++j;
      TextStyle t = model_.style(model_.styleAt(i));
      t.color = color;
      model_.setStyle(i, j - i, model_.internStyle(t));
      i = j;
    }
    // Only the layouts go; a colour changes no height, so the tree stays as it is.
    for (std::size_t l = model_.lineOfOffset(s); l <= model_.lineOfOffset(e); ++l) view_->invalidateLine(l);
    modified_ = true;
    repaintView();
  }
  // The colour also holds for text typed next, until the caret moves or an edit ends it.
  insertionStyle_ = idx;
  hasInsertionStyle_ = true;
}

void RichEdit::insertTyped(std::string_view sjis) {
  // The check sits here and not in replaceSelection, so that the program can still change a
  // read-only text.
  if (readOnly_) return;
  replaceSelection(sjis);
}

// ---- Modes

void RichEdit::setPlainText(bool on) {
  if (on == plainText_) return;
  plainText_ = on;
  // The styles are overwritten in the model, so switching back later does not bring them back.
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
  // Every height depends on wrapping. The top line survives the rebuild, so the view stays near
  // the same text unless the caret has to be brought in.
  view_->rebuildAllHeights();
  view_->setScrollFromAnchor();
  ensureCaretVisible();
  repaintView();
}

void RichEdit::setHideSelection(bool on) {
  hideSelection_ = on;
  repaintView();
}

// Calls nest; only the outermost endUpdate repaints.
void RichEdit::beginUpdate() { ++updateDepth_; }

void RichEdit::endUpdate() {
  // An endUpdate without its beginUpdate is ignored, as the depth must not go below zero.
  if (updateDepth_ == 0) return;
  if (--updateDepth_ == 0) {
    view_->setScrollFromAnchor();
    // Suspended updates scrolled to the caret's line roughly; now its exact row and column are
    // brought into view.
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

// The line may be partly scrolled off: it is the one that holds the top pixel.
std::size_t RichEdit::firstVisibleLine() const { return view_->topLine; }

std::size_t RichEdit::find(std::string_view what, std::size_t from, std::size_t to,
                           FindOptions options) const {
  return model_.find(what, from, to == npos ? model_.size() : to, options);
}

void RichEdit::setCompositionColors(const CompositionColors& colors) {
  compositionColors_ = colors;
  if (composing_) {
    // Only the caret's line shows the composition, so only its layout depends on these colours.
    view_->invalidateLine(model_.lineOfOffset(caret_));
    repaintView();
  }
}

// ---- Clipboard

std::string RichEdit::fromUserText(const QString& text) {
  // Turns CR, LF and CR LF alike into CR LF, the break the control itself inserts for Return, and
  // then converts to Shift_JIS. Characters that have no such form become the substitute, and a
  // beep tells the user.
  QString t;
  t.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    QChar c = text[i];
    if (c == QLatin1Char('\r')) {
      t.append(QLatin1String("\r\n"));
      // Skips the LF of a pair, which would otherwise count as a second break.
      if (i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) ++i;
    } else if (c == QLatin1Char('\n')) {
      t.append(QLatin1String("\r\n"));
    } else {
      t.append(c);
    }
  }
  bool lossless = true;
  std::string out = utf16ToSjis(std::u16string_view(reinterpret_cast<const char16_t*>(t.utf16()),
                                                    static_cast<std::size_t>(t.size())),
                                &lossless, kSubstitute);
  if (!lossless) beep();
  return out;
}

bool RichEdit::clipboardText(std::string* sjis) {
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  if (!data || !data->hasText()) return false;
  QString t = data->text();
  // An empty clipboard counts as no text, so that pasting it does not delete the selection.
  if (t.isEmpty()) return false;
  *sjis = fromUserText(t);
  return !sjis->empty();
}

void RichEdit::setClipboardText(std::string_view sjis) {
  QString t = toQString(sjis);
  // The reverse of fromUserText: other programs get plain LF breaks through Qt.
  t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  QGuiApplication::clipboard()->setText(t);
}

void RichEdit::copyToClipboard() {
  if (selLength() > 0) setClipboardText(selText());
}

void RichEdit::cutToClipboard() {
  // With a read-only text nothing is copied either.
  if (selLength() == 0 || readOnly_) return;
  setClipboardText(selText());
  clearSelection();
}

void RichEdit::pasteFromClipboard() {
  if (readOnly_) return;
  std::string t;
  if (clipboardText(&t)) replaceSelection(t);
}

void RichEdit::undo() {}
void RichEdit::redo() {}

// ---- Geometry

QRect RichEdit::caretRect() const {
  // In viewport coordinates, unlike the content rectangle it starts from. It may have to lay out
  // the caret's line, which updates the cache and the height tree although the method is const.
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
  // Takes the same margins and scroll offsets away that pointOfPosition adds.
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
    // A wrapped line higher than the view is cut to the view, so that its top is shown and not its
    // end.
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
  // The lines above may have only estimated heights, yet the line still comes to the top:
  // scrollToY looks y up in the same tree that lineTop took it from. Only the end of the scroll
  // range can keep it lower.
  view_->scrollToY(view_->lineTop(line));
}

// Measures the remaining lines at once instead of in idle slices, so with a long text it blocks
// until done. Afterwards line positions and scroll range are exact.
void RichEdit::finishLayout() {
  for (std::size_t i = 0; i < model_.lineCount(); ++i)
    if (!view_->tree.exact(i)) {
      View::Line l;
      view_->build(l, i);
    }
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
  // hideSelection_ has an effect only while the control lacks the focus.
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
    // The canvas is in device pixels: a view 400 wide at a ratio of 1.5 needs 600. Setting the
    // ratio lets the drawing below go on in logical units.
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
    // Starts above the canvas when the top line is partly scrolled off.
    int y = kMarginY - v.topOffset;
    std::size_t index = 0;
    while (line < model_.lineCount() && y < viewH) {
      // Laying out a visible line also replaces its estimated height in the tree.
      View::Line& l = v.layoutOf(line);
      std::size_t ls = model_.lineStart(line), le = model_.lineEnd(line);
      View::Slot want{line, y, l.height, l.serial, 0, 0, false};
      // A line also counts when the selection starts at its very end: no text is marked then, but
      // its line break may be.
      if (showSelection && selS <= le && selE > ls) {
        want.selA = std::max(selS, ls) - ls;
        want.selB = std::min(selE, le) - ls;
        want.breakSel = le < model_.size() && selE > le && line + 1 < model_.lineCount();
      }
      // An unchanged slot keeps its pixels. Layouts take part through their serial, so a line
      // built again is drawn again even at the same place.
      if (index >= v.rows.size() || !(v.rows[index] == want)) {
        cp.fillRect(QRect(0, y, viewW, l.height), base);
        QList<QTextLayout::FormatRange> sel;
        if (want.selB > want.selA) {
          QTextLayout::FormatRange r;
          r.start = v.indexOf(l, want.selA);
          r.length = v.indexOf(l, want.selB) - r.start;
          r.format.setBackground(highlight);
          r.format.setForeground(highlighted);
          sel.append(r);
        }
        l.layout.draw(&cp, QPointF(kMarginX - xOff, y), sel);
        // A selected line break shows as a small block after the line's text.
        if (want.breakSel) {
          QTextLine last = l.layout.lineAt(l.layout.lineCount() - 1);
          cp.fillRect(QRectF(kMarginX - xOff + last.naturalTextWidth(), y + last.y(), v.byteWidth,
                             last.height()),
                      highlight);
        }
        if (index >= v.rows.size()) v.rows.resize(index + 1);
        v.rows[index] = want;
      }
      y += l.height;
      ++line;
      ++index;
    }
    // The ground below the text is cleared only when the text ends elsewhere than last time.
    // Cutting rows to the lines just shown drops slots whose pixels have been painted over.
    if (v.rows.size() != index || v.canvasTail != y) {
      if (y < viewH) cp.fillRect(QRect(0, y, viewW, viewH - y), base);
      v.rows.resize(index);
      v.canvasTail = y;
    }
  }
  QPainter p(viewport());
  QRect r = event->rect();
  // The source rectangle is in device pixels, hence the factor.
  p.drawImage(r, v.canvas, QRectF(r.topLeft() * dpr, r.size() * dpr));
  // The caret goes onto the viewport and not into the canvas, so blinking never draws text again.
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
    // A pixel offset into the old wrapping of the line means nothing in the new one.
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
    // The user moved the bar: its value is turned back into the line anchor. Horizontal scrolling
    // needs no such step, because painting and hit testing read that bar directly.
    long long y = verticalScrollBar()->value();
    view_->topLine = view_->tree.lineAt(y);
    view_->topOffset = static_cast<int>(y - view_->lineTop(view_->topLine));
  }
  (void)dx;
  repaintView();
}

void RichEdit::changeEvent(QEvent* event) {
  if (event->type() == QEvent::FontChange) {
    // Styles that name no font or size are built on the control's own font, so the cached fonts
    // are out of date as well.
    view_->resetStyleCache();
    view_->rebuildAllHeights();
    view_->setScrollFromAnchor();
    repaintView();
  } else if (event->type() == QEvent::PaletteChange) {
    // A repaint is enough: the palette's cache key is part of the canvas key, so the whole canvas
    // is drawn anew.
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
    // Only the strip around the caret is refreshed, copied from the canvas.
    if (updateDepth_ == 0) viewport()->update(r.adjusted(-1, 0, 1, 0));
  } else if (event->timerId() == v.dragTimer.timerId()) {
    QPoint p = viewport()->mapFromGlobal(QCursor::pos());
    // Runs while the button is held with the pointer outside, where a resting mouse sends no
    // events. Back inside, mouse moves take over.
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
  // Both the caret and the look of the selection depend on the focus.
  repaintView();
  QAbstractScrollArea::focusOutEvent(event);
}

// ---- Keyboard

void RichEdit::doKeyDown(int& key, ShiftState shift) { emit keyDown(key, shift); }
void RichEdit::doKeyPress(char& key) { emit keyPress(key); }
void RichEdit::doMouseDown(Qt::MouseButton button, ShiftState shift, int x, int y) {
  emit mouseDown(button, shift, x, y);
}
void RichEdit::doCompositionStart() { emit compositionStarted(); }
void RichEdit::doCompositionEnd() { emit compositionEnded(); }
void RichEdit::doChange() { emit textChanged(); }
void RichEdit::doSelectionChange() { emit selectionChanged(); }

ShiftState RichEdit::shiftStateOf(Qt::KeyboardModifiers m) {
  ShiftState s = 0;
  if (m & Qt::ShiftModifier) s |= kShift;
  if (m & Qt::ControlModifier) s |= kCtrl;
  if (m & Qt::AltModifier) s |= kAlt;
  return s;
}

// A key goes first to doKeyDown, then to handleKey for movement and commands, and only what
// remains is treated as a character, offered to doKeyPress and inserted. Either hook can change
// the key or character it gets, or drop it by setting it to 0.
void RichEdit::keyPressEvent(QKeyEvent* event) {
  event->accept();
  ShiftState shift = shiftStateOf(event->modifiers());
  int key = virtualKeyFromQtKey(event->key(), event->modifiers() & Qt::KeypadModifier);
  // The 106 keyboard's backslash key next to the right Shift sends the same Qt key as
  // the yen key; its X key code tells them apart.
  if (key == vk::Oem5 && event->nativeScanCode() == 97) key = vk::Oem102;
  if (key != 0) {
    doKeyDown(key, shift);
    // The hook swallowed the key, so it yields no character either.
    if (key == 0) return;
    if (handleKey(key, shift)) return;
  }
  // The character of the key.
  QString text = event->text();
  // Backspace and Return must reach doKeyPress as characters 8 and 13 even when the event carries
  // no text.
  if (text.isEmpty()) {
    if (key == vk::Back) text = QString(QChar(8));
    else if (key == vk::Return) text = QString(QChar(13));
  }
  if (text.isEmpty()) return;
  // Ctrl with a printable key is a command, not text. Ctrl with Alt is let through, as AltGr may
  // arrive that way and does type characters.
  if ((shift & kCtrl) && !(shift & kAlt) && text.size() == 1 && text[0].unicode() >= 0x20) return;
  char16_t u = text[0].unicode();
  // Single bytes in Shift_JIS are ASCII and the half-width katakana U+FF61 to U+FF9F.
  bool single = text.size() == 1 && (u < 0x80 || (u >= 0xFF61 && u <= 0xFF9F));
  if (single) {
    // U+FF71 becomes 0xB1: 0x10 above the first katakana, which is 0xA1.
    char ch = u < 0x80 ? static_cast<char>(u) : static_cast<char>(u - 0xFF61 + 0xA1);
    doKeyPress(ch);
    auto c = static_cast<unsigned char>(ch);
    if (c == 0) return;
    // Backspace acts here and not in handleKey, so that doKeyPress can stop it.
    if (c == 8) {
      if (readOnly_) return;
      if (selLength() > 0) clearSelection();
      else if (caret_ > 0) deleteRange(model_.prevChar(caret_), caret_);
    } else if (c == 13) {
      insertTyped("\r\n");
    } else if (c >= 0x20 && c != 0x7F) {
      // Other control characters, Tab among them, are passed to doKeyPress but never inserted
      // here.
      insertTyped(std::string_view(&ch, 1));
    }
    return;
  }
  // Text that is more than one single-byte character (a double-byte character typed
  // without composition) enters as a composition committed at once.
  if (readOnly_) return;
  if (shift & kCtrl) return;
  doCompositionStart();
  composing_ = true;
  insertTyped(fromUserText(text));
  composing_ = false;
  doCompositionEnd();
}

// Returns true when the key is used up; false sends keyPressEvent on to treat it as a character.
bool RichEdit::handleKey(int key, ShiftState shift) {
  bool ext = shift & kShift;
  bool ctrl = shift & kCtrl;
  View& v = *view_;
  switch (key) {
    case vk::Left:
      // With a selection, plain Left only collapses it to its start; plain Right does the same at
      // its end.
      if (!ext && selLength() > 0 && !ctrl) moveCaret(selStart(), false);
      else moveCaret(ctrl ? model_.prevWordStart(caret_) : model_.prevChar(caret_), ext);
      return true;
    case vk::Right:
      if (!ext && selLength() > 0 && !ctrl) moveCaret(selStart() + selLength(), false);
      else moveCaret(ctrl ? model_.nextWordStart(caret_) : model_.nextChar(caret_), ext);
      return true;
    case vk::Up:
    case vk::Down:
    case vk::Prior:
    case vk::Next: {
      // Scrolls by one row and leaves the caret where it is.
      if (ctrl && (key == vk::Up || key == vk::Down)) {
        long long y = v.scrollY() + (key == vk::Up ? -v.rowHeight : v.rowHeight);
        v.scrollToY(y);
        return true;
      }
      QRect r = v.caretContentRect(caret_, v.endAffinity);
      // The column of the first vertical move is kept, so passing through a short line does not
      // pull the caret to the left for good.
      int x = preferredX_ >= 0 ? preferredX_ : r.left();
      long long y;
      // A page leaves one row of overlap: a view of 300 with rows of 16 moves by 284.
      int page = std::max(v.rowHeight, viewport()->height() - v.rowHeight);
      // One pixel beyond the caret's row lies in the neighbouring row, however high that one is.
      if (key == vk::Up) y = r.top() - 1;
      else if (key == vk::Down) y = r.bottom() + 1;
      else if (key == vk::Prior) y = r.top() - page;
      else y = r.top() + page;
      std::size_t target;
      bool affinity = false;
      if (y < 0) target = key == vk::Up || key == vk::Prior ? (key == vk::Up ? 0 : 0) : 0;
      if (y < 0) {
        target = 0;
      } else if (y >= v.tree.total()) {
        target = model_.size();
      } else {
        target = v.positionAtContent(x, y, &affinity);
      }
      if (key == vk::Prior || key == vk::Next) {
        long long top = v.scrollY() + (key == vk::Prior ? -page : page);
        // The view moves by the same page as the caret, which so keeps its place on the screen
        // where the text allows.
        v.scrollToY(top);
      }
      // Set before setCaretAnchor, which uses it to find the row to scroll to.
      v.endAffinity = affinity;
      setCaretAnchor(ext ? anchor_ : target, target, true);
      preferredX_ = x;
      return true;
    }
    case vk::Home:
    case vk::End: {
      if (ctrl) {
        moveCaret(key == vk::Home ? 0 : model_.size(), ext);
        return true;
      }
      std::size_t line = model_.lineOfOffset(caret_);
      View::Line& l = v.layoutOf(line);
      std::size_t ls = model_.lineStart(line);
      // Home and End work on the wrapped row that shows the caret, not on the whole line.
      int u = v.indexOf(l, caret_ - ls);
      int row = View::rowOf(l.layout, u, v.endAffinity);
      QTextLine tl = l.layout.lineAt(row);
      bool lastRow = row == l.layout.lineCount() - 1;
      int target = key == vk::Home ? tl.textStart() : tl.textStart() + tl.textLength();
      std::size_t pos = model_.snap(ls + v.byteOf(l, target));
      if (key == vk::End && lastRow) pos = model_.lineEnd(line);
      preferredX_ = -1;
      // The end of a wrapped row is also the start of the next; the flag keeps the caret on the
      // row where End was pressed.
      v.endAffinity = key == vk::End && !lastRow;
      setCaretAnchor(ext ? anchor_ : pos, pos, true);
      return true;
    }
    case vk::Delete:
      if (ext && !ctrl) {
        cutToClipboard();
        return true;
      }
      // Still reported as used, so that the key does not go on as a character.
      if (readOnly_) return true;
      if (selLength() > 0) clearSelection();
      else if (caret_ < model_.size()) deleteRange(caret_, model_.nextChar(caret_));
      return true;
    case vk::Insert:
      if (ctrl && !ext) copyToClipboard();
      else if (ext && !ctrl) pasteFromClipboard();
      return true;
    case vk::Back:
      if (shift & kAlt) {
        undo();
        return true;
      }
      // Plain Backspace goes back to keyPressEvent, which deletes after asking doKeyPress.
      return false;
    default:
      break;
  }
  if (ctrl && !(shift & kAlt)) {
    switch (key) {
      case 'A': selectAll(); return true;
      case 'C': copyToClipboard(); return true;
      case 'X': cutToClipboard(); return true;
      case 'V': pasteFromClipboard(); return true;
      case 'Z': undo(); return true;
      case 'Y': redo(); return true;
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
  ShiftState shift = shiftStateOf(event->modifiers());
  if (event->button() == Qt::LeftButton) {
    shift |= kLeftButton;
    bool affinity = false;
    QPoint p = event->position().toPoint();
    // Looked up only after the commit above, which may have changed the text and moved lines.
    std::size_t pos = v.positionAtContent(p.x() - kMarginX + horizontalScrollBar()->value(),
                                          p.y() - kMarginY + v.scrollY(), &affinity);
    preferredX_ = -1;
    v.endAffinity = affinity;
    v.dragging = true;
    v.wordDrag = false;
    // Shift extends the selection from the old anchor.
    if (event->modifiers() & Qt::ShiftModifier) setCaretAnchor(anchor_, pos, true);
    else setCaretAnchor(pos, pos, true);
  } else if (event->button() == Qt::RightButton) {
    shift |= kRightButton;
  } else if (event->button() == Qt::MiddleButton) {
    shift |= kMiddleButton;
  }
  QPoint p = event->position().toPoint();
  // Told last, so that a handler finds the caret already at the click.
  doMouseDown(event->button(), shift, p.x(), p.y());
}

// Shared by mouse moves and the drag timer; p may lie outside the viewport, and setCaretAnchor
// then scrolls towards it.
void RichEdit::extendDragTo(QPoint p) {
  View& v = *view_;
  bool affinity = false;
  std::size_t pos = v.positionAtContent(p.x() - kMarginX + horizontalScrollBar()->value(),
                                        p.y() - kMarginY + v.scrollY(), &affinity);
  // Above the view the caret goes back by at least one character per call, so that the drag keeps
  // moving.
  if (p.y() < 0 && pos > 0) pos = model_.prevChar(std::min(pos, caret_));
  std::size_t anchor = anchor_;
  if (v.wordDrag) {
    // For a word at 10 to 15, dragging left to 7 puts the anchor at 15 and the caret at the start
    // of the word at 7; dragging right puts the anchor at 10. The clicked word stays selected both
    // ways.
    if (pos < v.wordAnchorStart) {
      anchor = v.wordAnchorEnd;
      pos = model_.wordStart(pos);
    } else {
      anchor = v.wordAnchorStart;
      pos = std::max(model_.wordEnd(pos), v.wordAnchorEnd);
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
  // Outside the viewport the timer repeats the step every 50 ms, so the text scrolls on while the
  // mouse rests.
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
  std::size_t s = model_.wordStart(pos), e = model_.wordEnd(pos);
  // Mouse moves that follow extend the selection by whole words; the next single press turns this
  // off.
  v.wordDrag = true;
  v.dragging = true;
  v.wordAnchorStart = s;
  v.wordAnchorEnd = e;
  preferredX_ = -1;
  v.endAffinity = false;
  setCaretAnchor(s, e, true);
  doMouseDown(Qt::LeftButton, shiftStateOf(event->modifiers()) | kLeftButton | kDoubleClick,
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
  // An empty event outside a composition would otherwise announce a start and an end with nothing
  // between.
  if (!composing_ && (pre.isEmpty() && commit.isEmpty())) return;
  if (!composing_) {
    doCompositionStart();
    composing_ = true;
    // The composition replaces the selection as soon as it begins, not when it is committed.
    if (selLength() > 0) clearSelection();
  }
  // Remembered because a commit can move the caret to another line, and the layouts of both must
  // go.
  std::size_t line = model_.lineOfOffset(caret_);
  if (!commit.isEmpty()) {
    // Cleared before the text goes in, so that a layout built during the insertion does not show
    // the composition beside its committed text.
    preedit_.clear();
    view_->invalidateLine(line);
    replaceSelection(fromUserText(commit));
  }
  preedit_ = pre;
  // Without a cursor attribute the caret stands at the end of the composition.
  preeditCursor_ = static_cast<int>(pre.size());
  view_->preeditSegments.clear();
  bool anyHighlight = false;
  for (const QInputMethodEvent::Attribute& a : event->attributes()) {
    if (a.type == QInputMethodEvent::Cursor) preeditCursor_ = std::clamp(a.start, 0, static_cast<int>(pre.size()));
    if (a.type == QInputMethodEvent::TextFormat) {
      QTextCharFormat f = qvariant_cast<QTextFormat>(a.value).toCharFormat();
      // A segment with its own background or foreground is taken as the one being converted.
      bool highlight = f.background().style() != Qt::NoBrush || f.hasProperty(QTextFormat::ForegroundBrush);
      anyHighlight |= highlight;
      view_->preeditSegments.push_back({a.start, a.length, highlight ? 1 : 0});
    }
  }
  // Once one segment is highlighted, the plain ones become kind 2, so they can have colours other
  // than those of a composition with no highlight.
  if (anyHighlight)
    for (PreeditSegment& s : view_->preeditSegments)
      if (s.kind == 0) s.kind = 2;
  view_->invalidateLine(model_.lineOfOffset(caret_));
  view_->invalidateLine(line);
  if (!pre.isEmpty()) {
    QRect r = view_->caretContentRect(caret_, false);
    view_->scrollRectIntoView(r);
  }
  repaintView();
  // Nothing left to compose, whether by commit or by cancelling. The flag falls before the hook,
  // so a handler sees the composition as over.
  if (pre.isEmpty()) {
    composing_ = false;
    view_->preeditSegments.clear();
    doCompositionEnd();
  }
}

QVariant RichEdit::inputMethodQuery(Qt::InputMethodQuery query) const {
  std::size_t line = model_.lineOfOffset(caret_);
  std::size_t ls = model_.lineStart(line);
  // Qt wants UTF-16 positions within the surrounding text, which here is the caret's line. Offsets
  // outside that line are clamped, so an anchor in an earlier line reports 0.
  auto u16 = [&](std::size_t pos) {
    std::size_t p = std::clamp(pos, ls, model_.lineEnd(line));
    return static_cast<int>(toQString(model_.text(ls, p - ls)).size());
  };
  switch (query) {
    case Qt::ImEnabled:
      return !readOnly_;
    case Qt::ImCursorRectangle: {
      QRect r = caretRect();
      // Qt expects widget coordinates, while caretRect counts from the viewport.
      return QRect(r.topLeft() + viewport()->pos(), r.size());
    }
    case Qt::ImFont:
      return view_->fontOf(insertionIndex());
    case Qt::ImCursorPosition:
      return u16(caret_);
    case Qt::ImAnchorPosition:
      return u16(anchor_);
    case Qt::ImSurroundingText:
      return toQString(model_.lineText(line));
    case Qt::ImCurrentSelection:
      return toQString(selText());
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
  // Computed after the edit, but the text before pos is the same as before, so the offset holds
  // for both.
  QAccessibleTextUpdateEvent e(this, static_cast<int>(utf16Offset(pos)), removed,
                               toQString(model_.text(pos, inserted)));
  QAccessible::updateAccessibility(&e);
}

void RichEdit::notifyAccessibleReset() {
  if (!QAccessible::isActive()) return;
  // The whole text was replaced, so the event names no removed or inserted part.
  QAccessibleEvent e(this, QAccessible::TextUpdated);
  QAccessible::updateAccessibility(&e);
}

// Costs a walk from the start of the text. A pos in the middle of a double-byte character counts
// that character as passed.
std::size_t RichEdit::utf16Offset(std::size_t pos) const {
  // Every character is one UTF-16 unit: count the characters before pos.
  std::string_view t = model_.text();
  pos = std::min(pos, t.size());
  std::size_t count = 0;
  for (std::size_t i = 0; i < pos;) {
    i += sjisCharLength(t, i);
    ++count;
  }
  return count;
}

// The reverse of utf16Offset: in a text of one single-byte, one double-byte and one single-byte
// character, unit 2 is byte 3. A count beyond the text stops at its end.
std::size_t RichEdit::byteOffset(std::size_t utf16) const {
  std::string_view t = model_.text();
  std::size_t i = 0;
  for (std::size_t n = 0; n < utf16 && i < t.size(); ++n) i += sjisCharLength(t, i);
  return model_.snap(i);
}

}  // namespace platform
