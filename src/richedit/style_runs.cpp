#include "richedit/style_runs.h"

#include <algorithm>

namespace richedit {
namespace {

// Calls f(length, style) for each stretch of equal styles among n, in order.
template <class F>
void forEachStretch(const StyleRuns::Style* styles, std::size_t n, F&& f) {
  for (std::size_t i = 0; i < n;) {
    std::size_t j = i + 1;
    while (j < n && styles[j] == styles[i]) ++j;
    f(j - i, styles[i]);
    i = j;
  }
}

}  // namespace

std::size_t StyleRuns::runCount() const {
  std::size_t n = 0;
  for (const Block& b : blocks_) n += b.count;
  return n;
}

// The block that holds the byte at pos (pos < size()).
std::size_t StyleRuns::blockOf(std::size_t pos) const {
  const auto after = std::upper_bound(starts_.begin(), starts_.end(), pos);
  return static_cast<std::size_t>(after - starts_.begin()) - 1;
}

std::size_t StyleRuns::blockEnd(std::size_t block) const {
  return block + 1 < starts_.size() ? starts_[block + 1] : size_;
}

// The run of the block that holds the byte at pos (which the block holds).
std::size_t StyleRuns::runIn(std::size_t block, std::size_t pos) const {
  const std::uint16_t* o = blocks_[block].offsets;
  const std::size_t d = pos - starts_[block];
  return static_cast<std::size_t>(std::upper_bound(o, o + blocks_[block].count, d) - o) - 1;
}

StyleRuns::Run StyleRuns::runAt(std::size_t pos) const {
  const std::size_t k = blockOf(pos);
  const std::size_t i = runIn(k, pos);
  const Block& b = blocks_[k];
  const std::size_t base = starts_[k];
  return {base + b.offsets[i], i + 1 < b.count ? base + b.offsets[i + 1] : blockEnd(k), b.styles[i]};
}

// Adds a piece to the runs being made, joining the last one when the style is the same.
void StyleRuns::push(std::size_t length, Style style) {
  if (length == 0) return;
  if (!pieces_.empty() && pieces_.back().style == style) pieces_.back().length += length;
  else pieces_.push_back({length, style});
}

// The bytes [pos, pos + removed) become `inserted` bytes whose runs fill() pushes. Only
// the blocks from the one that holds the byte before pos to the one that holds the byte
// at pos + removed are read and written: the runs just outside them keep their styles at
// their edges, so they cannot come to equal what is written next to them.
template <class Fill>
void StyleRuns::splice(std::size_t pos, std::size_t removed, std::size_t inserted, Fill&& fill) {
  std::size_t first = 0, last = 0;
  if (size_ > 0) {
    first = blockOf(pos > 0 ? pos - 1 : 0);
    last = blockOf(std::min(pos + removed, size_ - 1)) + 1;
    std::size_t runs = 0;
    for (std::size_t k = first; k < last; ++k) runs += blocks_[k].count;
    // A thin block takes in its neighbour, so that edits do not leave many nearly empty;
    // only a quarter full, so that runs coming and going at a block's edge do not split
    // and join it over and over.
    if (runs < kBlock / 4 && last < blocks_.size()) ++last;
  }
  const std::size_t from = first < last ? starts_[first] : 0;
  old_.clear();
  for (std::size_t k = first; k < last; ++k) {
    const Block& b = blocks_[k];
    for (std::size_t i = 0; i < b.count; ++i) {
      const std::size_t end = i + 1 < b.count ? starts_[k] + b.offsets[i + 1] : blockEnd(k);
      old_.push_back({starts_[k] + b.offsets[i], end, b.styles[i]});
    }
  }
  pieces_.clear();
  const std::size_t cut = pos + removed;
  for (const Run& r : old_)
    if (r.start < pos) push(std::min(r.end, pos) - r.start, r.style);
  fill();
  for (const Run& r : old_)
    if (r.end > cut) push(r.end - std::max(r.start, cut), r.style);

  // Spread the runs evenly over as few blocks as hold them, so that the next run put in
  // finds room.
  fresh_.clear();
  freshStarts_.clear();
  const std::size_t n = pieces_.size();
  const std::size_t blocks = (n + kBlock - 1) / kBlock;
  const std::size_t per = blocks == 0 ? kBlock : (n + blocks - 1) / blocks;
  std::size_t at = from;
  for (const Piece& p : pieces_) {
    if (fresh_.empty() || fresh_.back().count == per || at - freshStarts_.back() > 0xFFFFu) {
      fresh_.emplace_back();
      freshStarts_.push_back(static_cast<std::uint32_t>(at));
    }
    Block& b = fresh_.back();
    b.offsets[b.count] = static_cast<std::uint16_t>(at - freshStarts_.back());
    b.styles[b.count] = p.style;
    ++b.count;
    at += p.length;
  }

  const auto f = static_cast<std::ptrdiff_t>(first);
  const std::size_t written = fresh_.size();
  if (written == last - first) {
    std::copy(fresh_.begin(), fresh_.end(), blocks_.begin() + f);
    std::copy(freshStarts_.begin(), freshStarts_.end(), starts_.begin() + f);
  } else {
    const auto l = static_cast<std::ptrdiff_t>(last);
    blocks_.erase(blocks_.begin() + f, blocks_.begin() + l);
    blocks_.insert(blocks_.begin() + f, fresh_.begin(), fresh_.end());
    starts_.erase(starts_.begin() + f, starts_.begin() + l);
    starts_.insert(starts_.begin() + f, freshStarts_.begin(), freshStarts_.end());
  }
  const auto delta = static_cast<std::uint32_t>(inserted - removed);  // modulo 2^32 on purpose
  if (delta != 0)
    for (std::size_t k = first + written; k < starts_.size(); ++k) starts_[k] += delta;
  size_ = size_ - removed + inserted;
  // A large edit's room goes with it; a keystroke's stays for the next.
  if (pieces_.capacity() > 4 * kBlock || old_.capacity() > 4 * kBlock) {
    pieces_ = {};
    old_ = {};
    fresh_ = {};
    freshStarts_ = {};
  }
}

// Typing into a run in its own style only moves the runs after it: the one run that holds
// the edit, and keeps a byte of its own, grows or shrinks in place.
bool StyleRuns::resizeRun(std::size_t pos, std::size_t removed, std::size_t inserted, Style style) {
  if (size_ == 0) return false;
  const std::size_t q = pos > 0 ? pos - 1 : 0;  // a byte of the run that grows
  const std::size_t k = blockOf(q);
  const std::size_t i = runIn(k, q);
  Block& b = blocks_[k];
  const std::size_t base = starts_[k];
  const std::uint16_t* o = b.offsets;
  const std::size_t start = base + o[i], end = i + 1 < b.count ? base + o[i + 1] : blockEnd(k);
  if (b.styles[i] != style || pos + removed > end || (start == pos && pos + removed == end)) return false;
  if (inserted > removed && i + 1 < b.count && o[b.count - 1] + (inserted - removed) > 0xFFFFu) return false;
  const auto delta = static_cast<std::uint32_t>(inserted - removed);  // modulo 2^32 on purpose
  for (std::size_t j = i + 1; j < b.count; ++j)
    b.offsets[j] = static_cast<std::uint16_t>(b.offsets[j] + delta);
  for (std::size_t j = k + 1; j < starts_.size(); ++j) starts_[j] += delta;
  size_ = size_ - removed + inserted;
  return true;
}

void StyleRuns::replace(std::size_t pos, std::size_t removed, std::size_t inserted, Style style) {
  if (resizeRun(pos, removed, inserted, style)) return;
  splice(pos, removed, inserted, [&] { push(inserted, style); });
}

void StyleRuns::replace(std::size_t pos, std::size_t removed, std::size_t inserted, const Style* styles) {
  splice(pos, removed, inserted, [&] {
    forEachStretch(styles, inserted, [&](std::size_t length, Style style) { push(length, style); });
  });
}

void StyleRuns::setStyle(std::size_t pos, std::size_t len, Style style) {
  if (len == 0) return;
  // Colouring again what is coloured so already changes nothing.
  const Run r = runAt(pos);
  if (r.style == style && pos + len <= r.end) return;
  replace(pos, len, len, style);
}

void StyleRuns::remap(std::size_t pos, std::size_t len, const Style (&map)[256]) {
  if (len == 0) return;
  const std::size_t end = pos + len;
  splice(pos, len, len, [&] {
    for (const Run& r : old_) {
      const std::size_t s = std::max(r.start, pos), e = std::min(r.end, end);
      if (s < e) push(e - s, map[r.style]);
    }
  });
}

void StyleRuns::append(std::size_t len, Style style) {
  if (len == 0) return;
  if (!blocks_.empty()) {
    Block& b = blocks_.back();
    const std::size_t d = size_ - starts_.back();
    if (b.styles[b.count - 1] == style) {
      size_ += len;
      return;
    }
    if (b.count < kBlock && d <= 0xFFFFu) {
      b.offsets[b.count] = static_cast<std::uint16_t>(d);
      b.styles[b.count] = style;
      ++b.count;
      size_ += len;
      return;
    }
  }
  blocks_.emplace_back();
  blocks_.back().styles[0] = style;
  blocks_.back().count = 1;
  starts_.push_back(static_cast<std::uint32_t>(size_));
  size_ += len;
}

void StyleRuns::assign(const Style* styles, std::size_t n) {
  clear();
  forEachStretch(styles, n, [&](std::size_t length, Style style) { append(length, style); });
  compact();
}

void StyleRuns::compact() {
  blocks_.shrink_to_fit();
  starts_.shrink_to_fit();
}

void StyleRuns::clear() {
  blocks_ = {};
  starts_ = {};
  size_ = 0;
}

}  // namespace richedit
