// The undo buffer against a list of states: edits recorded as the editor records them
// (an insertion, a deletion, a replacement as its two records), then undo and redo in
// any order, each of which must give the text of the state before or after, with the
// states that could have been redone gone at every new edit; and the undo state says
// what the list allows.
#include <vector>

#include "editor/undo_buffer.h"
#include "fuzz_input.h"

using namespace editor;

namespace {

// The text that undo and redo work on, with a selection as the editor has one.
class Text : public UndoTarget {
 public:
  std::string text;
  std::size_t selStart = 0, selLength = 0;
  int bulk = 0;

  void SelectRange(std::size_t position, std::size_t length) override {
    QM_FUZZ_CHECK(position <= text.size() && length <= text.size() - position, "selection beyond the text");
    selStart = position;
    selLength = length;
  }
  void PlaceCaret(std::size_t position) override { SelectRange(position, 0); }
  void InsertText(std::string_view t) override {
    text.replace(selStart, selLength, t);
    selStart += t.size();
    selLength = 0;
  }
  void DeleteSelection() override { InsertText({}); }
  bool BeginBulkEdit(std::size_t) override { return ++bulk, true; }
  void EndBulkEdit() override { --bulk; }
  void Beep() override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  qmfuzz::Input in(data, size);
  UndoBuffer buffer;
  buffer.SetUndoBufferSize(static_cast<std::int32_t>(in.byte()) - 8);
  Text t;
  std::vector<std::string> states{""};
  std::size_t at = 0;  // the state the text is in
  std::string trail;
  for (int step = 0; step < 100 && !in.empty(); ++step) {
    const std::size_t n = t.text.size();
    bool edited = false;
    switch (in.byte() % 7) {
      case 0: {  // typing or pasting
        const std::size_t pos = in.below(n + 1);
        const std::string s(in.bytes(in.below(6)));
        buffer.PushUndoRecord({ukInserted, static_cast<std::int32_t>(pos), static_cast<std::int32_t>(s.size()), s});
        t.text.insert(pos, s);
        edited = true;
        trail += " insert " + std::to_string(pos) + " " + qmfuzz::shown(s);
        break;
      }
      case 1: {  // deleting
        const std::size_t pos = in.below(n + 1), len = std::min(in.below(6), n - pos);
        const std::string gone = t.text.substr(pos, len);
        buffer.PushUndoRecord({ukDeleted, static_cast<std::int32_t>(pos), static_cast<std::int32_t>(len), gone});
        t.text.erase(pos, len);
        edited = true;
        trail += " delete " + std::to_string(pos) + "," + std::to_string(len);
        break;
      }
      case 2: {  // typing over a selection
        const std::size_t pos = in.below(n + 1), len = std::min(in.below(6), n - pos);
        const std::string gone = t.text.substr(pos, len), s(in.bytes(in.below(6)));
        buffer.PushUndoRecord({ukReplaced, static_cast<std::int32_t>(pos), static_cast<std::int32_t>(len), gone});
        buffer.PushUndoRecord({ukInserted, static_cast<std::int32_t>(pos), static_cast<std::int32_t>(s.size()), s});
        t.text.replace(pos, len, s);
        edited = true;
        trail += " replace " + std::to_string(pos) + "," + std::to_string(len) + " " + qmfuzz::shown(s);
        break;
      }
      case 3:
      case 4:
        buffer.Undo(t);
        if (at > 0) --at;
        trail += " undo";
        QM_FUZZ_CHECK(t.text == states[at], trail);
        break;
      case 5:
        buffer.Redo(t);
        if (at + 1 < states.size()) ++at;
        trail += " redo";
        QM_FUZZ_CHECK(t.text == states[at], trail);
        break;
      default:  // the text is replaced: nothing refers to it any more
        buffer.Clear();
        states = {t.text};
        at = 0;
        trail += " clear";
        break;
    }
    if (edited) {
      // The states that could have been redone are gone.
      states.resize(at + 1);
      states.push_back(t.text);
      ++at;
    }
    QM_FUZZ_CHECK(t.bulk == 0, trail);
    const TUndoState want = states.size() == 1       ? TUndoState::None
                            : at == 0                 ? TUndoState::NothingToUndo
                            : at + 1 == states.size() ? TUndoState::NothingToRedo
                                                      : TUndoState::Both;
    QM_FUZZ_CHECK(buffer.UndoState() == want, trail);
  }
  return 0;
}
