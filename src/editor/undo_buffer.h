#pragma once
// The editor's own multi-level undo: a byte stream of framed records. Each record is
//   size S (= 9 + Length), Kind, Position, Length, Length bytes of Text, S again
// with every integer 32-bit little-endian, so the stream can be walked both ways. The
// stream position is the undo cursor: records before it can be undone, records from it
// up to the end of the last valid record can be redone; bytes beyond that end are dead.
//
// Undo and redo are written against UndoTarget, the few operations they need from the
// text, so that the arithmetic lives here without any window.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace editor {

enum TUndoKind : std::uint8_t {
  ukInserted = 0,  // Text was inserted at Position
  ukDeleted = 1,   // Text was deleted at Position
  ukReplaced = 2,  // Text was selected at Position and is replaced by the next record's
};

struct TUndoRecord {
  std::uint8_t Kind = ukInserted;
  std::int32_t Position = 0;
  std::int32_t Length = 0;  // bytes of Text
  std::string Text;
  bool operator==(const TUndoRecord&) const = default;
};

// What the records allow: none at all, nothing to undo, both, nothing to redo.
enum class TUndoState : std::uint8_t { None = 0, NothingToUndo = 1, Both = 2, NothingToRedo = 3 };

// The text as undo and redo see it.
class UndoTarget {
 public:
  // Selects length bytes from position.
  virtual void SelectRange(std::size_t position, std::size_t length) = 0;
  virtual void PlaceCaret(std::size_t position) = 0;
  // Replaces the selection by text; the caret ends after it.
  virtual void InsertText(std::string_view text) = 0;
  virtual void DeleteSelection() = 0;
  // Redraw suspension around a change of `length` bytes; EndBulkEdit only after true.
  virtual bool BeginBulkEdit(std::size_t length) = 0;
  virtual void EndBulkEdit() = 0;
  virtual void Beep() = 0;

 protected:
  ~UndoTarget() = default;
};

// Whether a change of `length` bytes suspends redrawing: only while colouring is on,
// and then for every change when each insertion is coloured, else above 200 bytes.
bool WantsBulkEdit(bool coloring, bool onceUpdate, std::size_t length);

class UndoBuffer {
 public:
  static constexpr std::int32_t kMaxKilobytes = 1024;
  static constexpr std::size_t kFrameBytes = 4 + 9 + 4;  // a record without its text

  // Appends r at the cursor; the records that could have been redone are gone.
  void PushUndoRecord(const TUndoRecord& r);
  void Undo(UndoTarget& target);
  void Redo(UndoTarget& target);
  TUndoState UndoState() const;
  // Preallocates min(kilobytes, 1024) KB. Never drops a record: the buffer keeps
  // growing past the preallocated size as records need it.
  void SetUndoBufferSize(std::int32_t kilobytes);
  // Forgets every record (the text they refer to is gone).
  void Clear();

  std::size_t cursor() const { return cursor_; }
  std::size_t undoEnd() const { return FUndoEnd; }
  std::int32_t bufferSize() const { return FUndoBufferSize; }  // kilobytes
  std::size_t capacity() const { return stream_.capacity(); }
  // The valid records, as stored.
  std::string_view bytes() const { return std::string_view(stream_).substr(0, FUndoEnd); }

  // The record that ends at / starts at a record boundary.
  TUndoRecord recordEndingAt(std::size_t end) const;
  TUndoRecord recordAt(std::size_t start) const;

 private:
  std::size_t startOfRecordEndingAt(std::size_t end) const;
  std::size_t endOfRecordAt(std::size_t start) const;
  std::uint8_t kindAt(std::size_t start) const { return static_cast<std::uint8_t>(stream_[start + 4]); }

  std::string stream_;  // written up to its size; valid up to FUndoEnd
  std::size_t cursor_ = 0;
  std::int32_t FUndoBufferSize = 0;
  // Offsets are kept wide so that a long session cannot wrap them.
  std::size_t FUndoEnd = 0;
};

}  // namespace editor
