#pragma once
// Where each line of a text starts. A line ends at CR LF, or at a lone CR or LF, which
// only foreign text brings. An edit re-reads only the starts it can have changed.
//
// The starts are kept in blocks of 64 lines: a block holds where its first line starts
// and each line's distance from there in 16 bits, so that a start costs a little over two
// bytes rather than four; a block that spans more than 16 bits can say (a very long line
// in it) keeps 32-bit distances instead. An edit that keeps the number of lines rewrites
// the blocks it touches and moves the later ones by their starts alone; one that adds or
// removes lines rewrites the blocks from its own on.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace richedit {

class GapBuffer;

class LineIndex {
 public:
  LineIndex() { clear(); }

  // There is always at least one line.
  std::size_t count() const { return offsets_.size(); }
  std::size_t start(std::size_t line) const {
    const Block& b = blocks_[line / kBlock];
    return b.base + (b.wide < 0 ? offsets_[line] : wide_[static_cast<std::size_t>(b.wide)][line % kBlock]);
  }
  // The last line that starts at pos or before.
  std::size_t lineOf(std::size_t pos) const;

  void clear();  // one line, of an empty text
  void rebuild(std::string_view text);
  // The bytes [pos, pos + removed) of the text became [pos, pos + inserted) of `text`.
  void update(const GapBuffer& text, std::size_t pos, std::size_t removed, std::size_t inserted);

 private:
  static constexpr std::size_t kBlock = 64;
  struct Block {
    std::uint32_t base = 0;  // the start of the block's first line
    std::int32_t wide = -1;  // the block's distances in wide_, or in offsets_ when < 0
  };

  std::size_t firstStartAtOrAfter(std::size_t pos) const;
  std::size_t linesIn(std::size_t block) const;
  void readBlock(std::size_t block, std::uint32_t* starts) const;
  void writeBlock(std::size_t block, const std::uint32_t* starts);
  void writeFrom(std::size_t block, const std::vector<std::uint32_t>& starts);

  std::vector<std::uint16_t> offsets_;  // one a line
  std::vector<Block> blocks_;
  std::vector<std::array<std::uint32_t, kBlock>> wide_;
  std::vector<std::int32_t> freeWide_;  // entries of wide_ no block uses
};

}  // namespace richedit
