#include "editor/qt/html_redit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support_files/files.h"

using editor::ColorChunk;
using editor::ColoredChunks;
using editor::THtmlREdit;
using qmtest::readData;

namespace {

richedit::ColorRef colorAt(const THtmlREdit& e, std::size_t pos) {
  return e.model().style(e.model().styleAt(pos)).color;
}

// Each byte of text, found in the control at offset `at`, in the colour of its class.
void expectClassColours(const THtmlREdit& e, std::size_t at, const std::string& text) {
  editor::ColoringFields f = e.coloringFields();
  for (const ColorChunk& chunk : ColoredChunks(text)) {
    for (char c : chunk.bytes) {
      if (c != '\r' && c != '\n')
        ASSERT_EQ(colorAt(e, at), f.colorOf(chunk.colorClass))
            << "at " << at << ": " << std::string(e.text().substr(at, 24));
      ++at;
    }
  }
}

}  // namespace

TEST(THtmlREdit, SetColoredTextShowsThePageInItsColours) {
  THtmlREdit e;
  e.TagColor = 0x00AA0000;
  e.OptColor = 0x00AA0000;
  e.ComColor = 0;
  e.FontName = "IPAGothic";
  e.FontSize = 13;
  e.FontStyle = editor::fsBold;
  e.setModified(true);
  std::vector<bool> suspended;
  QObject::connect(&e, &richedit::RichEdit::textChanged,
                   [&] { suspended.push_back(e.updatesSuspended()); });
  std::string page = readData("coloring_diary.html");
  e.replaceSelection("old text");
  suspended.clear();

  e.SetColoredText(page);
  ASSERT_EQ(e.text(), page);
  expectClassColours(e, 0, page);
  const richedit::TextStyle& s = e.model().style(e.model().styleAt(page.find("<h1>") + 1));
  EXPECT_EQ(s.font, "IPAGothic");
  EXPECT_EQ(s.halfPoints, 26);
  EXPECT_TRUE(s.bold);
  EXPECT_FALSE(s.italic);
  EXPECT_EQ(e.selStart(), 0u);
  EXPECT_EQ(e.selLength(), 0u);
  EXPECT_TRUE(e.modified());
  EXPECT_EQ(suspended, std::vector<bool>{true});
  EXPECT_FALSE(e.updatesSuspended());
}

TEST(THtmlREdit, ColoringOffPutsTextInUnchangedAndUncoloured) {
  THtmlREdit e;
  std::string page = readData("coloring_homepage.html");
  e.SetColoring(false);
  EXPECT_TRUE(e.plainText());
  EXPECT_FALSE(e.Coloring);
  std::vector<bool> suspended;
  QObject::connect(&e, &richedit::RichEdit::textChanged,
                   [&] { suspended.push_back(e.updatesSuspended()); });
  e.SetColoredText(page);
  EXPECT_EQ(suspended, std::vector<bool>{true});
  std::string tag = "<A HREF=\"x\">&amp;";
  e.setSelStart(10);
  e.InsertColoredText(tag);
  std::string want = page.substr(0, 10) + tag + page.substr(10);
  ASSERT_EQ(e.text(), want);
  EXPECT_EQ(e.selStart(), 10 + tag.size());
  for (std::size_t i = 0; i < want.size(); ++i) ASSERT_EQ(e.model().styleAt(i), 0) << i;

  // Back on: the next whole-text colouring colours again.
  e.SetColoring(true);
  EXPECT_FALSE(e.plainText());
  e.SetColoredText(page);
  expectClassColours(e, 0, page);
}

TEST(THtmlREdit, InsertColoredTextColoursEachChunk) {
  struct Case {
    const char* what;
    std::size_t selStart, selLength;
    std::string text;
  };
  const std::string before = "<p>\x82\xA0\x82\xA2</p>\r\n<p>end</p>";
  const std::vector<Case> cases = {
      {"a tag with attributes over a selection", 3, 4,
       "<a href=\"x.html\"\r\n target=_top>\x83\x5C</a>"},
      {"a comment and a reference at the caret", 11, 0, "<!-- \x95\x5C -->&copy;"},
      {"at the end", before.size(), 0, "<br>\r\n"},
      {"an empty text removes the selection", 0, 3, ""},
  };
  for (const Case& c : cases) {
    THtmlREdit e;
    e.FontName = "IPAGothic";
    e.SetColoredText(before);
    std::vector<richedit::ColorRef> tail;
    for (std::size_t i = c.selStart + c.selLength; i < before.size(); ++i)
      tail.push_back(colorAt(e, i));
    e.select(c.selStart, c.selLength);
    e.InsertColoredText(c.text);
    std::string want = before.substr(0, c.selStart) + c.text +
                       before.substr(c.selStart + c.selLength);
    ASSERT_EQ(e.text(), want) << c.what;
    EXPECT_EQ(e.selStart(), c.selStart + c.text.size()) << c.what;
    EXPECT_EQ(e.selLength(), 0u) << c.what;
    expectClassColours(e, c.selStart, c.text);
    for (std::size_t i = c.selStart; i < c.selStart + c.text.size(); ++i)
      ASSERT_EQ(e.model().style(e.model().styleAt(i)).font, "IPAGothic") << c.what << " " << i;
    // The text after the insertion keeps its colours.
    for (std::size_t i = 0; i < tail.size(); ++i)
      ASSERT_EQ(colorAt(e, c.selStart + c.text.size() + i), tail[i]) << c.what << " " << i;
  }
}

// For well-formed markup the chunks give the colours of the whole-text colouring.
TEST(THtmlREdit, InsertedPageMatchesTheLoadedPage) {
  std::string page = readData("coloring_guide.html");
  THtmlREdit loaded, inserted;
  loaded.SetColoredText(page);
  inserted.InsertColoredText(page);
  ASSERT_EQ(inserted.text(), page);
  for (std::size_t i = 0; i < page.size(); ++i)
    if (page[i] != '\r' && page[i] != '\n')
      ASSERT_EQ(colorAt(inserted, i), colorAt(loaded, i)) << i << ": " << page.substr(i, 24);
}
