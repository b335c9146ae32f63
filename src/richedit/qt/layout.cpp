#include "richedit/qt/layout.h"

#include <QElapsedTimer>
#include <QFontMetrics>
#include <QTimerEvent>
#include <QWidget>

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/sjis_codec.h"
#include "richedit/line_pieces.h"
#include "richedit/qt/margins.h"

namespace richedit {
namespace {

constexpr int kIdleSliceMs = 8;

bool allExact(const Layout::Line& l) {
  for (const Layout::Piece& p : l.pieces)
    if (!p.exact) return false;
  return true;
}

// The row of a layout that holds index u; with affinity the row that ends there.
int rowOf(const QTextLayout& layout, int u, bool affinity) {
  int count = layout.lineCount();
  for (int i = 0; i < count; ++i) {
    QTextLine tl = layout.lineAt(i);
    int end = tl.textStart() + tl.textLength();
    if (u < end || i == count - 1) return i;
    if (u == end && affinity) return i;
  }
  return 0;
}

std::size_t byteOf(const Layout::Shaped& s, int u) {
  auto it = std::lower_bound(s.map.begin(), s.map.end(), u);
  return static_cast<std::size_t>(it - s.map.begin());
}

}  // namespace

Layout::Layout(const RichTextModel& model, const QWidget& viewport)
    : model_(model), viewport_(viewport), font_(viewport.font()) {
  styles_.reset(font_);
  rebuild();
}

Layout::~Layout() = default;

// ---- Inputs

void Layout::setFont(const QFont& font) {
  font_ = font;
  styles_.reset(font_);
  rebuild();
}

void Layout::setWordWrap(bool on) {
  wrap_ = on;
  rebuild();
}

void Layout::setPlainText(bool on) {
  plain_ = on;
  styles_.reset(font_);
  rebuild();
}

// Heights depend on the width: the top line stays where it is and the lines re-wrap.
void Layout::rewrap() {
  std::size_t top = topLine_;
  rebuild();
  topLine_ = top;
  topOffset_ = 0;
}

void Layout::setPreedit(const Preedit& preedit) {
  std::size_t was = preedit_.at;
  bool shown = !preedit_.text.isEmpty();
  preedit_ = preedit;
  if (shown) invalidate(std::min(was, model_.size()), std::min(was, model_.size()));
  invalidate(preedit_.at, preedit_.at);
}

// ---- Listening to the text

void Layout::textReplaced(const TextChange& c) {
  const RichTextModel& m = model_;
  std::size_t first = m.lineOfOffset(c.pos > 0 ? c.pos - 1 : 0);
  std::size_t lastNew = m.lineOfOffset(c.pos + c.inserted);
  long long delta = static_cast<long long>(m.lineCount()) - static_cast<long long>(c.linesBefore);
  std::size_t lastOld = static_cast<std::size_t>(static_cast<long long>(lastNew) - delta);
  styles_.update(model_);
  linesReplaced(first, lastOld, lastNew, c.pos, c.removed, c.inserted);
}

void Layout::textReset() {
  styles_.reset(font_);
  rebuild();
  topLine_ = 0;
  topOffset_ = 0;
}

void Layout::stylesChanged(std::size_t pos, std::size_t len) { invalidate(pos, pos + len); }

// ---- Sizes and the top of the view

long long Layout::contentWidth() const {
  return std::max<long long>(maxMeasuredWidth_, maxLineBytes_ * byteWidth_);
}

void Layout::setTop(long long y) {
  topLine_ = heights_.lineAt(y);
  topOffset_ = static_cast<int>(y - lineTop(topLine_));
}

void Layout::setTop(std::size_t line, int offset) {
  topLine_ = line;
  topOffset_ = offset;
}

long long Layout::clampTop(int viewHeight) {
  topLine_ = std::min(topLine_, heights_.size() - 1);
  topOffset_ = std::clamp(topOffset_, 0, std::max(0, heights_.get(topLine_) - 1));
  long long maxY = std::max<long long>(0, height() - viewHeight + kMarginY);
  // The text got shorter under the view: the view follows.
  if (scrollY() > maxY) setTop(maxY);
  return maxY;
}

// ---- Painting

const Layout::Line& Layout::line(std::size_t i) { return layoutOf(i); }

const Layout::Shaped& Layout::shape(std::size_t i, std::size_t k) { return shaped(layoutOf(i), i, k); }

void Layout::measure(std::size_t i, std::size_t k) {
  Line& l = layoutOf(i);
  if (!l.pieces[k].exact) shaped(l, i, k);
}

bool Layout::takePiecesMoved() {
  bool moved = piecesMoved_;
  piecesMoved_ = false;
  return moved;
}

Layout::Row Layout::rowAt(std::size_t pos, bool affinity) {
  const RichTextModel& m = model_;
  std::size_t line = m.lineOfOffset(pos);
  std::size_t ls = m.lineStart(line);
  Line& l = layoutOf(line);
  std::size_t b = pos - ls;
  std::size_t k = pieceAt(l, b, affinity);
  Shaped& s = shaped(l, line, k);
  const Piece& p = l.pieces[k];
  int row = rowOf(s.layout, s.indexOf(b - p.begin), affinity);
  QTextLine tl = s.layout.lineAt(row);
  Row r;
  r.start = m.snap(ls + p.begin + byteOf(s, tl.textStart()));
  r.end = m.snap(ls + p.begin + byteOf(s, tl.textStart() + tl.textLength()));
  r.last = row == s.layout.lineCount() - 1 && k + 1 == l.pieces.size();
  return r;
}

// ---- Idle work

void Layout::finish() {
  for (std::size_t i = 0; i < model_.lineCount(); ++i)
    if (!heights_.exact(i)) measureLine(i, false);
  idleTimer_.stop();
}

void Layout::timerEvent(QTimerEvent* event) {
  if (event->timerId() == idleTimer_.timerId()) idleStep();
  else QObject::timerEvent(event);
}

int Layout::layoutWidth() const { return std::max(20, viewport_.width() - 2 * kMarginX); }

const QFont& Layout::fontOf(RichTextModel::StyleIndex s) {
  styles_.update(model_);
  return styles_.font(plain_ ? 0 : s);
}

QColor Layout::colorOf(RichTextModel::StyleIndex s) {
  styles_.update(model_);
  return styles_.color(plain_ ? 0 : s);
}

// ---- Estimates

void Layout::measureDefaults() {
  styles_.update(model_);
  RichTextModel::StyleIndex s = model_.empty() ? 0 : model_.styleAt(0);
  if (plain_) s = 0;
  QFontMetrics fm(styles_.font(s));
  rowHeight_ = std::max(1, fm.height());
  byteWidth_ = std::max(1, fm.horizontalAdvance(QLatin1Char('0')));
}

int Layout::estimateHeight(std::size_t bytes) const {
  if (!wrap_) return rowHeight_;
  long long width = static_cast<long long>(bytes) * byteWidth_;
  long long rows = std::max<long long>(1, (width + layoutWidth() - 1) / layoutWidth());
  return static_cast<int>(std::min<long long>(rows * rowHeight_, 1 << 24));
}

int Layout::estimate(std::size_t line) const {
  return estimateHeight(model_.lineEnd(line) - model_.lineStart(line));
}

void Layout::rebuild() {
  cache_.clear();
  kept_.clear();
  measureDefaults();
  std::size_t n = model_.lineCount();
  std::vector<int> heights(n);
  maxLineBytes_ = 0;
  for (std::size_t i = 0; i < n; ++i) {
    heights[i] = estimate(i);
    maxLineBytes_ = std::max<long long>(maxLineBytes_, model_.lineEnd(i) - model_.lineStart(i));
  }
  maxMeasuredWidth_ = 0;
  heights_.assign(std::move(heights));
  idleNext_ = 0;
  startIdle();
}

// ---- Pieces

// Places the pieces from `from` on after the ones before them, and takes the line's
// size from them; the height tree follows.
void Layout::placePieces(Line& l, std::size_t line, std::size_t from) {
  const bool wrap = wrap_;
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
  maxMeasuredWidth_ = std::max(maxMeasuredWidth_, l.width);
  heights_.set(line, l.height, allExact(l));
}

std::size_t Layout::pieceLimit() const { return wrap_ ? kWrappedPieceLimit : kPieceLimit; }

Layout::Piece Layout::estimatedPiece(std::size_t begin, std::size_t end) const {
  Piece p;
  p.begin = begin;
  p.end = end;
  p.width = static_cast<qreal>(end - begin) * byteWidth_;
  p.height = estimateHeight(end - begin);
  return p;
}

// A long line's pieces, all estimated.
void Layout::cutLine(Line& l, std::size_t line) {
  std::string_view t = model_.lineText(line);
  std::size_t b = 0;
  for (std::size_t e : pieceEnds(t, 0, t.size(), pieceLimit())) {
    l.pieces.push_back(estimatedPiece(b, e));
    b = e;
  }
}

// The piece shows something else now: its layout is of no more use.
void Layout::dropShape(Piece& p) {
  if (p.serial == 0) return;
  forget(p.serial);
  p.serial = 0;
}

Layout::Shaped* Layout::kept(const Piece& p) {
  if (p.serial == 0) return nullptr;
  auto it = std::find_if(kept_.begin(), kept_.end(), [&](const auto& s) { return s->serial == p.serial; });
  if (it == kept_.end()) return nullptr;
  std::rotate(kept_.begin(), it, it + 1);
  return kept_.front().get();
}

void Layout::forget(std::uint64_t serial) {
  std::erase_if(kept_, [&](const auto& s) { return s->serial == serial; });
}

// The piece holding byte b of the line; at a cut between two pieces the later one,
// or with affinity (and word wrap, where a cut ends a row) the earlier one.
std::size_t Layout::pieceAt(const Line& l, std::size_t b, bool affinity) const {
  auto it = std::upper_bound(l.pieces.begin(), l.pieces.end(), b,
                             [](std::size_t v, const Piece& p) { return v < p.end; });
  std::size_t k = it == l.pieces.end() ? l.pieces.size() - 1
                                       : static_cast<std::size_t>(it - l.pieces.begin());
  if (affinity && wrap_ && k > 0 && l.pieces[k].begin == b) --k;
  return k;
}

// The piece of the line that shows the composition, if any.
std::size_t Layout::preeditPiece(const Line& l, std::size_t line) const {
  const RichTextModel& m = model_;
  if (preedit_.text.isEmpty() || m.lineOfOffset(preedit_.at) != line) return RichTextModel::npos;
  return pieceAt(l, preedit_.at - m.lineStart(line), false);
}

// The layout of piece k, made when missing. Measuring it may move the pieces after it.
Layout::Shaped& Layout::shaped(Line& l, std::size_t line, std::size_t k) {
  Piece& p = l.pieces[k];
  if (Shaped* s = kept(p)) return *s;
  // The layout used longest ago goes; its piece keeps its size.
  if (kept_.size() >= kKeptLayouts) kept_.pop_back();
  if (p.serial == 0) p.serial = nextSerial_++;
  kept_.insert(kept_.begin(), std::make_unique<Shaped>());
  Shaped& made = *kept_.front();
  build(made, l, line, k);
  const QTextLayout& layout = made.layout;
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
    if (l.long_() && wrap_ && line == topLine_ && p.y + p.height <= topOffset_)
      topOffset_ += height - p.height;
    if (l.long_()) piecesMoved_ = true;
    p.exact = true;
    p.height = height;
    p.width = width;
    placePieces(l, line, k + 1);
  }
  return made;
}

// Measures an estimated piece, keeping its layout only if it already had one.
void Layout::measure(Line& l, std::size_t line, std::size_t k) {
  bool had = kept(l.pieces[k]) != nullptr;
  shaped(l, line, k);
  if (!had) forget(l.pieces[k].serial);
}

// ---- Cached lines

// Forgets the layouts that show any byte of [from, to] (text offsets), as after a
// change of colour or of the composition; pieces keep their size as an estimate.
void Layout::invalidate(std::size_t from, std::size_t to) {
  const RichTextModel& m = model_;
  std::size_t first = m.lineOfOffset(from), last = m.lineOfOffset(to);
  for (auto it = cache_.lower_bound(first); it != cache_.end() && it->first <= last;) {
    Line& l = *it->second;
    if (!l.long_()) {
      it = cache_.erase(it);
      continue;
    }
    std::size_t ls = m.lineStart(it->first);
    std::size_t a = from > ls ? from - ls : 0, b = std::min(to - ls, l.length);
    for (Piece& p : l.pieces)
      if (p.end >= a && p.begin <= b) {
        dropShape(p);
        p.exact = false;
      }
    heights_.set(it->first, l.height, false);
    ++it;
  }
  startIdle();
}

// An edit of one long line that keeps its line breaks: the pieces it touched are cut
// afresh and the ones after it move. False when the line must be laid out anew.
bool Layout::editPieces(Line& l, std::size_t line, std::size_t at, std::size_t removed,
                std::size_t inserted) {
  const RichTextModel& m = model_;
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
    dropShape(l.pieces[k]);
  }
  std::vector<Piece> fresh;
  std::size_t b = from;
  std::string_view region = m.span(m.lineStart(line) + from, to - from);
  for (std::size_t cut : pieceEnds(region, 0, region.size(), pieceLimit())) {
    std::size_t e = from + cut;
    Piece p = estimatedPiece(b, e);
    if (oldBytes > 0) {
      double share = static_cast<double>(e - b) / static_cast<double>(oldBytes);
      p.width = oldWidth * share;
      if (wrap_) p.height = std::max(1, static_cast<int>(std::llround(oldHeight * share)));
    }
    fresh.push_back(std::move(p));
    b = e;
  }
  if (fresh.size() == 1 && oldBytes > 0) {
    fresh[0].width = oldWidth;
    if (wrap_) fresh[0].height = static_cast<int>(oldHeight);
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
void Layout::linesReplaced(std::size_t first, std::size_t lastOld, std::size_t lastNew, std::size_t pos,
                   std::size_t removed, std::size_t inserted) {
  const RichTextModel& m = model_;
  long long delta = static_cast<long long>(lastNew) - static_cast<long long>(lastOld);
  // Cached layouts: drop the edited lines, renumber the ones after them. A long line
  // edited within itself keeps its pieces, and one the edit merely borders stays.
  for (auto it = cache_.lower_bound(first); it != cache_.end() && it->first <= lastOld;) {
    Line& l = *it->second;
    std::size_t i = it->first;
    bool keep = false;
    if (delta == 0 && l.long_()) {
      std::size_t ls = m.lineStart(i), le = m.lineEnd(i);
      if (le < pos) keep = le - ls == l.length;
      else if (pos >= ls && pos + inserted <= le) keep = editPieces(l, i, pos - ls, removed, inserted);
    }
    it = keep ? std::next(it) : cache_.erase(it);
  }
  if (delta != 0) {
    std::vector<decltype(cache_)::node_type> after;
    for (auto it = cache_.upper_bound(lastOld); it != cache_.end();) after.push_back(cache_.extract(it++));
    for (auto& node : after) {
      node.key() = static_cast<std::size_t>(static_cast<long long>(node.key()) + delta);
      cache_.insert(std::move(node));
    }
  }
  if (delta == 0) {
    for (std::size_t i = first; i <= lastNew; ++i) {
      auto it = cache_.find(i);
      if (it == cache_.end()) heights_.set(i, estimate(i), false);
      maxLineBytes_ = std::max<long long>(maxLineBytes_, m.lineEnd(i) - m.lineStart(i));
    }
  } else {
    std::vector<int> fresh;
    for (std::size_t i = first; i <= lastNew; ++i) {
      fresh.push_back(estimate(i));
      maxLineBytes_ = std::max<long long>(maxLineBytes_, m.lineEnd(i) - m.lineStart(i));
    }
    heights_.splice(first, lastOld + 1 - first, fresh);
    if (topLine_ > lastOld) topLine_ = static_cast<std::size_t>(topLine_ + delta);
    else if (topLine_ > first) topLine_ = first;
  }
  topLine_ = std::min(topLine_, heights_.size() - 1);
  idleNext_ = std::min(idleNext_, first);
  startIdle();
}

// ---- Laying out

Layout::Line& Layout::layoutOf(std::size_t line) {
  auto it = cache_.find(line);
  if (it != cache_.end()) return *it->second;
  if (cache_.size() > 400) {
    // Keep the lines around the view, drop the rest; long lines keep their pieces'
    // sizes, which took long to measure.
    std::erase_if(cache_, [&](const auto& i) {
      return (i.first + 100 < topLine_ || i.first > topLine_ + 300) && !i.second->long_();
    });
  }
  auto made = std::make_unique<Line>();
  makeLine(*made, line);
  Line& l = *made;
  cache_.emplace(line, std::move(made));
  return l;
}

// An ordinary line is laid out at once; a long one only cut into estimated pieces.
void Layout::makeLine(Line& l, std::size_t line) {
  const RichTextModel& m = model_;
  styles_.update(model_);
  l.length = m.lineEnd(line) - m.lineStart(line);
  if (l.length > kLongLine) {
    cutLine(l, line);
    placePieces(l, line, 0);
    return;
  }
  l.pieces.push_back(estimatedPiece(0, l.length));
  shaped(l, line, 0);
}

void Layout::build(Shaped& sh, const Line& l, std::size_t line, std::size_t k) {
  const RichTextModel& m = model_;
  const Piece& piece = l.pieces[k];
  sh.serial = piece.serial;
  styles_.update(model_);
  std::size_t start = m.lineStart(line);
  std::size_t first = piece.begin, len = piece.end - piece.begin;
  std::string_view bytes = m.span(start + first, len);
  QString s;
  s.reserve(static_cast<qsizetype>(len));
  sh.map.assign(len + 1, 0);
  std::size_t caretInLine = preeditPiece(l, line) == k ? preedit_.at - start - first : RichTextModel::npos;
  sh.preeditAt = -1;
  sh.preeditLength = 0;
  for (std::size_t b = 0; b < len;) {
    if (b == caretInLine) {
      sh.preeditAt = static_cast<int>(s.size());
      sh.preeditLength = static_cast<int>(preedit_.text.size());
      s.append(preedit_.text);
    }
    platform::SjisChar ch = platform::decodeSjisChar(bytes, b);
    sh.map[b] = static_cast<int>(s.size());
    if (ch.bytes == 2) sh.map[b + 1] = static_cast<int>(s.size());
    s.append(QChar(ch.valid ? ch.unit : char16_t(0xFFFD)));
    b += ch.bytes;
  }
  if (caretInLine == len) {
    sh.preeditAt = static_cast<int>(s.size());
    sh.preeditLength = static_cast<int>(preedit_.text.size());
    s.append(preedit_.text);
  }
  sh.map[len] = static_cast<int>(s.size());

  // The line's first style gives the layout its font, so that the runs of a coloured
  // line carry only their colours: one font makes shaping much cheaper.
  RichTextModel::StyleIndex baseStyle = plain_ || l.length == 0 ? 0 : m.styleAt(start);
  const QFont& baseFont = styles_.font(baseStyle);
  QList<QTextLayout::FormatRange> formats;
  if (!plain_) {
    std::int8_t sameFont[RichTextModel::kMaxStyles];
    std::fill(std::begin(sameFont), std::end(sameFont), std::int8_t{-1});
    const std::size_t at = start + first;
    m.runs().forEach(at, len, [&](const RichTextModel::StyleRun& run) {
      const RichTextModel::StyleIndex c = run.style;
      if (sameFont[c] < 0) sameFont[c] = styles_.font(c) == baseFont ? 1 : 0;
      if (sameFont[c] && !styles_.color(c).isValid()) return;
      const std::size_t end = run.end - at;
      for (std::size_t b = run.start - at; b < end;) {
        // Runs end at the caret too, where a composition may stand between the bytes.
        const std::size_t e = b < caretInLine && caretInLine < end ? caretInLine : end;
        QTextLayout::FormatRange r;
        r.start = sh.map[b];
        r.length = sh.map[e] - (e == caretInLine ? sh.preeditLength : 0) - r.start;
        if (!sameFont[c]) r.format.setFont(styles_.font(c));
        if (styles_.color(c).isValid()) r.format.setForeground(styles_.color(c));
        if (r.length > 0) formats.append(r);
        b = e;
      }
    });
  }
  if (sh.preeditAt >= 0) {
    QFont pf = styles_.font(plain_ ? 0 : preedit_.style);
    auto addSegment = [&](int from, int length, int kind) {
      const CompositionColor& c = preedit_.colors[static_cast<std::size_t>(kind)];
      QTextLayout::FormatRange r;
      r.start = sh.preeditAt + from;
      r.length = length;
      r.format.setFont(pf);
      if (c.text != kAutoColor) r.format.setForeground(toQColor(c.text));
      if (c.background != kAutoColor) r.format.setBackground(toQColor(c.background));
      r.format.setFontUnderline(c.effects & kCompositionUnderline);
      formats.append(r);
    };
    if (preedit_.segments.empty()) addSegment(0, sh.preeditLength, 0);
    for (const Preedit::Segment& seg : preedit_.segments) addSegment(seg.start, seg.length, seg.kind);
  }

  sh.layout.setText(s);
  sh.layout.setFont(baseFont);
  QTextOption option;
  option.setWrapMode(wrap_ ? QTextOption::WrapAtWordBoundaryOrAnywhere
                                 : QTextOption::NoWrap);
  option.setTabStopDistance(QFontMetricsF(styles_.font(0)).horizontalAdvance(QLatin1Char(' ')) * 8);
  sh.layout.setTextOption(option);
  sh.layout.setFormats(formats);
  sh.layout.setCacheEnabled(true);
  sh.layout.beginLayout();
  qreal y = 0;
  for (;;) {
    QTextLine tl = sh.layout.createLine();
    if (!tl.isValid()) break;
    if (wrap_) tl.setLineWidth(layoutWidth());
    else tl.setNumColumns(INT_MAX / 4);
    tl.setPosition(QPointF(0, y));
    y += tl.height();
  }
  sh.layout.endLayout();
}

// ---- Positions

QRect Layout::caretRect(std::size_t pos, bool affinity) {
  const RichTextModel& m = model_;
  std::size_t line = m.lineOfOffset(pos);
  Line& l = layoutOf(line);
  std::size_t b = pos - m.lineStart(line);
  bool atPreedit = pos == preedit_.at && preeditPiece(l, line) != RichTextModel::npos;
  std::size_t k = atPreedit ? preeditPiece(l, line) : pieceAt(l, b, affinity);
  Shaped& s = shaped(l, line, k);
  const Piece& p = l.pieces[k];
  int u = s.indexOf(b - std::min(b, p.begin));
  if (s.preeditAt >= 0 && pos == preedit_.at) u = s.preeditAt + preedit_.cursor;
  int row = rowOf(s.layout, u, affinity);
  QTextLine tl = s.layout.lineAt(row);
  int x = static_cast<int>(p.x + tl.cursorToX(u));
  long long y = lineTop(line) + p.y + static_cast<long long>(tl.y());
  return QRect(x, static_cast<int>(y), 1, static_cast<int>(std::ceil(tl.height())));
}

std::size_t Layout::positionAt(int x, long long y, bool* affinityOut) {
  const RichTextModel& m = model_;
  if (y < 0) return 0;
  std::size_t line = heights_.lineAt(y);
  Line& l = layoutOf(line);
  long long inLine = y - lineTop(line);
  // The piece under the point; measuring it can move the ones after it, so look again.
  std::size_t k = 0;
  for (int tries = 0; tries < 4; ++tries) {
    std::size_t found;
    if (wrap_) {
      auto it = std::upper_bound(l.pieces.begin(), l.pieces.end(), inLine,
                                 [](long long v, const Piece& p) { return v < p.y; });
      found = it == l.pieces.begin() ? 0 : static_cast<std::size_t>(it - l.pieces.begin()) - 1;
    } else {
      auto it = std::upper_bound(l.pieces.begin(), l.pieces.end(), qreal(x),
                                 [](qreal v, const Piece& p) { return v < p.x; });
      found = it == l.pieces.begin() ? 0 : static_cast<std::size_t>(it - l.pieces.begin()) - 1;
    }
    bool settled = found == k && l.pieces[k].exact;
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
  bool moreRows = row + 1 < s.layout.lineCount() || (wrap_ && k + 1 < l.pieces.size());
  if (affinityOut) *affinityOut = u == rowEnd && moreRows;
  std::size_t b = p.begin + std::min(byteOf(s, u), s.map.size() - 1);
  return m.snap(m.lineStart(line) + b);
}

// Measures a line that has only an estimate: an ordinary one at once, a long one a
// piece at a time (one piece when `onePiece`).
void Layout::measureLine(std::size_t line, bool onePiece) {
  const RichTextModel& m = model_;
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
  heights_.set(line, l.height, true);
}

// Idle wrapping: measure lines that only have an estimate, a slice at a time.
void Layout::startIdle() {
  if (heights_.inexact() > 0 && wrap_ && !idleTimer_.isActive()) idleTimer_.start(0, this);
}

void Layout::idleStep() {
  if (!wrap_ || heights_.inexact() == 0) {
    idleTimer_.stop();
    return;
  }
  QElapsedTimer clock;
  clock.start();
  std::size_t n = heights_.size();
  bool changed = false;
  while (clock.elapsed() < kIdleSliceMs) {
    while (idleNext_ < n && heights_.exact(idleNext_)) ++idleNext_;
    if (idleNext_ >= n) {
      idleNext_ = 0;
      if (heights_.inexact() == 0) break;
      continue;
    }
    measureLine(idleNext_, true);
    changed = true;
  }
  if (heights_.inexact() == 0) idleTimer_.stop();
  if (changed && onIdleMeasured) onIdleMeasured();
}

}  // namespace richedit
