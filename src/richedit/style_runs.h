#pragma once
// The style index of every byte of a text, held as runs: where each run of bytes in one
// style starts, and that style. Runs are maximal: two neighbours never share a style, and
// none is empty. A coloured page changes style every ten bytes or so, so a run costs a
// small part of a style byte per text byte.
//
// The runs sit in blocks of up to 64: each block knows where its first run starts and
// every other one's distance from there in 16 bits (a block ends early where a distance
// would not fit), and the blocks' starts are a list of their own. An edit rewrites the
// one or two blocks it falls in (typing into a run in its own style only the distances
// after it), and moves the later blocks by their starts alone, so that a keystroke in a
// megabyte of runs costs what it costs in a kilobyte.
//
// Positions are byte offsets; pos + len must lie within the text in every call.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace richedit {

class StyleRuns {
 public:
  using Style = std::uint8_t;
  struct Run {
    std::size_t start = 0;
    std::size_t end = 0;  // one past the run's last byte
    Style style = 0;
    bool operator==(const Run&) const = default;
  };

  // The number of bytes styled.
  std::size_t size() const { return size_; }
  std::size_t runCount() const;  // walks the blocks
  // The style of the byte at pos, and the whole run that holds it (pos < size()).
  Style styleAt(std::size_t pos) const { return runAt(pos).style; }
  Run runAt(std::size_t pos) const;
  // Calls f(run) for the runs that [pos, pos + len) meets, in order, each cut to the
  // range: one search for the first, then a step to each next.
  template <class F>
  void forEach(std::size_t pos, std::size_t len, F&& f) const;

  // The bytes [pos, pos + removed) became `inserted` bytes, all in one style, or each in
  // its own (styles holds `inserted` of them).
  void replace(std::size_t pos, std::size_t removed, std::size_t inserted, Style style);
  void replace(std::size_t pos, std::size_t removed, std::size_t inserted, const Style* styles);
  // Gives [pos, pos + len) one style.
  void setStyle(std::size_t pos, std::size_t len, Style style);
  // Gives each byte of [pos, pos + len) the style map[its style].
  void remap(std::size_t pos, std::size_t len, const Style (&map)[256]);

  // A whole text's styles, one a byte.
  void assign(const Style* styles, std::size_t n);
  // Adds len bytes in one style at the end: loaders build a text's runs this way.
  void append(std::size_t len, Style style);
  // Gives back room kept for growth (after a load).
  void compact();
  void clear();

 private:
  static constexpr std::size_t kBlock = 64;
  struct Block {
    std::uint16_t offsets[kBlock];  // from the block's start; the first is 0
    Style styles[kBlock];
    std::uint8_t count;
  };
  struct Piece {
    std::size_t length;
    Style style;
  };

  std::size_t blockOf(std::size_t pos) const;
  std::size_t runIn(std::size_t block, std::size_t pos) const;
  std::size_t blockEnd(std::size_t block) const;
  template <class Fill>
  void splice(std::size_t pos, std::size_t removed, std::size_t inserted, Fill&& fill);
  void push(std::size_t length, Style style);
  bool resizeRun(std::size_t pos, std::size_t removed, std::size_t inserted, Style style);

  std::vector<std::uint32_t> starts_;  // where each block's first run starts
  std::vector<Block> blocks_;
  std::size_t size_ = 0;
  // Room for the edit being made, kept between edits.
  std::vector<Piece> pieces_;
  std::vector<Run> old_;
  std::vector<Block> fresh_;
  std::vector<std::uint32_t> freshStarts_;
};

template <class F>
void StyleRuns::forEach(std::size_t pos, std::size_t len, F&& f) const {
  if (len == 0) return;
  const std::size_t end = pos + len;
  std::size_t k = blockOf(pos);
  for (std::size_t i = runIn(k, pos); k < blocks_.size(); ++k, i = 0) {
    const Block& b = blocks_[k];
    const std::size_t base = starts_[k];
    for (; i < b.count; ++i) {
      const std::size_t s = base + b.offsets[i];
      if (s >= end) return;
      const std::size_t e = i + 1 < b.count ? base + b.offsets[i + 1] : blockEnd(k);
      f(Run{s < pos ? pos : s, e < end ? e : end, b.styles[i]});
    }
  }
}

}  // namespace richedit
