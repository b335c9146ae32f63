#pragma once
// The bytes of a text and one style byte per text byte, each in a buffer with a gap at
// the place of the last edit, so that typing anywhere in a megabyte moves a few bytes.
// Reading the whole text as one view closes the gap; such a view, and any span, stays
// valid until the next change or the next read that moves the gap.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace richedit {

class GapBuffer {
 public:
  using Style = std::uint8_t;

  std::size_t size() const { return size_; }
  unsigned char byteAt(std::size_t pos) const {
    return static_cast<unsigned char>(buf_[pos < gapStart_ ? pos : pos + gapLength_]);
  }
  Style styleAt(std::size_t pos) const { return styles_[pos < gapStart_ ? pos : pos + gapLength_]; }

  std::string_view all() const;
  // A copy of [pos, pos + len), which must lie in the text; the gap stays.
  std::string copy(std::size_t pos, std::size_t len) const;

  struct Span {
    std::string_view text;
    const Style* styles;
  };
  // [pos, pos + len) in one piece. A gap inside moves to the range's nearer end, or to
  // its end when `toEnd`, so that the cost is the range's own length.
  Span span(std::size_t pos, std::size_t len, bool toEnd = false) const;

  // Replaces [pos, pos + removed) (within the text) by bytes, all in one style.
  void replace(std::size_t pos, std::size_t removed, std::string_view bytes, Style style);
  // Overwrites the styles of [pos, pos + len) with the given ones, or with one style.
  void setStyles(std::size_t pos, std::size_t len, const Style* styles);
  void setStyle(std::size_t pos, std::size_t len, Style style);
  // Takes the buffers over (styles as long as text), the gap at the end.
  void assign(std::string text, std::vector<Style> styles);
  void clear();

 private:
  void moveGap(std::size_t to) const;
  void openGap(std::size_t pos, std::size_t removed, std::size_t room);

  // Bytes and styles with a gap at [gapStart_, gapStart_ + gapLength_).
  mutable std::string buf_;
  mutable std::vector<Style> styles_;
  mutable std::size_t gapStart_ = 0;
  std::size_t gapLength_ = 0;
  std::size_t size_ = 0;
};

}  // namespace richedit
