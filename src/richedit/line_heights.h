#pragma once
// The height of every line of a view in pixels, each either measured or an estimate.
// Lines sit in blocks of a few hundred, with a running sum over the blocks, so that the
// top of a line, the line at a height and the change of one height cost little, and so
// does putting lines in or taking them out anywhere (typing Enter in a long text).
#include <cstddef>
#include <cstdint>
#include <vector>

namespace richedit {

class LineHeights {
 public:
  std::size_t size() const { return n_; }

  // Every line anew, all estimates.
  void assign(const std::vector<int>& heights);
  int get(std::size_t i) const;
  void set(std::size_t i, int height, bool measured);
  // Lines [first, first + removed) become the lines of `fresh`, all estimates.
  void splice(std::size_t first, std::size_t removed, const std::vector<int>& fresh);

  bool exact(std::size_t i) const;
  std::size_t inexact() const { return inexact_; }  // lines with an estimate only

  long long prefix(std::size_t i) const;  // sum of the first i heights
  long long total() const { return prefix(n_); }
  // The line holding y: 0 for y before the start, the last line for y past the end.
  std::size_t lineAt(long long y) const;

 private:
  static constexpr std::size_t kBlock = 256;
  // A block whose lines are all alike (most are: without word wrap every line of one
  // font is one row high) keeps one height and one flag for them all.
  struct Block {
    std::size_t count = 0;
    std::vector<std::int32_t> heights;  // empty when alike
    std::vector<bool> exact;            // empty when alike
    std::int32_t height = 0;            // of every line, when alike
    bool allExact = false;
    long long sum = 0;
    bool alike() const { return heights.empty(); }
    int heightAt(std::size_t j) const { return alike() ? height : heights[j]; }
    bool exactAt(std::size_t j) const { return alike() ? allExact : exact[j]; }
  };
  std::size_t blockOf(std::size_t i) const;
  void chunk(std::vector<std::int32_t>& heights, std::vector<bool>& exact, std::vector<Block>& out);
  void reindex();

  std::vector<Block> blocks_;
  std::vector<std::size_t> starts_;  // first line of each block, then the line count
  std::vector<long long> sums_;      // Fenwick tree over the blocks' sums
  std::size_t n_ = 0;
  std::size_t inexact_ = 0;
};

}  // namespace richedit
