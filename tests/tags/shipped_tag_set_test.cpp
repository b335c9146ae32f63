// The tag set that ships with the program, and its pictures.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "platform/sjis_codec.h"
#include "support_files/files.h"
#include "tags/bar_encoding.h"
#include "tags/bare_name.h"
#include "tags/tag_file.h"
#include "tags/tag_sets.h"

using namespace tags;
using platform::sj;
namespace fs = std::filesystem;

namespace {

// QM_SOURCE_DIR comes from the build, so the tests read the assets in the source tree and not an
// installed copy.
const std::string kAssets = std::string(QM_SOURCE_DIR) + "/assets/";

// EXPECT is used because ASSERT cannot leave a function that returns a value. After a failed read
// the tests go on with whatever the set then holds.
std::unique_ptr<TTagSet> shipped() {
  auto set = qmtest::emptySet();
  EXPECT_TRUE(ReadTagFile(*set, kAssets, "Quilmar.tag"));
  return set;
}

template <class F>
void forEachTag(const TTagSet& set, F f) {
  // Only the slots below the two counts are visited. Page and tag are passed by reference and live
  // as long as the set.
  for (int p = 0; p < set.PageCount; ++p)
    for (int t = 0; t < set.TagPages[p].Count; ++t) f(set.TagPages[p], set.TagPages[p].Tags[t]);
}

bool oneOf(const std::string& name, std::initializer_list<const char*> names) {
  for (const char* n : names)
    if (name == n) return true;
  return false;
}

}  // namespace

TEST(ShippedTagSet, IsATagFileAsTheProgramWritesIt) {
  auto set = shipped();
  const std::string bytes = qmtest::readFile(kAssets + "Quilmar.tag");
  EXPECT_TRUE(platform::isValidSjis(bytes));
  // Reading and writing again must give the same bytes. A file edited by hand with bare LF, or
  // with a count that does not match its block, would differ here.
  EXPECT_EQ(TagFileText(*set), bytes);  // CR LF, and blocks that follow their counts
  std::set<std::string> pages;
  // The names in the set are Shift_JIS, so the list below is converted before the lookup. Further
  // pages would not fail the test.
  for (int p = 0; p < set->PageCount; ++p) pages.insert(set->TagPages[p].Name);
  for (const char* page : {"基本", "文字", "段落", "リスト", "テーブル", "リンク・画像", "フォーム", "フレーム"})
    EXPECT_TRUE(pages.count(sj(page))) << page;
}

TEST(ShippedTagSet, TagsAreWellFormed) {
  // The set is a temporary, but it lives until the whole call has ended, so the references given
  // to the lambda stay good.
  forEachTag(*shipped(), [](const TPage& page, const TTag& tag) {
    SCOPED_TRACE(platform::sjisToUtf8(page.Name + " / " + tag.Name));
    EXPECT_FALSE(tag.Name.empty());
    EXPECT_FALSE(tag.Hint.empty());
    EXPECT_EQ(tag.Show, tsShown);
    std::string inserted = BarsToLineBreaks(tag.Format);
    EXPECT_FALSE(inserted.empty());
    // A plain text carries no definition, element name or attributes. The return leaves only the
    // lambda, so the next tag is still checked.
    if (tag.Kind == tkText) {
      EXPECT_EQ(tag.Define, "");
      EXPECT_EQ(tag.ElemName, "");
      EXPECT_EQ(tag.ColCount, 0);
      return;
    }
    // The ASSERT also leaves just the lambda: the rest of this tag is skipped, not the rest of the
    // set.
    ASSERT_EQ(tag.Kind, tkTag);
    EXPECT_FALSE(tag.ElemName.empty());
    EXPECT_EQ(tag.Define, "<" + tag.ElemName + ">");
    // What is inserted opens with the tag itself, so that the caret rules find its ">".
    std::string opening = "<" + tag.ElemName;
    // The character after the name is part of the test, since "<B" alone would also accept "<BR>".
    EXPECT_TRUE(inserted.starts_with(opening + ">") || inserted.starts_with(opening + " ")) << inserted;
    // The search for "<" starts at 1 to pass over the opening one. In "<UL>", a line break and
    // "<LI>" the positions are 3 and 6. With no second "<" the result is npos, larger than any
    // position, so a single tag passes.
    EXPECT_LT(inserted.find('>'), inserted.find('<', 1));
  });
}

TEST(ShippedTagSet, AttributesHaveTheirKindsAndQuotes) {
  forEachTag(*shipped(), [](const TPage& page, const TTag& tag) {
    for (int c = 0; c < tag.ColCount; ++c) {
      const TTagOpt& a = tag.Cols[c];
      SCOPED_TRACE(platform::sjisToUtf8(tag.Name) + " " + a.Name);
      EXPECT_FALSE(a.Hint.empty());
      EXPECT_LE(a.Kind, okNoValue);
      // Holds both ways: a list needs values, and no other kind may carry any.
      EXPECT_EQ(a.Kind == okList, !a.List.empty());
      if (a.Kind == okNoValue) {
        EXPECT_EQ(a.Quote, oqBare);
      }
      // Names in none of these groups pass without a check of their kind.
      if (oneOf(a.Name, {"ALIGN", "VALIGN"})) {
        EXPECT_EQ(a.Kind, okList);
      } else if (oneOf(a.Name, {"COLOR", "BGCOLOR", "BORDERCOLOR", "VLINK", "ALINK"})) {
        EXPECT_EQ(a.Kind, okColor);
      } else if (oneOf(a.Name, {"HREF", "SRC", "ACTION", "BACKGROUND", "CITE"})) {
        EXPECT_EQ(a.Kind, okUrl);
      } else if (oneOf(a.Name, {"NOWRAP", "NOSHADE", "CHECKED", "SELECTED", "MULTIPLE", "NORESIZE",
                                "COMPACT", "DISABLED", "READONLY", "NOHREF", "DEFER"})) {
        EXPECT_EQ(a.Kind, okNoValue);
      }
      // Where the inserted text gives the attribute a value, it is quoted as defined.
      std::string inserted = BarsToLineBreaks(tag.Format);
      // The leading space keeps ALIGN from being found inside VALIGN. An attribute that the
      // inserted text does not mention is not checked.
      if (std::size_t at = inserted.find(" " + a.Name + "="); at != std::string::npos) {
        // The match starts at the space, so name length + 1 is the "=" and + 2 the first character
        // of the value: for HREF that is 6. If the text ends at the "=", the index equals the
        // size, where a string gives a null character.
        EXPECT_EQ(inserted[at + a.Name.size() + 2] == '"', a.Quote == oqQuoted) << inserted;
      }
    }
  });
}

TEST(ShippedTagSet, EveryPictureIsThereAndFitsItsButton) {
  std::set<std::string> named;
  forEachTag(*shipped(), [&named](const TPage&, const TTag& tag) {
    SCOPED_TRACE(platform::sjisToUtf8(tag.Name));
    // Checked before the name is joined to a path, so a name that is refused is never opened.
    ASSERT_EQ(BareNameRefusal(tag.Image), "");
    // insert() reports false for a name already in the set, which is how a picture used twice
    // shows.
    EXPECT_TRUE(named.insert(tag.Image).second) << tag.Image << " serves two tags";
    std::string png = qmtest::readFile(kAssets + "Image/" + tag.Image);
    // Width and height end at byte 24, so a shorter file would be read past its end below.
    ASSERT_GE(png.size(), 24u) << tag.Image;
    EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
    // Each byte goes through uint8_t first, because a char of 80 hex or more could be negative and
    // spread its sign over the higher bits.
    auto be32 = [&png](std::size_t at) {
      return (std::uint32_t(std::uint8_t(png[at])) << 24) | (std::uint32_t(std::uint8_t(png[at + 1])) << 16) |
             (std::uint32_t(std::uint8_t(png[at + 2])) << 8) | std::uint32_t(std::uint8_t(png[at + 3]));
    };
    // The signature takes 8 bytes and the length and type of IHDR 4 each, so the width is at 16
    // and the height at 20. A button is 25 pixels square.
    EXPECT_LE(be32(16), 25u);  // width
    EXPECT_LE(be32(20), 25u);  // height
  });
  // The other direction: a file in the folder that no tag has put into the set is left over and
  // fails.
  for (const auto& entry : fs::directory_iterator(kAssets + "Image"))
    EXPECT_TRUE(named.count(entry.path().filename().string())) << entry.path() << " is used by no tag";
}
