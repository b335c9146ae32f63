#pragma once
// The tag dialog and the attribute dialog without their windows: the checks of a tag
// definition and of an attribute definition, the building of the records from the
// dialogs' fields, and the attribute list of the tag being edited. All strings are
// Shift_JIS.
#include <string>
#include <string_view>
#include <vector>

#include "tags/tag_set.h"

namespace tags {

// ---- A tag

// Why the tag dialog refuses its fields, in the order it checks them.
enum class TagRefusal { None, EmptyName, EmptyDefine, EmptyFormat, BarInFormat, BadDefine };
// The field that takes the focus after the refusal.
enum class TagField { Name, Define, Format };
TagField RefusedTagField(TagRefusal refusal);
// The warning, beginning with a line break; empty for None.
std::string TagRefusalMessage(TagRefusal refusal);

// What the tag dialog holds. `format` is the inserted text as typed, its lines ended by
// CR LF, a lone CR or LF.
struct TagFields {
  std::string name;
  std::int32_t kind = tkTag;
  std::string define;
  std::int32_t show = tsShown;
  std::string hint;
  std::string helpNo;
  std::string format;
};

// A definition is "<", then at least one character, then ">" before any other "<";
// what follows that ">" is not examined.
bool DefineIsWellFormed(std::string_view define);
// The characters between the definition's leading "<" and its first ">".
std::string ElemNameOf(std::string_view define);
// Whether the text holds a "|" as a single-byte character (ポ's second byte is none).
bool HoldsBar(std::string_view text);
// The text as a bar-encoded line: each of its lines followed by a line break, so that a
// text of lines ends with a bar.
std::string BarEncodedLines(std::string_view text);

// Checks the fields and, when they pass, builds `tag` from them. The attribute
// definitions are those of `editTag`, the tag being edited; the picture is
// `newImageName` when one was chosen, otherwise editTag's.
TagRefusal BuildTag(const TagFields& fields, const TTag& editTag, const std::string& newImageName,
                    TTag& tag);

// ---- An attribute definition

// The kind code of the kind choice's caption; 0 for a caption that is none of them.
std::uint8_t KindFromCaption(std::string_view caption);

enum class AttrRefusal { None, EmptyName, BarInList };
std::string AttrRefusalMessage(AttrRefusal refusal);

struct AttrFields {
  std::string name;
  std::uint8_t kind = okText;
  std::int32_t quote = oqQuoted;  // the quote choice's index
  std::string hint;
  std::string list;  // the list values, one a line
};

// Checks the fields and builds `opt`. A value-less attribute is always written bare, and
// only a list keeps its values.
AttrRefusal BuildTagOpt(const AttrFields& fields, TTagOpt& opt);

// The warning that refuses a sixteenth attribute definition, beginning with a line break.
std::string TooManyAttributesMessage();

// ---- The attribute list of the tag being edited

// The tag dialog's list of attribute definitions, over the Cols of the tag being
// edited. Every operation moves whole definitions, so two of the same name stay two.
class AttributeList {
 public:
  enum class Mode { Add, Fix };
  enum class KeyAction { None, Fix, Delete };

  explicit AttributeList(TTag& editTag) : tag_(editTag) {}

  std::vector<std::string> names() const;
  int count() const { return tag_.ColCount; }
  int selected() const { return selected_; }
  void select(int row);  // -1 or a row out of range: none
  // Modify and delete start disabled; a click on the list enables them.
  void click() { fixEnabled_ = true; }
  bool fixEnabled() const { return fixEnabled_; }

  // Adding: false, refused, with kMaxCols definitions already.
  bool beginAdd();
  // Modifying the selected definition: null when none is selected.
  const TTagOpt* beginFix();
  Mode mode() const { return mode_; }
  int index() const { return index_; }
  // The attribute dialog's OK: the definition goes into the slot being added or fixed;
  // an added one is selected.
  void accept(TTagOpt opt);

  // Deletes the selected definition; the one before it is selected next.
  void deleteSelected();
  KeyAction keyDown(int key) const;

  void startDrag() { dragFrom_ = selected_; }
  bool dragOver(int y);
  void dragDrop();

 private:
  TTag& tag_;
  int selected_ = -1;
  bool fixEnabled_ = false;
  Mode mode_ = Mode::Add;
  int index_ = 0;
  int dragFrom_ = -1;
};

}  // namespace tags
