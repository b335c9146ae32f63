/*
 * Pushes undo records into the buffer and checks its bytes, then lets Undo and Redo drive a plain
 * string in place of the editor. Pushing a record does not touch the text, so a test gives the
 * string the content that the recorded edits would have left and then steps back and forth. Undo
 * moves a cursor back over the records, Redo moves it forward, and a push drops what lies after
 * it. A step that has nowhere to go beeps and leaves the text alone.
 */
#include "editor/undo_buffer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using editor::TUndoRecord;
using editor::TUndoState;
using editor::UndoBuffer;
using editor::ukDeleted;
using editor::ukInserted;
using editor::ukReplaced;

namespace {

// A plain string with a selection, as undo and redo drive the editor.
struct FakeText : editor::UndoTarget {
  std::string text;
  std::size_t start = 0, length = 0;
  bool suspendable = false;  // what BeginBulkEdit answers
  std::vector<std::string> log;
  int beeps = 0;

  void SelectRange(std::size_t p, std::size_t n) override { start = p, length = n; }
  void PlaceCaret(std::size_t p) override { start = p, length = 0; }
  // Replaces the selection, so with length 0 it is a plain insertion. The caret ends behind the
  // new text.
  void InsertText(std::string_view t) override {
    text.replace(start, length, t);
    start += t.size();
    length = 0;
  }
  void DeleteSelection() override { InsertText({}); }
  bool BeginBulkEdit(std::size_t n) override {
    log.push_back("begin " + std::to_string(n));
    return suspendable;
  }
  void EndBulkEdit() override { log.push_back("end"); }
  void Beep() override { ++beeps; }
};

// Length is the text's true size. Braced initialisers run from left to right, so size() is read
// before the move takes the string.
TUndoRecord rec(std::uint8_t kind, std::int32_t pos, std::string text) {
  return {kind, pos, static_cast<std::int32_t>(text.size()), std::move(text)};
}

}  // namespace

TEST(UndoBuffer, RecordLayoutByteForByte) {
  UndoBuffer b;
  b.PushUndoRecord(rec(ukDeleted, 0x01020304, "ab"));
  b.PushUndoRecord(rec(ukInserted, 7, ""));
  // The count of 36 is needed because the zeros would end a C string early: 19 bytes for the first
  // record (17 of frame and 2 of text) and 17 for the empty one. Separate literals keep the hex
  // escapes from swallowing the a and b, which are hex digits too.
  const std::string expect(
      "\x0B\x00\x00\x00"  // size 9 + 2
      "\x01"              // kind
      "\x04\x03\x02\x01"  // position, little-endian
      "\x02\x00\x00\x00"  // length
      "ab"
      "\x0B\x00\x00\x00"  // size again
      "\x09\x00\x00\x00" "\x00" "\x07\x00\x00\x00" "\x00\x00\x00\x00" "\x09\x00\x00\x00",
      36);
  EXPECT_EQ(b.bytes(), expect);
  EXPECT_EQ(b.cursor(), 36u);
  EXPECT_EQ(b.undoEnd(), 36u);
  // The size behind each text makes the way back possible: the 9 stored before offset 36, plus the
  // two 4-byte sizes, puts that record's start at 19, where the first record ends.
  EXPECT_EQ(b.recordEndingAt(36), rec(ukInserted, 7, ""));
  EXPECT_EQ(b.recordEndingAt(19), rec(ukDeleted, 0x01020304, "ab"));
  EXPECT_EQ(b.recordAt(19), rec(ukInserted, 7, ""));
}

// The frame holds the first Length bytes of Text, and never bytes that are not there.
TEST(UndoBuffer, LengthThatDisagreesWithTheText) {
  // The text given is "xyz" each time: a length of 50 is cut to the 3 bytes there are, 2 keeps
  // "xy", and a negative length counts as 0.
  struct Case {
    std::int32_t length;
    std::string stored;
  } cases[] = {{50, "xyz"}, {2, "xy"}, {0, ""}, {-4, ""}};
  for (const Case& c : cases) {
    UndoBuffer b;
    b.PushUndoRecord({ukInserted, 3, c.length, "xyz"});
    EXPECT_EQ(b.bytes().size(), UndoBuffer::kFrameBytes + c.stored.size()) << c.length;
    EXPECT_EQ(b.recordEndingAt(b.undoEnd()), rec(ukInserted, 3, c.stored)) << c.length;
  }
}

TEST(UndoBuffer, UndoAndRedoWalkTheRecords) {
  // Typing "ab", deleting the "a", then replacing "b" by "XYZ".
  FakeText t;
  UndoBuffer b;
  t.text = "XYZ";
  b.PushUndoRecord(rec(ukInserted, 0, "a"));
  b.PushUndoRecord(rec(ukInserted, 1, "b"));
  b.PushUndoRecord(rec(ukDeleted, 0, "a"));
  b.PushUndoRecord(rec(ukReplaced, 0, "b"));
  b.PushUndoRecord(rec(ukInserted, 0, "XYZ"));

  // Five records give four steps, because the replacement and the insertion after it are undone
  // together: XYZ goes and b comes back in one Undo.
  const std::vector<std::string> back = {"b", "ab", "a", ""};
  for (const std::string& want : back) {
    b.Undo(t);
    EXPECT_EQ(t.text, want);
  }
  EXPECT_EQ(b.UndoState(), TUndoState::NothingToUndo);
  b.Undo(t);
  EXPECT_EQ(t.beeps, 1);

  const std::vector<std::string> forward = {"a", "ab", "b", "XYZ"};
  for (const std::string& want : forward) {
    b.Redo(t);
    EXPECT_EQ(t.text, want);
  }
  EXPECT_EQ(t.start, 3u);  // after the replacing text
  EXPECT_EQ(b.UndoState(), TUndoState::NothingToRedo);
  b.Redo(t);
  EXPECT_EQ(t.beeps, 2);
  EXPECT_EQ(t.text, "XYZ");
}

TEST(UndoBuffer, CaretAfterUndoAndRedo) {
  FakeText t;
  UndoBuffer b;
  t.text = "xay";
  b.PushUndoRecord(rec(ukInserted, 1, "a"));
  b.Undo(t);
  EXPECT_EQ(t.text, "xy");
  EXPECT_EQ(t.start, 1u);
  b.Redo(t);
  EXPECT_EQ(t.text, "xay");
  EXPECT_EQ(t.start, 1u);  // before the inserted text
  EXPECT_EQ(t.length, 0u);

  b.PushUndoRecord(rec(ukDeleted, 1, "a"));
  t.text = "xy";
  b.Undo(t);
  EXPECT_EQ(t.text, "xay");
  EXPECT_EQ(t.start, 1u);
}

TEST(UndoBuffer, LoneReplacement) {
  // A replacement whose insertion is missing: undo leaves the text, redo deletes the
  // selection when it is the last record and otherwise leaves it for the next redo.
  FakeText t;
  UndoBuffer b;
  t.text = "abc";
  b.PushUndoRecord(rec(ukReplaced, 1, "b"));
  b.Undo(t);
  EXPECT_EQ(t.text, "abc");
  EXPECT_EQ(b.UndoState(), TUndoState::NothingToUndo);
  b.Redo(t);
  EXPECT_EQ(t.text, "ac");

  b.Clear();
  t.text = "abc";
  b.PushUndoRecord(rec(ukReplaced, 1, "b"));
  b.PushUndoRecord(rec(ukDeleted, 1, "b"));
  b.Undo(t);  // puts a b back
  b.Undo(t);  // the replacement alone: no change
  EXPECT_EQ(t.text, "abbc");
  b.Redo(t);
  EXPECT_EQ(t.start, 1u);
  EXPECT_EQ(t.length, 1u);  // selected, not yet deleted
  EXPECT_EQ(t.text, "abbc");
  // The deletion record now takes the one character at 1, so abbc loses the b that its undo had
  // put back.
  b.Redo(t);
  EXPECT_EQ(t.text, "abc");
}

TEST(UndoBuffer, UndoStates) {
  UndoBuffer b;
  EXPECT_EQ(b.UndoState(), TUndoState::None);
  FakeText t;
  t.text = "ab";
  b.PushUndoRecord(rec(ukInserted, 0, "a"));
  b.PushUndoRecord(rec(ukInserted, 1, "b"));
  EXPECT_EQ(b.UndoState(), TUndoState::NothingToRedo);
  b.Undo(t);
  EXPECT_EQ(b.UndoState(), TUndoState::Both);
  b.Undo(t);
  EXPECT_EQ(b.UndoState(), TUndoState::NothingToUndo);
  EXPECT_EQ(t.beeps, 0);
  b.Clear();
  EXPECT_EQ(b.UndoState(), TUndoState::None);
  b.Undo(t);
  b.Redo(t);
  EXPECT_EQ(t.beeps, 2);
}

TEST(UndoBuffer, PushingAfterTwoUndosDropsTheRedoableRecords) {
  FakeText t;
  UndoBuffer b;
  t.text = "abc";
  for (int i = 0; i < 3; ++i) b.PushUndoRecord(rec(ukInserted, i, std::string(1, char('a' + i))));
  b.Undo(t);
  b.Undo(t);
  ASSERT_EQ(t.text, "a");
  // The cursor stands after the first record here, so the push overwrites those of b and c: two
  // frames of 17 + 1 bytes remain, 36 in all.
  b.PushUndoRecord(rec(ukInserted, 1, "x"));
  t.text = "ax";
  EXPECT_EQ(b.UndoState(), TUndoState::NothingToRedo);
  EXPECT_EQ(b.undoEnd(), 2 * (UndoBuffer::kFrameBytes + 1));
  b.Redo(t);
  EXPECT_EQ(t.beeps, 1);
  b.Undo(t);
  b.Undo(t);
  EXPECT_EQ(t.text, "");
}

TEST(UndoBuffer, BulkEditRule) {
  // Without coloring the answer is no, whatever the length in these cases. With it, a text must be
  // longer than 200 bytes, unless onceUpdate is set, which lets even length 0 through.
  struct Case {
    bool coloring, onceUpdate;
    std::size_t length;
    bool want;
  } cases[] = {
      {true, false, 200, false}, {true, false, 201, true}, {true, true, 1, true},
      {true, true, 0, true},     {false, true, 5000, false}, {false, false, 201, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(editor::WantsBulkEdit(c.coloring, c.onceUpdate, c.length), c.want)
        << c.coloring << c.onceUpdate << " " << c.length;
}

TEST(UndoBuffer, BulkEditAroundEachStepEndsOnlyWhenBegun) {
  FakeText t;
  UndoBuffer b;
  t.text = std::string(201, 'x');
  b.PushUndoRecord(rec(ukReplaced, 0, "old"));
  b.PushUndoRecord(rec(ukInserted, 0, t.text));
  b.Undo(t);
  EXPECT_EQ(t.text, "old");
  // The undo before this was refused its bulk edit and so logs no end; from here BeginBulkEdit
  // agrees, and the redo must close what it began.
  t.suspendable = true;
  b.Redo(t);
  EXPECT_EQ(t.text, std::string(201, 'x'));
  // Undo asks with the undone insertion's length, redo with the replaced text's.
  EXPECT_EQ(t.log, (std::vector<std::string>{"begin 201", "begin 3", "end"}));
}

TEST(UndoBuffer, SetUndoBufferSize) {
  UndoBuffer b;
  // 2000 is held down to 1024. The size counts units of 1024 bytes, hence the capacity of at least
  // 1024 * 1024.
  b.SetUndoBufferSize(2000);
  EXPECT_EQ(b.bufferSize(), 1024);
  EXPECT_GE(b.capacity(), 1024u * 1024u);

  UndoBuffer small;
  small.SetUndoBufferSize(1);
  EXPECT_EQ(small.bufferSize(), 1);
  EXPECT_GE(small.capacity(), 1024u);
  // Records go on beyond the preallocated room, and a smaller size later keeps them all.
  for (int i = 0; i < 300; ++i) small.PushUndoRecord(rec(ukInserted, i, std::string(10, 'a')));
  small.SetUndoBufferSize(0);
  EXPECT_EQ(small.bufferSize(), 0);
  // 300 records of 17 + 10 bytes are 8100 bytes, well past the 1024 that size 1 asks for.
  EXPECT_EQ(small.undoEnd(), 300 * (UndoBuffer::kFrameBytes + 10));
  FakeText t;
  t.text = std::string(3000, 'a');
  for (int i = 0; i < 300; ++i) small.Undo(t);
  EXPECT_EQ(t.text, "");
  EXPECT_EQ(small.UndoState(), TUndoState::NothingToUndo);
  EXPECT_EQ(t.beeps, 0);

  UndoBuffer negative;
  negative.SetUndoBufferSize(-5);
  EXPECT_EQ(negative.bufferSize(), 0);
}
