// The tag dialog's and the attribute dialog's checks, the records they build, and the
// attribute list of the tag being edited.
#include "tags/tag_definition.h"

#include <gtest/gtest.h>

#include "platform/sjis_codec.h"
#include "platform/virtual_keys.h"
#include "support/row_drag.h"
#include "tags/bar_encoding.h"

using namespace tags;
using platform::sj;

namespace {

// The name is filled in, so a refusal comes from the definition or the text. The kind stays at its
// default, under which a definition is required.
TagFields fieldsOf(const std::string& define, const std::string& format = "") {
  TagFields f;
  f.name = "N";
  f.define = define;
  f.format = format;
  return f;
}

TEST(TagDefinition, TheDefinitionMustBeAnOpeningTag) {
  struct Case {
    std::string define;
    TagRefusal refusal;
    std::string elemName;
  };
  // The definition must start with "<" and have a ">" after at least one character, with no second
  // "<" between them. What lies between becomes ElemName whole, so "<A HREF>" gives "A HREF" and
  // not just "A".
  const Case cases[] = {
      {"<IMG>", TagRefusal::None, "IMG"},
      {"<A HREF>", TagRefusal::None, "A HREF"},
      {sj("<B>太字</B>"), TagRefusal::None, "B"},  // text after the first ">" is not examined
      {sj("<見出し>"), TagRefusal::None, sj("見出し")},
      {"<IMG", TagRefusal::BadDefine, ""},
      {" <IMG>", TagRefusal::BadDefine, ""},
      {"<>", TagRefusal::BadDefine, ""},
      {"<A<B>", TagRefusal::BadDefine, ""},
      {"IMG>", TagRefusal::BadDefine, ""},
      {"", TagRefusal::EmptyDefine, ""},
  };
  for (const Case& c : cases) {
    TTag tag;
    // A mark to tell whether a refused call has written to its output.
    tag.ElemName = "old";
    TagRefusal got = BuildTag(fieldsOf(c.define), TTag{}, "", tag);
    EXPECT_EQ(got, c.refusal) << c.define;
    if (got == TagRefusal::None) {
      EXPECT_EQ(tag.ElemName, c.elemName) << c.define;
      EXPECT_EQ(tag.Define, c.define);
    } else {
      EXPECT_EQ(tag.ElemName, "old") << "nothing is built: " << c.define;
    }
  }
  EXPECT_EQ(RefusedTagField(TagRefusal::BadDefine), TagField::Define);
  EXPECT_EQ(TagRefusalMessage(TagRefusal::BadDefine), sj("\r\n書式が間違っています"));
}

TEST(TagDefinition, RequiredFieldsAreCheckedInOrderAndNamed) {
  struct Case {
    const char* why;
    TagFields fields;
    TagRefusal refusal;
    TagField field;
    const char* message;
  };
  // This one has two faults, no name and no definition, so the result shows which check comes
  // first.
  TagFields noName = fieldsOf("");
  noName.name.clear();
  TagFields text = fieldsOf("");
  text.kind = tkText;
  TagFields barText = fieldsOf("", "a|b");
  barText.kind = tkText;
  // Where a case has several faults, the first check to fail decides. With "<" and "a|b" both
  // definition and text are bad, and the bar is reported.
  const Case cases[] = {
      {"no name, whatever else", noName, TagRefusal::EmptyName, TagField::Name, "\r\n名前が空白では登録できません"},
      {"a tag without definition", fieldsOf(""), TagRefusal::EmptyDefine, TagField::Define,
       "\r\nタグ定義が空白では登録できません"},
      {"a text without text", text, TagRefusal::EmptyFormat, TagField::Format,
       "\r\n挿入するテキストが空白では登録できません"},
      {"a bar before a bad definition", fieldsOf("<", "a|b"), TagRefusal::BarInFormat,
       TagField::Format, "\r\n挿入するテキストの中に | を使うことはできません"},
      {"a bar in a text", barText, TagRefusal::BarInFormat, TagField::Format,
       "\r\n挿入するテキストの中に | を使うことはできません"},
  };
  for (const Case& c : cases) {
    TTag tag;
    TagRefusal got = BuildTag(c.fields, TTag{}, "", tag);
    EXPECT_EQ(got, c.refusal) << c.why;
    EXPECT_EQ(RefusedTagField(got), c.field) << c.why;
    EXPECT_EQ(TagRefusalMessage(got), sj(c.message)) << c.why;
  }
  TTag tag;
  // An empty text is refused only for the kind tkText. A tag with a valid definition passes and
  // stores it empty.
  EXPECT_EQ(BuildTag(fieldsOf("<BR>"), TTag{}, "", tag), TagRefusal::None)
      << "a tag may insert nothing";
  EXPECT_EQ(tag.Format, "");
}

TEST(TagDefinition, TheInsertedTextIsStoredWithBarsAndInsertedWithLineBreaks) {
  struct Case {
    std::string typed, stored, inserted;
  };
  // In the stored form a bar ends every line, the last one too, so typing a final line break makes
  // no difference: "a|b|" results either way. Coming back, the bar at the end opens no line. An
  // empty line shows as two bars in a row.
  const Case cases[] = {
      {"a\r\nb", "a|b|", "a\r\nb"},
      {"a\nb\n", "a|b|", "a\r\nb"},  // a break at the end opens no line
      {"<P>\r\n\r\n</P>", "<P>||</P>|", "<P>\r\n\r\n</P>"},
      {sj("ポ"), sj("ポ|"), sj("ポ")},  // its second byte is no bar
  };
  for (const Case& c : cases) {
    TTag tag;
    ASSERT_EQ(BuildTag(fieldsOf("<P>", c.typed), TTag{}, "", tag), TagRefusal::None) << c.typed;
    EXPECT_EQ(tag.Format, c.stored);
    EXPECT_EQ(BarsToLineBreaks(tag.Format), c.inserted);
  }
}

// Attributes and picture come from the edited tag, the other values from the fields. Both
// attributes are called SRC and only the second is a URL, so a copy that looked them up by name
// would lose the difference.
TEST(TagDefinition, TheTagKeepsTheEditedAttributesAndItsPictureUnlessANewOneWasChosen) {
  TTag edited;
  edited.Image = "old.png";
  edited.ColCount = 2;
  edited.Cols[0].Name = "SRC";
  edited.Cols[1].Name = "SRC";
  edited.Cols[1].Kind = okUrl;
  TagFields f = fieldsOf("<IMG>");
  // The definition "<IMG>" is still in the fields when the kind is changed to text, and must not
  // reach the record.
  f.kind = tkText;
  f.format = "x";
  f.show = tsHidden;
  f.hint = "h";
  f.helpNo = "12";
  TTag tag;
  // An empty picture name means that none was chosen, so the old one stays.
  ASSERT_EQ(BuildTag(f, edited, "", tag), TagRefusal::None);
  EXPECT_EQ(tag.Image, "old.png");
  EXPECT_EQ(tag.Define, "") << "a text has no definition";
  EXPECT_EQ(tag.ElemName, "");
  EXPECT_EQ(tag.Kind, tkText);
  EXPECT_EQ(tag.Show, tsHidden);
  EXPECT_EQ(tag.Hint, "h");
  EXPECT_EQ(tag.HelpNo, "12");
  EXPECT_EQ(tag.ColCount, 2);
  EXPECT_EQ(tag.Cols[1].Kind, okUrl);
  ASSERT_EQ(BuildTag(f, edited, "new.png", tag), TagRefusal::None);
  EXPECT_EQ(tag.Image, "new.png");
}

TEST(AttrDefinition, KindQuoteAndListFollowTheKind) {
  // A caption that matches none of the kinds, such as the last one, counts as text.
  for (auto [caption, kind] : {std::pair{"テキスト", okText}, {"リスト", okList}, {"URL(ﾌｧｲﾙ)", okUrl},
                               {"色", okColor}, {"値を取らない", okNoValue}, {"ほか", okText}})
    EXPECT_EQ(KindFromCaption(sj(caption)), kind) << caption;

  AttrFields f;
  f.name = "NOWRAP";
  // Quote and list are set as if left over from another kind, to see that this kind overrules them
  // in the record.
  f.kind = okNoValue;
  f.quote = oqQuoted;
  f.list = "a\r\nb";
  f.hint = "h";
  TTagOpt opt;
  ASSERT_EQ(BuildTagOpt(f, opt), AttrRefusal::None);
  EXPECT_EQ(opt.Quote, oqBare) << "a value-less attribute is written bare";
  EXPECT_EQ(opt.List, "") << "values typed before the kind changed are dropped";
  EXPECT_EQ(opt.Hint, "h");

  // The fields still hold the quote and the list that the record dropped, so changing the kind
  // back brings both into the record.
  f.kind = okList;
  ASSERT_EQ(BuildTagOpt(f, opt), AttrRefusal::None);
  EXPECT_EQ(opt.Quote, oqQuoted);
  EXPECT_EQ(opt.List, "a|b|");

  f.list = "a|b";
  EXPECT_EQ(BuildTagOpt(f, opt), AttrRefusal::BarInList);
  EXPECT_EQ(AttrRefusalMessage(AttrRefusal::BarInList), sj("\r\nリストの中に | を使うことはできません"));
  // The list still contains its bar, but a text attribute has no use for it, so the same fields
  // now pass.
  f.kind = okText;
  EXPECT_EQ(BuildTagOpt(f, opt), AttrRefusal::None) << "only a list's values are looked at";
  f.name.clear();
  EXPECT_EQ(BuildTagOpt(f, opt), AttrRefusal::EmptyName);
  EXPECT_EQ(AttrRefusalMessage(AttrRefusal::EmptyName), sj("\r\n属性が空白では登録できません"));
}

// The attributes in the list test share two names, so the hint serves as the mark by which a row
// is recognised after moves and deletions.
TTagOpt optOf(const std::string& name, std::uint8_t kind, const std::string& hint) {
  TTagOpt o;
  o.Name = name;
  o.Kind = kind;
  o.Hint = hint;
  return o;
}

TEST(AttributeListTest, AddsUpToFifteenAndKeepsTwoOfOneNameApart) {
  TTag tag;
  AttributeList list(tag);
  EXPECT_FALSE(list.fixEnabled());
  // Each round opens a new row with beginAdd() and fills it with accept(). Even rows are ALT and
  // odd ones SRC, and the hint is the row's first index.
  for (int i = 0; i < kMaxCols; ++i) {
    ASSERT_TRUE(list.beginAdd());
    EXPECT_EQ(list.index(), i);
    list.accept(optOf(i % 2 ? "SRC" : "ALT", okText, std::to_string(i)));
    EXPECT_EQ(list.selected(), i) << "an added one is selected";
  }
  // All kMaxCols slots are taken, so no further row may be opened.
  EXPECT_FALSE(list.beginAdd()) << "the sixteenth";
  EXPECT_EQ(TooManyAttributesMessage(), sj("\r\nこれ以上タグの要素を増やせません"));
  EXPECT_TRUE(list.fixEnabled());

  // Rows 1 and 3 are both SRC: drag 3 to the top, delete row 2, fix row 0.
  list.select(3);
  list.startDrag();
  // The pointer is reported over the middle of the first row four times, one more than the three
  // rows to climb. The selection has to reach row 0 before the drop.
  for (int i = 0; i < 4; ++i) list.dragOver(support::kListRowHeight / 2);
  ASSERT_EQ(list.selected(), 0);
  list.dragDrop();
  // Row 3 moves to the top and the rows above it slide down by one, so the hints now read 3, 0, 1,
  // 2, 4 and so on.
  EXPECT_EQ(tag.Cols[0].Hint, "3");
  EXPECT_EQ(tag.Cols[2].Hint, "1");
  list.select(1);
  // Row 1 has the hint 0, the first ALT. Once it is gone the hints read 3, 1, 2, 4, which brings
  // the two SRC rows next to each other, and the selection moves up to row 0.
  list.deleteSelected();
  EXPECT_EQ(list.selected(), 0);
  EXPECT_EQ(tag.ColCount, kMaxCols - 1);
  EXPECT_TRUE(tag.Cols[kMaxCols - 1].Name.empty()) << "the freed slot is empty";
  ASSERT_NE(list.beginFix(), nullptr);
  // After beginFix() the same accept() replaces the selected row instead of adding one, so the
  // count stays where it was.
  list.accept(optOf("SRC", okUrl, "fixed"));
  EXPECT_EQ(tag.ColCount, kMaxCols - 1);
  EXPECT_EQ(tag.Cols[0].Kind, okUrl);
  EXPECT_EQ(tag.Cols[1].Name, "SRC");
  EXPECT_EQ(tag.Cols[1].Hint, "1") << "the other SRC keeps its own definition";
  EXPECT_EQ(tag.Cols[1].Kind, okText);

  EXPECT_EQ(list.keyDown(platform::vk::Delete), AttributeList::KeyAction::Delete);
  EXPECT_EQ(list.keyDown(platform::vk::Return), AttributeList::KeyAction::Fix);
  // With -1 no row is selected, so the Delete key has nothing to act on and beginFix() has no row
  // to give.
  list.select(-1);
  EXPECT_EQ(list.keyDown(platform::vk::Delete), AttributeList::KeyAction::None);
  EXPECT_EQ(list.beginFix(), nullptr);
}

}  // namespace
