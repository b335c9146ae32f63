/*
 * Checks the fields of the tag and attribute dialogs, turns them into records, and edits the
 * attribute definitions of one tag in place. The build functions fill a local record and assign it
 * to the caller's only after the last check, so a refusal leaves the caller's record as it was.
 * The attribute list works directly on the referenced tag's Cols and ColCount. There beginAdd or
 * beginFix records the mode and slot that accept later uses, and startDrag records the row that
 * dragOver and dragDrop start from.
 */
#include "tags/tag_definition.h"

#include "platform/sjis_codec.h"
#include "platform/virtual_keys.h"
#include "support/row_drag.h"
#include "tags/bar_encoding.h"
#include "tags/slots.h"

namespace tags {

using platform::sj;

namespace {

std::string warning(const char* text) { return sj("\r\n") + sj(text); }

std::string emptyFieldWarning(const char* field) {
  return sj("\r\n") + sj(field) + sj("が空白では登録できません");
}

}  // namespace

TagField RefusedTagField(TagRefusal refusal) {
  switch (refusal) {
    case TagRefusal::EmptyDefine:
    // The definition is what is wrong, so the user is put back in it.
    case TagRefusal::BadDefine: return TagField::Define;
    case TagRefusal::EmptyFormat:
    case TagRefusal::BarInFormat: return TagField::Format;
    // EmptyName ends here, and so does None.
    default: return TagField::Name;
  }
}

std::string TagRefusalMessage(TagRefusal refusal) {
  switch (refusal) {
    case TagRefusal::None: return {};
    case TagRefusal::EmptyName: return emptyFieldWarning("名前");
    case TagRefusal::EmptyDefine: return emptyFieldWarning("タグ定義");
    case TagRefusal::EmptyFormat: return emptyFieldWarning("挿入するテキスト");
    case TagRefusal::BarInFormat: return warning("挿入するテキストの中に | を使うことはできません");
    case TagRefusal::BadDefine: return warning("書式が間違っています");
  }
  return {};
}

bool DefineIsWellFormed(std::string_view define) {
  if (define.empty() || define[0] != '<') return false;
  // Neither bracket can be the second byte of a double-byte character.
  std::size_t close = define.find_first_of("<>", 1);
  // close > 1 demands a character between the brackets: "<>" has close 1 and fails, "<b>" has
  // close 2 and passes. In "<a<b>" the second "<" is found first, which fails too.
  return close != std::string_view::npos && define[close] == '>' && close > 1;
}

std::string ElemNameOf(std::string_view define) {
  if (define.empty() || define[0] != '<') return {};
  std::size_t close = define.find('>', 1);
  // The name starts at 1, so its length is close - 1: "<font>" has close 5 and gives the 4
  // characters "font". Without a ">" the rest of the text is taken.
  return std::string(define.substr(1, close == std::string_view::npos ? close : close - 1));
}

bool HoldsBar(std::string_view text) {
  // Steps by whole characters, because a double-byte character's second byte can have the value of
  // "|".
  for (std::size_t i = 0; i < text.size(); i += platform::sjisCharLength(text, i))
    if (text[i] == '|') return true;
  return false;
}

// "a\nb" and "a\r\nb\r\n" both become the lines a and b, each ended by CR LF, before the bars are
// put in. Blank lines in between are kept, and empty text gives no line at all.
std::string BarEncodedLines(std::string_view text) {
  // The lines as an edit control gives them: a break at the very end opens no line.
  std::string lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    lines.append(text.substr(start, end - start)).append("\r\n");
    start = end;
    // CR is skipped before LF so that the pair counts as one break; two LFs in a row still give a
    // blank line.
    if (start < text.size() && text[start] == '\r') ++start;
    if (start < text.size() && text[start] == '\n') ++start;
  }
  return LineBreaksToBars(lines);
}

TagRefusal BuildTag(const TagFields& f, const TTag& editTag, const std::string& newImageName,
                    TTag& tag) {
  const bool isTag = f.kind == tkTag;
  if (f.name.empty()) return TagRefusal::EmptyName;
  if (isTag && f.define.empty()) return TagRefusal::EmptyDefine;
  if (!isTag && f.format.empty()) return TagRefusal::EmptyFormat;
  // The bar check applies to both kinds, since a bar in the stored format stands for a line break.
  if (HoldsBar(f.format)) return TagRefusal::BarInFormat;
  if (isTag && !DefineIsWellFormed(f.define)) return TagRefusal::BadDefine;

  // Built apart from `tag`, so that editTag can still be read below even if both refer to the same
  // record.
  TTag built;
  built.Name = f.name;
  built.Kind = f.kind;
  if (isTag) {
    built.Define = f.define;
    built.ElemName = ElemNameOf(f.define);
  }
  built.Format = BarEncodedLines(f.format);
  built.Show = f.show;
  built.Hint = f.hint;
  built.HelpNo = f.helpNo;
  built.Image = newImageName.empty() ? editTag.Image : newImageName;
  built.ColCount = editTag.ColCount;
  built.Cols = editTag.Cols;
  tag = std::move(built);
  return TagRefusal::None;
}

std::uint8_t KindFromCaption(std::string_view caption) {
  // The position in this table is the kind code, so the order must match okText to okNoValue: "色"
  // at index 3 gives okColor.
  static const char* const kCaptions[] = {"テキスト", "リスト", "URL(ﾌｧｲﾙ)", "色", "値を取らない"};
  for (std::uint8_t kind = 0; kind < std::size(kCaptions); ++kind)
    if (caption == sj(kCaptions[kind])) return kind;
  return okText;
}

std::string AttrRefusalMessage(AttrRefusal refusal) {
  switch (refusal) {
    case AttrRefusal::None: return {};
    case AttrRefusal::EmptyName: return warning("属性が空白では登録できません");
    case AttrRefusal::BarInList: return warning("リストの中に | を使うことはできません");
  }
  return {};
}

AttrRefusal BuildTagOpt(const AttrFields& f, TTagOpt& opt) {
  if (f.name.empty()) return AttrRefusal::EmptyName;
  TTagOpt built;
  built.Name = f.name;
  built.Kind = f.kind;
  built.Quote = f.kind == okNoValue ? oqBare : f.quote;
  built.Hint = f.hint;
  // List text left over from another kind is neither checked nor stored, so a bar in it refuses
  // nothing.
  if (f.kind == okList) {
    if (HoldsBar(f.list)) return AttrRefusal::BarInList;
    built.List = BarEncodedLines(f.list);
  }
  opt = std::move(built);
  return AttrRefusal::None;
}

std::string TooManyAttributesMessage() { return warning("これ以上タグの要素を増やせません"); }

// ---- The attribute list

std::vector<std::string> AttributeList::names() const {
  std::vector<std::string> names;
  for (int i = 0; i < tag_.ColCount; ++i) names.push_back(tag_.Cols[i].Name);
  return names;
}

// Each change of selection goes through here, which must therefore run after ColCount has changed.
void AttributeList::select(int row) { selected_ = row >= 0 && row < count() ? row : -1; }

bool AttributeList::beginAdd() {
  if (count() >= kMaxCols) return false;
  mode_ = Mode::Add;
  index_ = count();
  return true;
}

const TTagOpt* AttributeList::beginFix() {
  if (selected_ < 0) return nullptr;
  mode_ = Mode::Fix;
  // The returned pointer refers to the slot itself, so its contents change when definitions are
  // accepted, deleted or moved.
  index_ = selected_;
  return &tag_.Cols[index_];
}

void AttributeList::accept(TTagOpt opt) {
  // A fix whose slot no longer lies within the count is appended instead. When every slot is
  // taken, AppendSlot refuses and the selection stays.
  if (mode_ == Mode::Fix && index_ < count()) {
    tag_.Cols[index_] = std::move(opt);
  } else if (AppendSlot(tag_.Cols, tag_.ColCount, std::move(opt))) {
    select(count() - 1);
  }
  fixEnabled_ = true;
}

void AttributeList::deleteSelected() {
  int row = selected_;
  if (row < 0) return;
  RemoveSlot(tag_.Cols, tag_.ColCount, row);
  // Deleting row 2 selects row 1. Deleting row 0 selects the definition that moved up into it, or
  // none when the list is now empty.
  select(row > 0 ? row - 1 : 0);
}

AttributeList::KeyAction AttributeList::keyDown(int key) const {
  if (selected_ < 0) return KeyAction::None;
  if (key == platform::vk::Return) return KeyAction::Fix;
  // Return needs only a selection, whereas Delete also needs fixEnabled_.
  if (key == platform::vk::Delete && fixEnabled_) return KeyAction::Delete;
  return KeyAction::None;
}

bool AttributeList::dragOver(int y) {
  if (dragFrom_ < 0) return false;
  // The selection follows the drag and marks the drop target, so it moves even when the result is
  // false.
  select(support::DragSelectionStep(selected_, y));
  return selected_ >= 0 && selected_ != dragFrom_ && support::WithinRows(y, count());
}

void AttributeList::dragDrop() {
  if (selected_ < 0 || dragFrom_ < 0) return;
  // The dragged definition lands on the selected row and so stays selected: moving 0 to 2 turns A
  // B C D into B C A D.
  MoveSlot(tag_.Cols, tag_.ColCount, dragFrom_, selected_);
}

}  // namespace tags
