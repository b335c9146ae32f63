#include "text/line_list.h"

#include <sys/mman.h>

#include <algorithm>
#include <bit>
#include <climits>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <new>
#include <utility>

#include "text/scan.h"

namespace text {

namespace {
// "インデックスがリストの範囲を超えています" in Shift_JIS.
constexpr char kIndexErrorMessage[] =
    "\x83\x43\x83\x93\x83\x66\x83\x62\x83\x4e\x83\x58\x82\xaa\x83\x8a\x83\x58\x83\x67\x82"
    "\xcc\x94\xcd\x88\xcd\x82\xf0\x92\xb4\x82\xa6\x82\xc4\x82\xa2\x82\xdc\x82\xb7";

constexpr std::size_t kFileBuffer = 65536;
constexpr std::size_t kBytesPerLineEstimate = 28;
// Room left behind the lines for the zero padding the conversions ask for.
constexpr std::size_t kArenaSlack = 16;

// Large buffers are filled once from end to end; on huge pages that costs a page fault
// every 2 MiB instead of every 4 KiB. Only a hint: the system may decline.
void adviseHugePages(void* p, std::size_t bytes) {
  constexpr std::size_t kHuge = std::size_t{2} << 20;
  if (bytes < 4 * kHuge) return;
  auto start = (reinterpret_cast<std::uintptr_t>(p) + kHuge - 1) & ~(kHuge - 1);
  auto end = (reinterpret_cast<std::uintptr_t>(p) + bytes) & ~(kHuge - 1);
  if (end > start) ::madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
}
}  // namespace

IndexError::IndexError() : std::out_of_range(kIndexErrorMessage) {}

// ---------------------------------------------------------------- MemoryStream

std::size_t MemoryStream::Read(char* dst, std::size_t n) {
  if (position_ >= bytes_.size()) return 0;
  n = std::min(n, bytes_.size() - position_);
  std::memcpy(dst, bytes_.data() + position_, n);
  position_ += n;
  return n;
}

void MemoryStream::Write(std::string_view bytes) {
  if (position_ > bytes_.size()) bytes_.resize(position_, '\0');
  std::size_t overlap = std::min(bytes.size(), bytes_.size() - position_);
  bytes_.replace(position_, overlap, bytes);
  position_ += bytes.size();
}

// ---------------------------------------------------------------- ByteBuffer

ByteBuffer::~ByteBuffer() { std::free(data_); }

void ByteBuffer::reserve(std::size_t capacity) {
  if (capacity <= capacity_) return;
  void* grown = std::realloc(data_, capacity);
  if (!grown) throw std::bad_alloc();
  data_ = static_cast<char*>(grown);
  capacity_ = capacity;
  adviseHugePages(data_, capacity_);
}

void ByteBuffer::shrinkToFit(std::size_t slack) {
  if (capacity_ <= size_ + slack + capacity_ / 8) return;  // not worth a move
  if (size_ == 0) {
    clear();
    return;
  }
  if (void* shrunk = std::realloc(data_, size_ + slack)) {
    data_ = static_cast<char*>(shrunk);
    capacity_ = size_ + slack;
  }
}

void ByteBuffer::append(const char* bytes, std::size_t n) {
  if (n == 0) return;
  if (size_ + n > capacity_) reserve(std::max(size_ + n, capacity_ + capacity_ / 2 + 64));
  std::memcpy(data_ + size_, bytes, n);
  size_ += n;
}

void ByteBuffer::clear() {
  std::free(data_);
  data_ = nullptr;
  size_ = capacity_ = 0;
}

void ByteBuffer::swap(ByteBuffer& other) noexcept {
  std::swap(data_, other.data_);
  std::swap(size_, other.size_);
  std::swap(capacity_, other.capacity_);
}

// ---------------------------------------------------------------- TLightStrings

TLightStrings::TLightStrings(const TLightStrings& other) { *this = other; }

TLightStrings::TLightStrings(TLightStrings&& other) noexcept { *this = std::move(other); }

TLightStrings& TLightStrings::operator=(const TLightStrings& other) {
  if (this == &other) return *this;
  Clear();
  SetCapacity(other.capacity_);
  if (other.count_ > 0) std::memcpy(ends_, other.ends_, other.count_ * sizeof *ends_);
  arena_.reserve(other.arena_.size());
  arena_.append(other.arena_.data(), other.arena_.size());
  count_ = other.count_;
  return *this;
}

TLightStrings& TLightStrings::operator=(TLightStrings&& other) noexcept {
  if (this == &other) return *this;
  std::free(ends_);
  ends_ = std::exchange(other.ends_, nullptr);
  allocated_ = std::exchange(other.allocated_, 0);
  count_ = std::exchange(other.count_, 0);
  capacity_ = std::exchange(other.capacity_, 0);
  arena_ = std::move(other.arena_);
  return *this;
}

TLightStrings::~TLightStrings() {
  Clear();
  std::free(ends_);
}

void TLightStrings::Error() const { throw IndexError(); }

void TLightStrings::SetCapacity(int n) {
  if (n > kMaxListSize) Error();
  if (n == capacity_) return;
  if (n < count_) Error();
  std::size_t want = static_cast<std::size_t>(n);
  if (want > allocated_) {
    // Add grows the list 32 slots at a time; allocating ahead keeps that from copying
    // the whole array every 32 lines.
    want = std::max(want, allocated_ + allocated_ / 2);
  } else if (n > capacity_) {
    want = allocated_;
  }
  if (want != allocated_) {
    if (want == 0) {
      std::free(ends_);
      ends_ = nullptr;
    } else {
      void* moved = std::realloc(ends_, want * sizeof *ends_);
      if (!moved) throw std::bad_alloc();
      ends_ = static_cast<std::size_t*>(moved);
      if (want > allocated_) adviseHugePages(ends_, want * sizeof *ends_);
    }
    allocated_ = want;
  }
  capacity_ = n;
}

void TLightStrings::SetCount(int n) {
  if (n < 0 || n > kMaxListSize) Error();
  if (n > capacity_) SetCapacity(n);
  if (n < count_) {
    count_ = n;
    arena_.setSize(arenaUsed());
  } else {
    arena_.reserve(arena_.size() + 2 * static_cast<std::size_t>(n - count_));
    while (count_ < n) {
      appendLineEnd();
      ends_[count_++] = arena_.size();
    }
  }
}

void TLightStrings::appendLineEnd() { arena_.append("\r\n", 2); }

void TLightStrings::addEnd(std::size_t end) {
  if (count_ == capacity_) SetCapacity(capacity_ + 32);
  ends_[count_++] = end;
}

int TLightStrings::Add(std::string_view line) {
  if (count_ == capacity_) SetCapacity(capacity_ + 32);
  arena_.append(line.data(), line.size());
  appendLineEnd();
  ends_[count_] = arena_.size();
  return count_++;
}

void TLightStrings::Clear() {
  if (capacity_ == 0) return;
  SetCount(0);
  SetCapacity(0);
  arena_.clear();
}

std::string TLightStrings::Get(int index) const { return std::string(GetView(index)); }


int TLightStrings::IndexOf(std::string_view line) const {
  std::size_t start = 0;
  for (int i = 0; i < count_; ++i) {
    if (lineEnd(i) - start == line.size() &&
        (line.empty() || std::memcmp(arena_.data() + start, line.data(), line.size()) == 0))
      return i;
    start = ends_[i];
  }
  return -1;
}

std::string TLightStrings::JoinLines(std::string_view lineEnd) const {
  if (lineEnd == "\r\n") return GetText();
  const std::size_t lines = static_cast<std::size_t>(count_);
  std::string out(arenaUsed() - 2 * lines + lineEnd.size() * lines, '\0');
  char* w = out.data();
  std::size_t start = 0;
  for (int i = 0; i < count_; ++i) {
    std::size_t len = this->lineEnd(i) - start;
    std::memcpy(w, arena_.data() + start, len);
    w += len;
    std::memcpy(w, lineEnd.data(), lineEnd.size());
    w += lineEnd.size();
    start = ends_[i];
  }
  return out;
}

void TLightStrings::JoinLinesInPieces(std::string_view lineEnd,
                                      const std::function<void(std::string_view)>& piece) const {
  if (lineEnd == "\r\n") {
    // The arena is the joined text as it stands.
    if (arenaUsed() > 0) piece({arena_.data(), arenaUsed()});
    return;
  }
  char buf[kFileBuffer];
  std::size_t used = 0;
  auto put = [&](const char* p, std::size_t n) {
    if (used + n > sizeof buf) {
      if (used > 0) piece({buf, used});
      used = 0;
      if (n > sizeof buf) {
        piece({p, n});
        return;
      }
    }
    std::memcpy(buf + used, p, n);
    used += n;
  };
  std::size_t start = 0;
  for (int i = 0; i < count_; ++i) {
    put(arena_.data() + start, this->lineEnd(i) - start);
    put(lineEnd.data(), lineEnd.size());
    start = ends_[i];
  }
  if (used > 0) piece({buf, used});
}

std::string TLightStrings::GetText() const { return std::string(arena_.data(), arenaUsed()); }

std::string_view TLightStrings::PaddedText(std::size_t zeroPadding) {
  std::size_t used = arenaUsed();
  arena_.reserve(used + zeroPadding);
  if (zeroPadding > 0) std::memset(arena_.data() + used, 0, zeroPadding);
  return {arena_.data(), used};
}

ByteBuffer TLightStrings::TakeText(std::size_t zeroPadding) {
  PaddedText(zeroPadding);
  arena_.setSize(arenaUsed());
  ByteBuffer text = std::move(arena_);
  // The slots' allocation stays, for SetTextBuffer to reuse.
  count_ = 0;
  capacity_ = 0;
  return text;
}

namespace {
ByteBuffer copyOf(std::string_view text) {
  ByteBuffer copy(text.size() + 2);
  if (!text.empty()) std::memcpy(copy.data(), text.data(), text.size());
  copy.setSize(text.size());
  return copy;
}
}  // namespace

void TLightStrings::SetText(std::string_view text) { splitText(copyOf(text), true); }

void TLightStrings::SetLines(std::string_view text) { splitText(copyOf(text), false); }

// The conversions' output is data to its last byte: a NUL in it is kept, and the padding
// their scans read never reaches it.
void TLightStrings::SetTextBuffer(ByteBuffer&& text) { splitText(std::move(text), false); }

// Lines that end in CR LF, a 64-byte block at a time, from r until a block holds another
// line end or a NUL; returns where the lines taken end.
std::size_t TLightStrings::addCrLfLines(const char* s, std::size_t r, std::size_t n) {
  using namespace scan_detail;
  std::uint64_t crBefore = 0;  // the block before ended in CR
  for (std::size_t p = r; p + 64 <= n; p += 64) {
    const std::uint64_t cr = equalMask64(s + p, '\r'), lf = equalMask64(s + p, '\n');
    if (lf != ((cr << 1) | crBefore) || equalMask64(s + p, '\0')) break;
    for (std::uint64_t m = lf; m; m &= m - 1) addEnd(p + std::countr_zero(m) + 1);
    crBefore = cr >> 63;
  }
  return count_ == 0 ? r : std::max(r, ends_[count_ - 1]);
}

void TLightStrings::splitText(ByteBuffer&& text, bool nulEndsText) {
  // The slots' allocation stays for the new lines: a conversion gives back about as many.
  count_ = 0;
  capacity_ = 0;
  arena_.clear();
  const std::size_t n = text.size();
  if (n / kBytesPerLineEstimate > static_cast<std::size_t>(kMaxListSize)) Error();
  SetCapacity(static_cast<int>(n / kBytesPerLineEstimate));
  // Lines that already end in CR LF stay where they are: the text becomes the arena.
  // From the first other line end (lone CR or LF, a NUL that ends the text, the end of
  // the text) on, the lines are copied behind the ones kept, each given its CR LF.
  const char stop = nulEndsText ? '\0' : '\r';
  char* s = text.data();
  std::size_t r = 0;
  std::size_t e;
  auto adopt = [&](std::size_t size) {
    text.setSize(size);
    text.shrinkToFit(kArenaSlack);
    arena_ = std::move(text);
    SetCapacity(count_);
  };
  for (;;) {
    const int before = count_;
    r = addCrLfLines(s, r, n);
    if (count_ > before && (r >= n || (nulEndsText && s[r] == '\0'))) {
      adopt(r);
      return;
    }
    e = findAnyOf3(s, r, n, '\r', '\n', stop);
    if (e + 1 < n && s[e] == '\r' && s[e + 1] == '\n') {
      addEnd(e + 2);
      r = e + 2;
      if (r < n && !(nulEndsText && s[r] == '\0')) continue;
      adopt(r);
      return;
    }
    if (e >= n || (nulEndsText && s[e] == '\0')) {
      // The last line: its CR LF takes the place of the end (or of the NUL and after).
      text.reserve(e + 2);
      s = text.data();
      s[e] = '\r';
      s[e + 1] = '\n';
      addEnd(e + 2);
      adopt(e + 2);
      return;
    }
    break;
  }
  // r is the start of a line whose end, at e, is not CR LF.
  ByteBuffer out;
  out.reserve(r + 2 * (n - r) + 2);
  out.append(s, r);
  for (;;) {
    out.append(s + r, e - r);
    out.append("\r\n", 2);
    addEnd(out.size());
    r = e;
    if (r < n && s[r] == '\r') ++r;
    if (r < n && s[r] == '\n') ++r;
    if (r >= n || (nulEndsText && s[r] == '\0')) break;
    e = findAnyOf3(s, r, n, '\r', '\n', stop);
  }
  text.clear();
  out.shrinkToFit(kArenaSlack);
  arena_ = std::move(out);
  SetCapacity(count_);
}

void TLightStrings::LoadFromStream(MemoryStream& stream) {
  Clear();
  // Only a stream exactly at its end gives no lines; one beyond it gives SetText of nothing.
  if (stream.Size() == stream.Position()) return;
  std::size_t remaining = stream.Size() > stream.Position() ? stream.Size() - stream.Position() : 0;
  ByteBuffer text(remaining + 2);
  text.setSize(stream.Read(text.data(), remaining));
  splitText(std::move(text), true);
}

void TLightStrings::SaveToStream(MemoryStream& stream) const { stream.Write(GetText()); }

std::string TLightStrings::GetCommaText() const {
  std::string out;
  out.reserve(4096);
  std::size_t start = 0;
  for (int i = 0; i < count_; ++i) {
    std::string_view line(arena_.data() + start, lineEnd(i) - start);
    start = ends_[i];
    if (line.find_first_of(" ,") != std::string_view::npos) {
      out += '"';
      out += line;
      out += '"';
    } else {
      out += line;
    }
    out += ',';
  }
  if (!out.empty()) out.pop_back();
  return out;
}

void TLightStrings::SetCommaText(std::string_view text) {
  Clear();
  std::size_t pos = 0;
  const std::size_t n = text.size();
  while (pos < n) {
    bool quoted = text[pos] == '"';
    if (quoted) ++pos;
    std::size_t end = pos;
    while (end < n) {
      char c = text[end];
      if (c == '\r' || c == '\0' || c == '"' || (!quoted && c == ',')) break;
      ++end;
    }
    Add(text.substr(std::min(pos, n), end - std::min(pos, n)));
    pos = end + (quoted ? 2 : 1);
  }
}

void TLightStrings::LoadFromPieces(std::size_t sizeHint,
                                   const std::function<std::size_t(char*, std::size_t)>& read) {
  Clear();
  if (sizeHint / kBytesPerLineEstimate > static_cast<std::size_t>(kMaxListSize)) Error();
  SetCapacity(static_cast<int>(sizeHint / kBytesPerLineEstimate));
  // A file of LF line ends grows by one byte a line.
  arena_.reserve(sizeHint + sizeHint / 16 + 2);

  char buf[kFileBuffer];
  bool lineOpen = false;  // bytes of an unfinished line are in the arena
  bool skipLf = false;    // the last line ended at a CR, so an LF here belongs to it
  for (bool eof = false; !eof;) {
    std::size_t n;
    try {
      n = read(buf, sizeof buf);
    } catch (...) {
      arena_.setSize(arenaUsed());  // the unfinished line is not kept
      throw;
    }
    if (n == 0) break;
    std::size_t p = 0;
    while (p < n) {
      if (skipLf) {
        skipLf = false;
        if (buf[p] == '\n') {
          ++p;
          continue;
        }
      }
      std::size_t q = findAnyOf3(buf, p, n, '\r', '\n', '\x1a');
      if (q == n) {
        arena_.append(buf + p, q - p);
        lineOpen = lineOpen || q > p;
        break;
      }
      if (buf[q] == '\x1a') {
        arena_.append(buf + p, q - p);
        lineOpen = lineOpen || q > p;
        eof = true;
        break;
      }
      if (buf[q] == '\r' && q + 1 < n && buf[q + 1] == '\n') {
        arena_.append(buf + p, q + 2 - p);  // the line with its own CR LF
        p = q + 2;
      } else {
        arena_.append(buf + p, q - p);
        appendLineEnd();
        skipLf = buf[q] == '\r';
        p = q + 1;
      }
      addEnd(arena_.size());
      lineOpen = false;
    }
  }
  if (lineOpen) {
    appendLineEnd();
    addEnd(arena_.size());
  }
  SetCapacity(count_);
}

}  // namespace text
