/*
 * Answers position questions through two indexes over the blocks: starts_, which blockOf searches
 * to find a line's block, and sums_, a tree that prefix adds up and lineAt descends. assign and
 * splice cut lines with chunk and must then call reindex, as both indexes and n_ are stale until
 * it runs. set repairs the tree in place, since no line moves. Blocks are never empty, and blockOf
 * needs at least one.
 */
#include "richedit/line_heights.h"

#include <algorithm>

namespace richedit {

// Cuts lines into blocks of kBlock or so: one block up to twice that, else even parts.
void LineHeights::chunk(std::vector<std::int32_t>& heights, std::vector<bool>& exact,
                        std::vector<Block>& out) {
  // Above 512 lines the division rounds up, so no part exceeds kBlock: 513 lines give 3 parts of
  // 171, 600 give 3 of 200. No lines give no block.
  std::size_t n = heights.size();
  std::size_t parts = n == 0 ? 0 : n <= 2 * kBlock ? 1 : (n + kBlock - 1) / kBlock;
  for (std::size_t p = 0; p < parts; ++p) {
    std::size_t at = n * p / parts, end = n * (p + 1) / parts;
    Block b;
    b.count = end - at;
    const auto h0 = heights.begin() + static_cast<std::ptrdiff_t>(at);
    const auto h1 = heights.begin() + static_cast<std::ptrdiff_t>(end);
    const auto e0 = exact.begin() + static_cast<std::ptrdiff_t>(at);
    const auto e1 = exact.begin() + static_cast<std::ptrdiff_t>(end);
    // Heights and flags must both agree, since a block with empty vectors answers for its lines
    // from height and allExact alone.
    if (std::all_of(h0, h1, [&](std::int32_t h) { return h == *h0; }) &&
        std::all_of(e0, e1, [&](bool e) { return e == *e0; })) {
      b.height = *h0;
      b.allExact = *e0;
      b.sum = static_cast<long long>(b.height) * static_cast<long long>(b.count);
    } else {
      b.heights.assign(h0, h1);
      b.exact.assign(e0, e1);
      for (std::int32_t h : b.heights) b.sum += h;
    }
    out.push_back(std::move(b));
  }
}

void LineHeights::reindex() {
  std::size_t nb = blocks_.size();
  starts_.assign(nb + 1, 0);
  sums_.assign(nb + 1, 0);
  for (std::size_t b = 0; b < nb; ++b) {
    starts_[b + 1] = starts_[b] + blocks_[b].count;
    // Nodes count from 1, and node k covers as many blocks as its lowest set bit. Its children
    // have smaller numbers and have already added their sums, so it is complete when passed on:
    // node 6 goes to node 8.
    sums_[b + 1] += blocks_[b].sum;
    std::size_t parent = (b + 1) + ((b + 1) & (~(b + 1) + 1));
    if (parent <= nb) sums_[parent] += sums_[b + 1];
  }
  n_ = starts_[nb];
}

void LineHeights::assign(const std::vector<int>& heights) {
  std::vector<std::int32_t> h(heights.begin(), heights.end());
  std::vector<bool> e(h.size(), false);
  blocks_.clear();
  chunk(h, e, blocks_);
  blocks_.shrink_to_fit();
  inexact_ = h.size();
  reindex();
}

std::size_t LineHeights::blockOf(std::size_t i) const {
  // The line count at the end of starts_ is left out of the search, so i == n_ yields the last
  // block.
  auto it = std::upper_bound(starts_.begin(), starts_.end() - 1, i);
  return static_cast<std::size_t>(it - starts_.begin()) - 1;
}

int LineHeights::get(std::size_t i) const {
  std::size_t b = blockOf(i);
  return blocks_[b].heightAt(i - starts_[b]);
}

bool LineHeights::exact(std::size_t i) const {
  std::size_t b = blockOf(i);
  return blocks_[b].exactAt(i - starts_[b]);
}

void LineHeights::set(std::size_t i, int height, bool measured) {
  if (i >= n_) return;
  std::size_t b = blockOf(i);
  Block& block = blocks_[b];
  std::size_t j = i - starts_[b];
  if (block.alike()) {
    if (height == block.height && measured == block.allExact) return;
    // One line now differs, so the shared height and flag are written out for the whole block;
    // only chunk folds them again.
    block.heights.assign(block.count, block.height);
    block.exact.assign(block.count, block.allExact);
  }
  long long delta = height - block.heights[j];
  if (delta != 0) {
    block.heights[j] = height;
    block.sum += delta;
    // Adds the change to each node covering block b: for block 4 of 8, nodes 5, 6 and 8.
    for (std::size_t k = b + 1; k < sums_.size(); k += k & (~k + 1)) sums_[k] += delta;
  }
  if (measured != block.exact[j]) {
    block.exact[j] = measured;
    // inexact_ is unsigned, so adding -1 wraps round and takes one off.
    inexact_ += measured ? -1 : 1;
  }
}

void LineHeights::splice(std::size_t first, std::size_t removed, const std::vector<int>& fresh) {
  first = std::min(first, n_);
  removed = std::min(removed, n_ - first);
  if (blocks_.empty()) {
    assign(fresh);
    return;
  }
  // Only the blocks the change touches are cut anew.
  std::size_t b0 = blockOf(std::min(first, n_ - 1));
  std::size_t b1 = removed == 0 ? b0 : blockOf(first + removed - 1);
  // A block that would get small takes in its neighbour.
  std::size_t kept = starts_[b1 + 1] - starts_[b0] - removed + fresh.size();
  if (kept < kBlock / 2 && b1 + 1 < blocks_.size()) ++b1;
  std::vector<std::int32_t> h;
  std::vector<bool> e;
  for (std::size_t b = b0; b <= b1; ++b) {
    const Block& block = blocks_[b];
    if (block.alike()) {
      h.insert(h.end(), block.count, block.height);
      e.insert(e.end(), block.count, block.allExact);
    } else {
      h.insert(h.end(), block.heights.begin(), block.heights.end());
      e.insert(e.end(), block.exact.begin(), block.exact.end());
    }
  }
  auto at = static_cast<std::ptrdiff_t>(first - starts_[b0]);
  // Removed estimates must leave the count before their flags are erased; at is relative to block
  // b0, not to the text.
  for (std::size_t k = 0; k < removed; ++k) inexact_ -= !e[static_cast<std::size_t>(at) + k];
  h.erase(h.begin() + at, h.begin() + at + static_cast<std::ptrdiff_t>(removed));
  e.erase(e.begin() + at, e.begin() + at + static_cast<std::ptrdiff_t>(removed));
  h.insert(h.begin() + at, fresh.begin(), fresh.end());
  e.insert(e.begin() + at, fresh.size(), false);
  inexact_ += fresh.size();
  std::vector<Block> made;
  chunk(h, e, made);
  blocks_.erase(blocks_.begin() + static_cast<std::ptrdiff_t>(b0),
                blocks_.begin() + static_cast<std::ptrdiff_t>(b1 + 1));
  blocks_.insert(blocks_.begin() + static_cast<std::ptrdiff_t>(b0),
                 std::make_move_iterator(made.begin()), std::make_move_iterator(made.end()));
  reindex();
}

long long LineHeights::prefix(std::size_t i) const {
  i = std::min(i, n_);
  if (i == n_) {
    long long s = 0;
    // Clearing the lowest set bit steps to the blocks before those just added: k = 6 adds node 6
    // (blocks 4 and 5), then node 4 (blocks 0 to 3).
    for (std::size_t k = blocks_.size(); k > 0; k &= k - 1) s += sums_[k];
    return s;
  }
  std::size_t b = blockOf(i);
  long long s = 0;
  for (std::size_t k = b; k > 0; k &= k - 1) s += sums_[k];
  const Block& block = blocks_[b];
  const std::size_t end = i - starts_[b];
  if (block.alike()) return s + static_cast<long long>(block.height) * static_cast<long long>(end);
  for (std::size_t j = 0; j < end; ++j) s += block.heights[j];
  return s;
}

std::size_t LineHeights::lineAt(long long y) const {
  if (n_ == 0 || y < 0) return 0;
  // The blocks that end at y or before, by descending the Fenwick tree.
  std::size_t nb = blocks_.size(), pos = 0, step = 1;
  while (step * 2 <= nb) step *= 2;
  // pos counts the blocks passed, and y becomes the distance into the next one. With block sums
  // 100, 50 and 80, y = 160 takes node 2 (150), leaving 10, and refuses node 3 (80), so block 2 is
  // searched at 10. The <= puts a y on a boundary into the later block.
  for (; step > 0; step /= 2)
    if (pos + step <= nb && sums_[pos + step] <= y) {
      pos += step;
      y -= sums_[pos];
    }
  if (pos == nb) return n_ - 1;
  const Block& block = blocks_[pos];
  if (block.alike()) {
    // y lies within the block, so its rows are not all of height 0.
    const auto j = static_cast<std::size_t>(y / block.height);
    return starts_[pos] + std::min(j, block.count - 1);
  }
  for (std::size_t j = 0; j < block.heights.size(); ++j) {
    if (y < block.heights[j]) return starts_[pos] + j;
    y -= block.heights[j];
  }
  return starts_[pos + 1] - 1;
}

}  // namespace richedit
