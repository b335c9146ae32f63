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

void LineIndex::clear() { rebuild({}); }

void LineIndex::rebuild(std::string_view t) {
  const char* b = t.data();
  const char* e = b + t.size();
  std::size_t lf = static_cast<std::size_t>(std::count(b, e, '\n'));
  std::size_t cr = static_cast<std::size_t>(std::count(b, e, '\r'));
  std::vector<std::uint32_t> starts;
  starts.reserve(1 + lf + cr);
  starts.push_back(0);
  // Our texts break lines with CR LF only: find the LFs, and walk byte by byte only
  // when some CR stands alone.
  std::size_t pairs = 0;
  // An empty text may have no buffer at all, which memchr must not be given.
  for (const char* q = b; q != e && (q = static_cast<const char*>(std::memchr(q, '\n', static_cast<std::size_t>(e - q)))) != nullptr; ++q) {
    pairs += q > b && q[-1] == '\r';
    starts.push_back(static_cast<std::uint32_t>(q - b + 1));
  }
  if (pairs != cr) {
    starts.assign(1, 0);
    for (std::size_t s = 1; s <= t.size(); ++s) {
      char before = t[s - 1];
      if (before == '\n' || (before == '\r' && (s == t.size() || t[s] != '\n')))
        starts.push_back(static_cast<std::uint32_t>(s));
    }
  }
  offsets_.clear();
  blocks_.clear();
  wide_.clear();
  freeWide_.clear();
  offsets_.reserve(starts.size());
  blocks_.reserve((starts.size() + kBlock - 1) / kBlock);
  writeFrom(0, starts);
}

std::size_t LineIndex::linesIn(std::size_t block) const {
  return std::min(kBlock, offsets_.size() - block * kBlock);
}

void LineIndex::readBlock(std::size_t block, std::uint32_t* starts) const {
  for (std::size_t i = 0, n = linesIn(block); i < n; ++i)
    starts[i] = static_cast<std::uint32_t>(start(block * kBlock + i));
}

// The block's lines start at `starts` (as many as it holds, ascending).
void LineIndex::writeBlock(std::size_t block, const std::uint32_t* starts) {
  Block& b = blocks_[block];
  const std::size_t n = linesIn(block);
  b.base = starts[0];
  const bool wide = starts[n - 1] - starts[0] > 0xFFFFu;
  if (wide && b.wide < 0) {
    if (freeWide_.empty()) {
      b.wide = static_cast<std::int32_t>(wide_.size());
      wide_.emplace_back();
    } else {
      b.wide = freeWide_.back();
      freeWide_.pop_back();
    }
  } else if (!wide && b.wide >= 0) {
    freeWide_.push_back(b.wide);
    b.wide = -1;
  }
  for (std::size_t i = 0; i < n; ++i) {
    std::uint32_t d = starts[i] - b.base;
    if (wide) wide_[static_cast<std::size_t>(b.wide)][i] = d;
    else offsets_[block * kBlock + i] = static_cast<std::uint16_t>(d);
  }
}

// The lines from the first of `block` on start at `starts`, and there are no others.
void LineIndex::writeFrom(std::size_t block, const std::vector<std::uint32_t>& starts) {
  for (std::size_t k = block; k < blocks_.size(); ++k)
    if (blocks_[k].wide >= 0) freeWide_.push_back(blocks_[k].wide);
  offsets_.resize(block * kBlock + starts.size());
  blocks_.resize((offsets_.size() + kBlock - 1) / kBlock);
  for (std::size_t k = block; k < blocks_.size(); ++k) {
    blocks_[k].wide = -1;
    writeBlock(k, starts.data() + (k - block) * kBlock);
  }
}

// The first line whose start is at pos or after (count() when none).
std::size_t LineIndex::firstStartAtOrAfter(std::size_t pos) const {
  std::size_t lo = 0, hi = count();
  while (lo < hi) {
    std::size_t mid = (lo + hi) / 2;
    if (start(mid) < pos) lo = mid + 1;
    else hi = mid;
  }
  return lo;
}

std::size_t LineIndex::lineOf(std::size_t pos) const {
  std::size_t lo = 0, hi = count();
  while (lo + 1 < hi) {
    std::size_t mid = (lo + hi) / 2;
    if (start(mid) <= pos) lo = mid;
    else hi = mid;
  }
  return lo;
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
  const std::size_t from = first / kBlock;
  if (fresh.size() == last - first) {
    // The blocks that hold the new starts or the first shifted one are written anew;
    // those after them only move.
    const std::size_t to = std::min(last, count() - 1) / kBlock;
    std::array<std::uint32_t, kBlock> starts;
    for (std::size_t k = from; k <= to; ++k) {
      readBlock(k, starts.data());
      for (std::size_t i = 0, n = linesIn(k); i < n; ++i) {
        std::size_t line = k * kBlock + i;
        if (line >= last) starts[i] += delta;
        else if (line >= first) starts[i] = fresh[line - first];
      }
      writeBlock(k, starts.data());
    }
    for (std::size_t k = to + 1; k < blocks_.size(); ++k) blocks_[k].base += delta;
    return;
  }
  std::vector<std::uint32_t> starts;
  starts.reserve(count() - from * kBlock - (last - first) + fresh.size());
  for (std::size_t i = from * kBlock; i < first; ++i) starts.push_back(static_cast<std::uint32_t>(start(i)));
  starts.insert(starts.end(), fresh.begin(), fresh.end());
  for (std::size_t i = last; i < count(); ++i) starts.push_back(static_cast<std::uint32_t>(start(i)) + delta);
  writeFrom(from, starts);
}

}  // namespace richedit
