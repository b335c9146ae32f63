#include "richedit/gap_buffer.h"

#include <algorithm>
#include <cstring>

namespace richedit {
namespace {

// memcpy wants real pointers even for no bytes, and an empty buffer has none.
void copyBytes(void* to, const void* from, std::size_t n) {
  if (n > 0) std::memcpy(to, from, n);
}

}  // namespace

void GapBuffer::clear() {
  buf_.clear();
  buf_.shrink_to_fit();
  gapStart_ = gapLength_ = size_ = 0;
}

std::string_view GapBuffer::all() const {
  moveGap(size_);
  return std::string_view(buf_.data(), size_);
}

std::string GapBuffer::copy(std::size_t pos, std::size_t len) const {
  std::string out;
  out.reserve(len);
  std::size_t end = pos + len;
  if (pos < gapStart_) out.append(buf_, pos, std::min(end, gapStart_) - pos);
  if (end > gapStart_) {
    std::size_t from = std::max(pos, gapStart_);
    out.append(buf_, from + gapLength_, end - from);
  }
  return out;
}

// Moving the gap costs the bytes between its old and new place: next to the caret,
// where edits happen, that is a few bytes.
void GapBuffer::moveGap(std::size_t to) const {
  if (to == gapStart_) return;
  char* b = buf_.data();
  if (to < gapStart_) std::memmove(b + to + gapLength_, b + to, gapStart_ - to);
  else std::memmove(b + gapStart_, b + gapStart_ + gapLength_, to - gapStart_);
  gapStart_ = to;
}

// Puts the gap at pos, swallows the removed bytes after it and makes it at least room
// bytes wide, growing by an eighth rather than doubling so that a full document stays
// near one byte per byte of text.
void GapBuffer::openGap(std::size_t pos, std::size_t removed, std::size_t room) {
  moveGap(pos);
  gapLength_ += removed;
  size_ -= removed;
  if (gapLength_ >= room) return;
  std::size_t newSize = size_ + room;
  std::size_t gap = room + newSize / 8 + 256;
  std::string nb(size_ + gap, '\0');
  std::size_t tail = size_ - pos;
  copyBytes(nb.data(), buf_.data(), pos);
  copyBytes(nb.data() + pos + gap, buf_.data() + pos + gapLength_, tail);
  buf_.swap(nb);
  gapLength_ = gap;
}

void GapBuffer::replace(std::size_t pos, std::size_t removed, std::string_view bytes) {
  std::size_t n = bytes.size();
  openGap(pos, removed, n);
  copyBytes(buf_.data() + pos, bytes.data(), n);
  gapStart_ += n;
  gapLength_ -= n;
  size_ += n;
}

void GapBuffer::assign(std::string text) {
  // Trimming copies the text: only worth it when much room is spare.
  if (text.capacity() > text.size() + text.size() / 16 + 4096) text.shrink_to_fit();
  buf_ = std::move(text);
  size_ = buf_.size();
  gapStart_ = size_;
  gapLength_ = 0;
}

std::string_view GapBuffer::span(std::size_t pos, std::size_t len, bool toEnd) const {
  std::size_t end = pos + len;
  if (gapStart_ > pos && gapStart_ < end)
    moveGap(toEnd || gapStart_ - pos > end - gapStart_ ? end : pos);
  std::size_t at = pos < gapStart_ ? pos : pos + gapLength_;
  return std::string_view(buf_.data() + at, len);
}

}  // namespace richedit
