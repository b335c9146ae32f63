#pragma once
// The bytes of a text in a buffer with a gap at the place of the last edit, so that
// typing anywhere in a megabyte moves a few bytes.
// Reading the whole text as one view closes the gap; such a view, and any span, stays
// valid until the next change or the next read that moves the gap.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace richedit {

class GapBuffer {
 public:
  std::size_t size() const { return size_; }
  unsigned char byteAt(std::size_t pos) const {
    return static_cast<unsigned char>(buf_[pos < gapStart_ ? pos : pos + gapLength_]);
  }

  std::string_view all() const;
  // A copy of [pos, pos + len), which must lie in the text; the gap stays.
  std::string copy(std::size_t pos, std::size_t len) const;

  // [pos, pos + len) in one piece. A gap inside moves to the range's nearer end, or to
  // its end when `toEnd`, so that the cost is the range's own length.
  std::string_view span(std::size_t pos, std::size_t len, bool toEnd = false) const;

  // Replaces [pos, pos + removed) (within the text) by bytes.
  void replace(std::size_t pos, std::size_t removed, std::string_view bytes);
  // Takes the text over, the gap at the end.
  void assign(std::string text);
  void clear();

 private:
  void moveGap(std::size_t to) const;
  void openGap(std::size_t pos, std::size_t removed, std::size_t room);

  // Bytes with a gap at [gapStart_, gapStart_ + gapLength_).
  mutable std::string buf_;
  mutable std::size_t gapStart_ = 0;
  std::size_t gapLength_ = 0;
  std::size_t size_ = 0;
};

}  // namespace richedit
