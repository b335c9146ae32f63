#pragma once
// TLightStrings: the list of byte-string lines through which every file passes on its
// way in and out of the editor. Lines are raw bytes in whatever encoding the file or
// the current conversion step holds; the list never interprets characters.
//
// The lines live one after another in a single byte arena, each followed by CR LF, and
// each slot keeps only the end offset of its line. So the arena is the joined text
// itself: joining, writing and converting read it in place, and a 1 MiB document costs
// little more than 1 MiB however many lines it has. Lines are never changed in place,
// which is what makes that work.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace text {

// The index error of the list; what() is Shift_JIS, like every message of the program.
class IndexError : public std::out_of_range {
 public:
  IndexError();
};

// A seekable in-memory byte stream. Reads and writes happen at Position(); a write past
// the end extends the stream.
class MemoryStream {
 public:
  MemoryStream() = default;
  explicit MemoryStream(std::string bytes) : bytes_(std::move(bytes)) {}

  std::size_t Size() const { return bytes_.size(); }
  std::size_t Position() const { return position_; }
  void Seek(std::size_t position) { position_ = position; }
  // Copies up to n bytes from Position() into dst; returns how many were copied.
  std::size_t Read(char* dst, std::size_t n);
  void Write(std::string_view bytes);
  const std::string& Bytes() const { return bytes_; }

 private:
  std::string bytes_;
  std::size_t position_ = 0;
};

// A malloc'd byte buffer. Pages that are reserved but never written cost no memory,
// which lets the conversions reserve their worst-case output size up front.
class ByteBuffer {
 public:
  ByteBuffer() = default;
  explicit ByteBuffer(std::size_t capacity) { reserve(capacity); }
  ByteBuffer(const ByteBuffer&) = delete;
  ByteBuffer& operator=(const ByteBuffer&) = delete;
  ByteBuffer(ByteBuffer&& other) noexcept { swap(other); }
  ByteBuffer& operator=(ByteBuffer&& other) noexcept {
    ByteBuffer gone(std::move(other));
    swap(gone);
    return *this;
  }
  ~ByteBuffer();

  char* data() { return data_; }
  const char* data() const { return data_; }
  std::size_t size() const { return size_; }
  std::size_t capacity() const { return capacity_; }
  // The size may not exceed the capacity; bytes beyond the old size are not initialised.
  void setSize(std::size_t n) { size_ = n; }
  void reserve(std::size_t capacity);  // never shrinks
  // Gives back what lies more than `slack` bytes beyond the size.
  void shrinkToFit(std::size_t slack = 0);
  void append(const char* bytes, std::size_t n);
  void clear();
  void swap(ByteBuffer& other) noexcept;
  std::string_view view() const { return {data_, size_}; }

 private:
  char* data_ = nullptr;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};

class TLightStrings {
 public:
  // The largest count or capacity the list accepts.
  static constexpr int kMaxListSize = 134217727;

  TLightStrings() = default;
  TLightStrings(const TLightStrings& other);
  TLightStrings(TLightStrings&& other) noexcept;
  TLightStrings& operator=(const TLightStrings& other);
  TLightStrings& operator=(TLightStrings&& other) noexcept;
  virtual ~TLightStrings();

  virtual std::string GetText() const;
  virtual void SetText(std::string_view text);
  virtual void SetCount(int n);
  virtual void SetCapacity(int n);
  virtual void SetCommaText(std::string_view text);
  virtual std::string GetCommaText() const;
  [[noreturn]] virtual void Error() const;
  virtual void SaveToStream(MemoryStream& stream) const;
  virtual void LoadFromStream(MemoryStream& stream);
  virtual int IndexOf(std::string_view line) const;

  int Add(std::string_view line);
  void Clear();
  std::string Get(int index) const;
  // Get without the copy; valid until the list changes.
  std::string_view GetView(int index) const {
    if (index < 0 || index >= count_) Error();
    std::size_t start = lineStart(index);
    return {arena_.data() + start, lineEnd(index) - start};
  }
  int FCount() const { return count_; }
  int FCapacity() const { return capacity_; }

  // Every line followed by lineEnd (GetText is JoinLines("\r\n")).
  std::string JoinLines(std::string_view lineEnd) const;
  // JoinLines handed to `piece` a part at a time, so that a large list is written out
  // without a second copy of its text.
  void JoinLinesInPieces(std::string_view lineEnd,
                         const std::function<void(std::string_view)>& piece) const;
  // The lines of a file's bytes, which `read` copies into the buffer it is given, up to
  // its size, a piece at a time and 0 at the end. A file's lines end at CR LF, CR or LF,
  // a NUL is kept, and Ctrl-Z ends the text: nothing after it is read. sizeHint, the
  // file's size where it is known, presizes the list. Should `read` throw, the lines
  // ended before stay. Files are opened by platform::LoadFromFile.
  void LoadFromPieces(std::size_t sizeHint,
                      const std::function<std::size_t(char*, std::size_t)>& read);

  // SetText for a text that holds data to the last byte, such as an editor's text on its
  // way to a file: lines end at CR LF, CR or LF as in SetText, but a NUL is a byte of its
  // line, not the end of the text.
  void SetLines(std::string_view text);

  // The fast path of the whole-list conversions. PaddedText is GetText without a copy,
  // followed in memory by `zeroPadding` zero bytes; it stays valid until the list
  // changes. SetTextBuffer is SetLines of a buffer whose bytes become the lines' storage.
  std::string_view PaddedText(std::size_t zeroPadding);
  // Hands over the storage of PaddedText and leaves the list empty.
  ByteBuffer TakeText(std::size_t zeroPadding);
  void SetTextBuffer(ByteBuffer&& text);

 private:
  std::size_t lineStart(int index) const { return index == 0 ? 0 : ends_[index - 1]; }
  // Offsets of the line's bytes, without its CR LF.
  std::size_t lineEnd(int index) const { return ends_[index] - 2; }
  std::size_t arenaUsed() const { return count_ == 0 ? 0 : ends_[count_ - 1]; }
  void addEnd(std::size_t end);
  // Adds the lines from r on that end in CR LF, 64 bytes at a time while a block holds
  // no other line end and no NUL; returns where the lines not added begin.
  std::size_t addCrLfLines(const char* s, std::size_t r, std::size_t n);
  void appendLineEnd();
  // Splits the text into lines; with nulEndsText, a NUL ends the text as in SetText.
  void splitText(ByteBuffer&& text, bool nulEndsText);

  // Slot i holds the end offset of line i in the arena, after its CR LF. FCapacity is the number of
  // slots the list owns by its own rules; the allocation behind it may be larger, so
  // that growing 32 slots at a time never means copying the array each time.
  std::size_t* ends_ = nullptr;
  std::size_t allocated_ = 0;
  int count_ = 0;
  int capacity_ = 0;
  ByteBuffer arena_;
};

}  // namespace text
