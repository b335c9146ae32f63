/*
 * Keeps the undo history in one byte string and replays it on an UndoTarget. Pushing cuts the
 * string at the cursor and appends a record; Undo moves the cursor back and applies the inverse,
 * Redo moves it forward and applies the change again. Neither erases records, so the same ones
 * serve both directions until the next push. A replacement is a ukReplaced record followed by a
 * ukInserted one, and the cursor crosses such a pair in one step.
 */
#include "editor/undo_buffer.h"

#include <algorithm>

namespace editor {
namespace {

void append32(std::string& s, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// The cast to unsigned char matters: a byte of 0x80 or more in a signed char would extend its sign
// over the higher bytes.
std::uint32_t read32(const std::string& s, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= std::uint32_t(static_cast<unsigned char>(s[at + i])) << (8 * i);
  return v;
}

// Runs the change between a successful BeginBulkEdit and its EndBulkEdit.
template <class F>
void bulk(UndoTarget& target, std::int32_t length, F change) {
  bool suspended = target.BeginBulkEdit(static_cast<std::size_t>(std::max(length, 0)));
  change();
  if (suspended) target.EndBulkEdit();
}

// A negative value becomes 0 instead of wrapping to a huge offset.
std::size_t pos(std::int32_t v) { return static_cast<std::size_t>(std::max(v, 0)); }

}  // namespace

bool WantsBulkEdit(bool coloring, bool onceUpdate, std::size_t length) {
  return coloring && (onceUpdate || length > 200);
}

void UndoBuffer::PushUndoRecord(const TUndoRecord& r) {
  // A Length that disagrees with Text would frame bytes that are not there.
  std::int32_t length = std::clamp<std::int32_t>(r.Length, 0, static_cast<std::int32_t>(r.Text.size()));
  // The 9 counts Kind, Position and Length. A text of 3 bytes gives size 12, and 20 bytes in the
  // stream with both size fields.
  std::uint32_t size = 9 + static_cast<std::uint32_t>(length);
  stream_.resize(cursor_);  // what lay beyond is dead from here on
  append32(stream_, size);
  stream_.push_back(static_cast<char>(r.Kind));
  append32(stream_, static_cast<std::uint32_t>(r.Position));
  append32(stream_, static_cast<std::uint32_t>(length));
  stream_.append(r.Text, 0, static_cast<std::size_t>(length));
  append32(stream_, size);
  cursor_ = stream_.size();
  FUndoEnd = cursor_;
}

// The trailing size leads back to the start: for a record ending at 20 with size 12, 20 - 12 - 8 =
// 0. A full record must end at this offset, so callers first check that it is above 0.
std::size_t UndoBuffer::startOfRecordEndingAt(std::size_t end) const {
  return end - read32(stream_, end - 4) - 8;
}

std::size_t UndoBuffer::endOfRecordAt(std::size_t start) const {
  return start + read32(stream_, start) + 8;
}

// Offsets from the start: size 0, Kind 4, Position 5, Length 9, Text 13.
TUndoRecord UndoBuffer::recordAt(std::size_t start) const {
  TUndoRecord r;
  r.Kind = kindAt(start);
  r.Position = static_cast<std::int32_t>(read32(stream_, start + 5));
  r.Length = static_cast<std::int32_t>(read32(stream_, start + 9));
  r.Text = stream_.substr(start + 13, static_cast<std::size_t>(r.Length));
  return r;
}

TUndoRecord UndoBuffer::recordEndingAt(std::size_t end) const {
  return recordAt(startOfRecordEndingAt(end));
}

void UndoBuffer::Undo(UndoTarget& target) {
  if (cursor_ == 0) {
    target.Beep();
    return;
  }
  cursor_ = startOfRecordEndingAt(cursor_);
  const TUndoRecord r = recordAt(cursor_);
  bulk(target, r.Length, [&] {
    switch (r.Kind) {
      case ukInserted:
        target.SelectRange(pos(r.Position), pos(r.Length));
        // A ukReplaced record just before means this insertion overwrote a selection, so the old
        // text goes back in its place. With "ab" replaced by "xyz" at 5, bytes 5 to 8 are selected
        // and "ab" is put in.
        if (cursor_ > 0 && kindAt(startOfRecordEndingAt(cursor_)) == ukReplaced) {
          cursor_ = startOfRecordEndingAt(cursor_);
          target.InsertText(recordAt(cursor_).Text);
        } else {
          target.DeleteSelection();
        }
        break;
      case ukDeleted:
        target.PlaceCaret(pos(r.Position));
        target.InsertText(r.Text);
        target.PlaceCaret(pos(r.Position));
        break;
      default:  // a replacement whose insertion was never recorded: the text stays
        break;
    }
  });
}

void UndoBuffer::Redo(UndoTarget& target) {
  if (cursor_ == FUndoEnd) {
    target.Beep();
    return;
  }
  const TUndoRecord r = recordAt(cursor_);
  // Moved on before the change runs, so the replacement case below finds the paired insertion at
  // the cursor.
  cursor_ = endOfRecordAt(cursor_);
  bulk(target, r.Length, [&] {
    switch (r.Kind) {
      case ukInserted:
        target.PlaceCaret(pos(r.Position));
        target.InsertText(r.Text);
        target.PlaceCaret(pos(r.Position));
        break;
      case ukDeleted:
        target.SelectRange(pos(r.Position), pos(r.Length));
        target.DeleteSelection();
        break;
      default:
        target.SelectRange(pos(r.Position), pos(r.Length));
        if (cursor_ == FUndoEnd) {
          target.DeleteSelection();
        } else if (kindAt(cursor_) == ukInserted) {
          std::string text = recordAt(cursor_).Text;
          cursor_ = endOfRecordAt(cursor_);
          target.InsertText(text);
        }
        break;
    }
  });
}

TUndoState UndoBuffer::UndoState() const {
  // Tested first: with no records the cursor is 0 too and would pass for NothingToUndo.
  if (FUndoEnd == 0) return TUndoState::None;
  if (cursor_ == 0) return TUndoState::NothingToUndo;
  if (cursor_ == FUndoEnd) return TUndoState::NothingToRedo;
  return TUndoState::Both;
}

void UndoBuffer::SetUndoBufferSize(std::int32_t kilobytes) {
  if (kilobytes == FUndoBufferSize) return;
  // A request for 5000 is stored as 1024, a negative one as 0.
  FUndoBufferSize = std::clamp(kilobytes, 0, kMaxKilobytes);
  // Only ever grows the room: the records already written stay.
  stream_.reserve(static_cast<std::size_t>(FUndoBufferSize) * 1024);
}

// Both offsets must fall with the stream, or the next Undo or Redo would read past its end.
void UndoBuffer::Clear() {
  stream_.clear();
  cursor_ = 0;
  FUndoEnd = 0;
}

}  // namespace editor
