#include "inspector/attribute_values.h"

#include <gtest/gtest.h>

#include "platform/sjis_codec.h"

using namespace inspector;
using platform::sj;

namespace {

TEST(UrlValue, ByStyleAndLetterCase) {
  // 表 is 95 5C and ソ 83 5C: their second byte is a backslash, which is no separator.
  struct {
    const char* file;
    const char* folder;
    int style, letters;
    const char* url;
  } const cases[] = {
      {"/web/a.html", "/web/", 0, 0, "a.html"},
      {"/web/img/a.gif", "/web/", 0, 0, "img/a.gif"},
      {"/web/a.html", "/web/sub/", 0, 0, "../a.html"},
      {"/web/b/c/a.html", "/web/x/y", 0, 0, "../../b/c/a.html"},  // no trailing separator
      {"/c/d.html", "/a/b/", 0, 0, "../../c/d.html"},               // only the root in common
      {"/web/Img/a.gif", "/web/img/", 0, 0, "../Img/a.gif"},        // folders compare exactly
      {"/home/表/ソフト/a.html", "/home/表/", 0, 0, "ソフト/a.html"},
      {"/home/表/a.html", "/home/ソ/", 0, 0, "../表/a.html"},
      {"/home/表\\x/a.html", "/home/表\\x/", 0, 0, "a.html"},
      {"/web/img/Index.HTML", "/web/", 1, 0, "Index.HTML"},
      {"/Web/Index.HTML", "/x/", 2, 1, "file:///web/index.html"},
      {"/Web/Index.HTML", "/x/", 3, 0, "/Web/Index.HTML"},
      {"/web/アB.HTML", "/web/", 0, 1, "アb.html"},  // ア is 83 41: its second byte stays
      {"/web/ヂb.html", "/web/", 1, 2, "ヂB.HTML"},  // ヂ is 83 61
      {"/Web/a.html", "/x/", 9, 0, "/Web/a.html"},  // a style no dialog gives: the path
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.file);
    EXPECT_EQ(urlValue(sj(k.file), sj(k.folder), k.style, k.letters), sj(k.url));
  }
}

TEST(ColorValue, TwoUpperCaseDigitsEach) {
  EXPECT_EQ(colorValue(255, 69, 0), "#FF4500");
  EXPECT_EQ(colorValue(0, 10, 171), "#000AAB");
}

TEST(RowEditorName, CarriesRowAndKind) {
  EXPECT_EQ(rowEditorName(3, 2), "TCKind32");
  EXPECT_EQ(rowEditorName(14, 4), "TCKind144");
  EXPECT_EQ(kindOfRowEditor("TCKind144"), 4);
  EXPECT_EQ(kindOfRowEditor("TCKind0"), 0);
}

}  // namespace
