#include "richedit/line_index.h"

#include <algorithm>
#include <cstring>

#include "richedit/gap_buffer.h"

namespace richedit {
namespace {

// A line starts at s when the byte before ends a line: an LF, or a CR not followed by LF.
bool isLineStartAt(const GapBuffer& t, std::size_t s) {
  if (s == 0) return true;
  unsigned char before = t.byteAt(s - 1);
  if (before == '\n') return true;
  return before == '\r' && (s == t.size() || t.byteAt(s) != '\n');
}

}  // namespace

void LineIndex::clear() {
  starts_.assign(1, 0);
  stepLine_ = 0;
  stepDelta_ = 0;
}

void LineIndex::rebuild(std::string_view t) {
  const char* b = t.data();
  const char* e = b + t.size();
  std::size_t lf = static_cast<std::size_t>(std::count(b, e, '\n'));
  std::size_t cr = static_cast<std::size_t>(std::count(b, e, '\r'));
  starts_.clear();
  starts_.reserve(1 + lf + cr);
  starts_.push_back(0);
  // Our texts break lines with CR LF only: find the LFs, and walk byte by byte only
  // when some CR stands alone.
  std::size_t pairs = 0;
  for (const char* q = b; (q = static_cast<const char*>(std::memchr(q, '\n', static_cast<std::size_t>(e - q)))) != nullptr; ++q) {
    pairs += q > b && q[-1] == '\r';
    starts_.push_back(static_cast<std::uint32_t>(q - b + 1));
  }
  if (pairs != cr) {
    starts_.assign(1, 0);
    for (std::size_t s = 1; s <= t.size(); ++s) {
      char before = t[s - 1];
      if (before == '\n' || (before == '\r' && (s == t.size() || t[s] != '\n')))
        starts_.push_back(static_cast<std::uint32_t>(s));
    }
  }
  starts_.shrink_to_fit();
  stepLine_ = starts_.size();
  stepDelta_ = 0;
}

// The first line whose start is at pos or after (count() when none).
std::size_t LineIndex::firstStartAtOrAfter(std::size_t pos) const {
  std::size_t lo = 0, hi = starts_.size();
  while (lo < hi) {
    std::size_t mid = (lo + hi) / 2;
    if (start(mid) < pos) lo = mid + 1;
    else hi = mid;
  }
  return lo;
}

std::size_t LineIndex::lineOf(std::size_t pos) const {
  std::size_t lo = 0, hi = starts_.size();
  while (lo + 1 < hi) {
    std::size_t mid = (lo + hi) / 2;
    if (start(mid) <= pos) lo = mid;
    else hi = mid;
  }
  return lo;
}

void LineIndex::realizeStep() {
  if (stepDelta_ != 0)
    for (std::size_t i = stepLine_ + 1; i < starts_.size(); ++i) starts_[i] += stepDelta_;
  stepLine_ = starts_.size();
  stepDelta_ = 0;
}

// Adds delta to the starts of the lines after `line`, lazily: only the entries between
// the old and the new place of the pending shift are touched.
void LineIndex::shiftAfter(std::size_t line, std::uint32_t delta) {
  if (delta == 0) return;
  if (stepDelta_ == 0 || stepLine_ >= starts_.size()) {
    stepLine_ = line;
    stepDelta_ = delta;
    return;
  }
  if (line >= stepLine_) {
    for (std::size_t i = stepLine_ + 1; i <= line && i < starts_.size(); ++i) starts_[i] += stepDelta_;
  } else {
    for (std::size_t i = line + 1; i <= stepLine_ && i < starts_.size(); ++i) starts_[i] -= stepDelta_;
  }
  stepLine_ = line;
  stepDelta_ += delta;
}

// A line start at s depends only on the bytes s-1 and s, so an edit of [pos, pos+removed)
// can change the starts in [pos, pos+removed] and merely shifts those after it.
void LineIndex::update(const GapBuffer& text, std::size_t pos, std::size_t removed,
                       std::size_t inserted) {
  std::size_t oldEnd = pos + removed;
  std::size_t lo = std::max<std::size_t>(pos, 1);
  std::size_t first = firstStartAtOrAfter(lo);
  std::size_t last = firstStartAtOrAfter(oldEnd + 1);
  std::vector<std::uint32_t> fresh;
  for (std::size_t s = lo; s <= pos + inserted; ++s)
    if (isLineStartAt(text, s)) fresh.push_back(static_cast<std::uint32_t>(s));
  auto delta = static_cast<std::uint32_t>(inserted - removed);  // modulo 2^32 on purpose
  if (fresh.size() == last - first) {
    for (std::size_t k = 0; k < fresh.size(); ++k) {
      std::size_t i = first + k;
      starts_[i] = fresh[k] - (i > stepLine_ ? stepDelta_ : 0u);
    }
    shiftAfter(last - 1, delta);
    return;
  }
  realizeStep();
  for (std::size_t i = last; i < starts_.size(); ++i) starts_[i] += delta;
  starts_.erase(starts_.begin() + static_cast<std::ptrdiff_t>(first),
                starts_.begin() + static_cast<std::ptrdiff_t>(last));
  starts_.insert(starts_.begin() + static_cast<std::ptrdiff_t>(first), fresh.begin(), fresh.end());
  stepLine_ = starts_.size();
}

}  // namespace richedit
