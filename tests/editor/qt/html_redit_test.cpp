/*
 * Checks that the editor colours HTML text the way the chunk splitter classifies it, whether the
 * whole text is loaded or a piece is inserted at the selection. The first tests compare the
 * control's style at each byte with the colour of the chunk that byte belongs to. The later ones
 * prepare two editors identically, change one through the method under test and the other through
 * a longer equivalent route, and compare what observe logs for both. Those logs are collected
 * through the shared pointer heard, which is set only while observe runs the change, so a Listener
 * must not stay attached beyond that.
 */
#include "editor/qt/html_redit.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QScrollBar>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/sjis_codec.h"
#include "support_files/files.h"

using editor::ColorChunk;
using editor::ColoredChunks;
using editor::THtmlREdit;
using qmtest::readData;

namespace {

// The model keeps a style number per byte and the styles in a table, so a colour takes two
// lookups. Positions are byte offsets: a double-byte character has two.
richedit::ColorRef colorAt(const THtmlREdit& e, std::size_t pos) {
  return e.model().style(e.model().styleAt(pos)).color;
}

// Each byte of text, found in the control at offset `at`, in the colour of its class.
void expectClassColours(const THtmlREdit& e, std::size_t at, const std::string& text) {
  // The expected colours come from the editor's own current fields, so a test may change TagColor
  // or ComColor beforehand and still use this helper.
  editor::ColoringFields f = e.coloringFields();
  for (const ColorChunk& chunk : ColoredChunks(text)) {
    for (char c : chunk.bytes) {
      // Line break bytes are not compared, but they still advance the offset. A failed ASSERT
      // leaves only this helper; the calling test goes on.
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
  // Holds one entry per textChanged signal, telling whether updates were suspended when it was
  // sent.
  std::vector<bool> suspended;
  QObject::connect(&e, &richedit::RichEdit::textChanged,
                   [&] { suspended.push_back(e.updatesSuspended()); });
  std::string page = readData("coloring_diary.html");
  // Gives the load something to replace. The signal this edit raises is dropped by the clear
  // below, so that only the load is counted.
  e.replaceSelection("old text");
  suspended.clear();

  e.SetColoredText(page);
  ASSERT_EQ(e.text(), page);
  expectClassColours(e, 0, page);
  // One past the start of "<h1>" is the letter h, a byte inside a tag.
  const richedit::TextStyle& s = e.model().style(e.model().styleAt(page.find("<h1>") + 1));
  EXPECT_EQ(s.font, "IPAGothic");
  // The model counts in half points, so FontSize 13 becomes 26.
  EXPECT_EQ(s.halfPoints, 26);
  EXPECT_TRUE(s.bold);
  EXPECT_FALSE(s.italic);
  EXPECT_EQ(e.selStart(), 0u);
  EXPECT_EQ(e.selLength(), 0u);
  EXPECT_TRUE(e.modified());
  // Exactly one signal may arrive, and it must arrive while updates are still suspended; the next
  // line checks that they were resumed afterwards.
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
  // SetColoredText leaves the caret at 0, so it is moved to have page bytes on both sides of the
  // insertion.
  e.setSelStart(10);
  e.InsertColoredText(tag);
  std::string want = page.substr(0, 10) + tag + page.substr(10);
  ASSERT_EQ(e.text(), want);
  EXPECT_EQ(e.selStart(), 10 + tag.size());
  // Uncoloured means style number 0 on every byte, the inserted tag included, not merely a
  // matching colour.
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
  // Offsets into this text: "<p>" is 0 to 2, the two double-byte characters 3 to 6, "</p>" 7 to
  // 10, the line break 11 and 12, and the second paragraph 13 to 22. The first case therefore
  // replaces just the Japanese text, and the second inserts right before the line break.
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
    // Colours behind the selection are taken before the edit, because their offsets shift with it.
    // In the first case the tail starts at 7, and after 37 bytes have replaced the selection at 3
    // it is looked for at 40.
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
  // The inserted editor starts empty, so both hold the same bytes at the same offsets and can be
  // compared position by position.
  THtmlREdit loaded, inserted;
  loaded.SetColoredText(page);
  inserted.InsertColoredText(page);
  ASSERT_EQ(inserted.text(), page);
  for (std::size_t i = 0; i < page.size(); ++i)
    if (page[i] != '\r' && page[i] != '\n')
      ASSERT_EQ(colorAt(inserted, i), colorAt(loaded, i)) << i << ": " << page.substr(i, 24);
}

namespace {

// Everything a load is heard as, in order: by the listeners of the text (assistive
// technology is told through one of them) and through the control's signals.
std::vector<std::string>* heard = nullptr;

struct Listener : richedit::TextListener {
  const THtmlREdit* e = nullptr;
  void textReplaced(const richedit::TextChange& c) override {
    heard->push_back("replaced " + std::to_string(c.pos) + " " + std::to_string(c.removed) +
                     " " + std::to_string(c.inserted));
  }
  // The length is read from the editor during the callback, so the log also shows whether the new
  // text was already in place when listeners were told.
  void textReset() override { heard->push_back("reset " + std::to_string(e->textLength())); }
  void stylesChanged(std::size_t pos, std::size_t len) override {
    heard->push_back("styles " + std::to_string(pos) + " " + std::to_string(len));
  }
};

// Styles and rectangles are turned into text so that a whole observation is one list of strings,
// which compares with == and prints readably on failure.
std::string describe(const richedit::TextStyle& s) {
  return std::to_string(s.color) + " " + s.font + " " + std::to_string(s.halfPoints) +
         (s.bold ? " b" : "") + (s.italic ? " i" : "");
}

std::string describe(QRect r) {
  return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) +
         "x" + std::to_string(r.height());
}

// An editor in the middle of its work: coloured text, undo records, a selection with a
// colour of its own, modified, scrolled down.
void prepare(THtmlREdit& e) {
  // Both editors of a comparison must go through this same sequence, or differences would come
  // from the setup. The page is loaded before scrolling and selecting because a load puts the
  // selection back to 0.
  e.setFont(QFont("IPAGothic", 11));
  e.resize(420, 220);
  e.show();
  QApplication::processEvents();
  e.FontName = "IPAGothic";
  e.FontSize = 12;
  e.FontStyle = editor::fsBold;
  e.ComColor = 0;
  e.SetColoredText(readData("coloring_shop.html"));
  e.PushUndoRecord({editor::ukInserted, 3, 2, "ab"});
  e.PushUndoRecord({editor::ukDeleted, 9, 1, "c"});
  e.Undo();
  e.setModified(true);
  e.scrollToLine(12);
  e.select(120, 30);
  e.setSelColor(0x00123456);
}

// What the editor shows and keeps after load(), and what was heard meanwhile.
std::vector<std::string> observe(THtmlREdit& e, const std::function<void()>& load, QImage& shown) {
  std::vector<std::string> log;
  heard = &log;
  Listener listener;
  listener.e = &e;
  e.addTextListener(&listener);
  // Owns the three connections: they end when it is destroyed on return, so an editor that lives
  // on does not write into a finished log.
  QObject context;
  QObject::connect(&e, &richedit::RichEdit::textChanged, &context, [] { heard->push_back("textChanged"); });
  QObject::connect(&e, &richedit::RichEdit::selectionChanged, &context,
                   [] { heard->push_back("selectionChanged"); });
  QObject::connect(&e, &richedit::RichEdit::maxLengthReached, &context,
                   [] { heard->push_back("maxLengthReached"); });
  load();
  // Still inside the listening period, so that anything the change leaves to the event loop is
  // heard too.
  QApplication::processEvents();
  e.removeTextListener(&listener);
  // From here on nothing may raise one of the connected signals, since their handlers write
  // through heard until context is gone.
  heard = nullptr;

  const richedit::RichTextModel& m = e.model();
  // The first entry after the heard events. The split lambda in the last test finds the border by
  // its "text " prefix, so it must stay first.
  log.push_back("text " + std::string(e.text()));
  // Both the style number of each byte and the style table are logged, so two editors match only
  // if they also number their styles alike.
  std::string styles = "styles";
  for (std::size_t i = 0; i < m.size(); ++i) styles += " " + std::to_string(m.styleAt(i));
  log.push_back(styles);
  for (std::size_t i = 0; i < m.styleCount(); ++i)
    log.push_back("style " + std::to_string(i) + " " + describe(m.style(static_cast<std::uint8_t>(i))));
  log.push_back("insertion " + describe(e.insertionStyle()) + " " + e.insertionFont().toString().toStdString());
  log.push_back("caret " + std::to_string(e.anchorPosition()) + " " + std::to_string(e.caretPosition()) +
                (e.caretAtRowEnd() ? " row end" : "") + (e.modified() ? " modified" : ""));
  log.push_back("undo " + std::to_string(int(e.UndoState())) + " " + std::to_string(e.undoBuffer().cursor()) +
                " " + std::string(e.undoBuffer().bytes()));
  e.finishLayout();
  // The horizontal scroll maximum must remain the last number of this entry, because split cuts it
  // off at the last space.
  log.push_back("lines " + std::to_string(e.lineCount()) + " top " + std::to_string(e.firstVisibleLine()) +
                " caret " + describe(e.caretRect()) + " scroll " +
                std::to_string(e.verticalScrollBar()->maximum()) + " " +
                std::to_string(e.horizontalScrollBar()->maximum()));
  for (std::size_t line = 0; line < e.lineCount(); ++line) {
    // The position behind a line's last byte gives its pixel end, which exposes differences in
    // measured width that the line count would hide.
    QPoint p = e.pointOfPosition(e.lineIndex(line) + e.lineLength(line));
    log.push_back("line end " + std::to_string(p.x()) + "," + std::to_string(p.y()));
  }
  e.viewport()->repaint();
  shown = e.viewport()->grab().toImage();
  return log;
}

}  // namespace

// Filling the editor straight from the colour runs leaves everything as loading the
// whole text's RTF document did.
TEST(THtmlREdit, SetColoredTextIsLoadingItsDocument) {
  struct Case {
    const char* what;
    std::string text;
    std::size_t maxLength = richedit::RichTextModel::kDefaultMaxLength;
    bool plain = false;  // the control in plain-text mode while colouring stays on
  };
  // The explicit length 13 keeps the zero byte and the form feed after it; without it the literal
  // would end after 11 bytes. The rest adds lone carriage returns and line feeds, a Shift_JIS lead
  // byte followed by "<", which cannot be its second byte, and a lead byte with nothing after it.
  const std::string foreign = std::string("<p a=\"1\r2\">\0\f", 13) + platform::sj("漢字") +
                              "\x83<b\n>&x;\r\n\r" + platform::sj("表示") + "\x81";
  std::vector<Case> cases = {
      {"the homepage", readData("coloring_homepage.html")},
      {"the diary", readData("coloring_diary.html")},
      {"the shop", readData("coloring_shop.html")},
      {"the guide", readData("coloring_guide.html")},
      {"foreign bytes", foreign},
      {"empty", ""},
      {"cut at the maximum length", readData("coloring_guide.html"), 301},
      {"plain-text mode", readData("coloring_diary.html"), richedit::RichTextModel::kDefaultMaxLength, true},
  };
  for (const Case& c : cases) {
    THtmlREdit direct, viaRtf;
    for (THtmlREdit* e : {&direct, &viaRtf}) {
      prepare(*e);
      // Set after prepare, so that a small limit such as 301 applies to the load under test and
      // not to the page prepare loads.
      e->setMaxLength(c.maxLength);
      if (c.plain) e->setPlainText(true);
    }
    QImage directShown, rtfShown;
    std::vector<std::string> got = observe(direct, [&] { direct.SetColoredText(c.text); }, directShown);
    std::vector<std::string> want = observe(viaRtf, [&] {
      viaRtf.beginUpdate();
      viaRtf.loadRtf(editor::ColoredRtf(c.text, viaRtf.coloringFields()));
      viaRtf.endUpdate();
    }, rtfShown);
    // The logs are compared whole, so the events heard must agree in kind, order and numbers as
    // well as the final state.
    EXPECT_EQ(got, want) << c.what;
    EXPECT_TRUE(directShown == rtfShown) << c.what;
    // Two null images compare equal, so the comparison above means something only if a picture was
    // really taken.
    EXPECT_FALSE(directShown.isNull()) << c.what;
  }
}

// Inserting the chunks in one change leaves the text, its styles, the caret and the
// records as setting the colour of the insertion point before each chunk and inserting
// it did, and is heard as one change.
TEST(THtmlREdit, InsertColoredTextIsInsertingItsChunksInOneChange) {
  struct Case {
    const char* what;
    std::string text;
    std::size_t selStart, selLength;
    std::size_t room = 1 << 20;  // bytes the text may grow by
    bool plain = false;
  };
  const std::string page = readData("coloring_shop.html");
  // In the cut case the text has 21 bytes and room for 14: the tag takes 12, so the limit falls
  // two bytes into "&amp;".
  const std::vector<Case> cases = {
      {"a page over the coloured selection", page, 120, 30},
      {"a page at the caret", readData("coloring_guide.html"), 40, 0},
      {"a tag cut at the maximum length", "<A HREF=\"x\">&amp;" + platform::sj("表示"), 40, 0, 14},
      {"a page in plain-text mode", page, 10, 5, 1 << 20, true},
  };
  // What was heard, which comes first in a log, is taken out. So is the horizontal scroll
  // range: one chunk at a time, the lines as they stood between chunks widen it.
  auto split = [](std::vector<std::string>& log) {
    // The space in "text " matters: a heard "textChanged" also begins with "text" and must not be
    // taken for the border.
    auto text = std::find_if(log.begin(), log.end(), [](const std::string& s) { return s.rfind("text ", 0) == 0; });
    std::vector<std::string> heardPart(log.begin(), text);
    log.erase(log.begin(), text);
    for (std::string& s : log)
      if (s.rfind("lines ", 0) == 0) s.erase(s.rfind(' '));
    return heardPart;
  };
  for (const Case& c : cases) {
    THtmlREdit whole, chunked;
    for (THtmlREdit* e : {&whole, &chunked}) {
      prepare(*e);
      // The limit is relative to the prepared text and is set before the selection is replaced, so
      // bytes removed with the selection make further room.
      e->setMaxLength(e->textLength() + c.room);
      if (c.plain) e->setPlainText(true);
      e->select(c.selStart, c.selLength);
      if (c.selLength > 0) e->setSelColor(0x00123456);
    }
    // Both observations write to this image and it is not compared; only the logs count here.
    QImage shown;
    std::vector<std::string> got = observe(whole, [&] { whole.InsertColoredText(c.text); }, shown);
    std::vector<std::string> want = observe(chunked, [&] {
      for (const ColorChunk& chunk : ColoredChunks(c.text)) {
        // The colour is set before each chunk. The first chunk replaces the selection, and the
        // later ones follow at the caret it leaves.
        chunked.setSelColor(chunked.colorOf(chunk.colorClass));
        // A count below the chunk's size means the maximum length was reached. Stopping there
        // keeps later chunks from being tried after a cut one.
        if (chunked.replaceSelection(chunk.bytes) < chunk.bytes.size()) break;
      }
    }, shown);
    const std::vector<std::string> heardWhole = split(got);
    // Called only to strip the log; its heard part is dropped because inserting chunk by chunk is
    // heard differently from one change.
    split(want);
    EXPECT_EQ(got, want) << c.what;
    EXPECT_EQ(std::count_if(heardWhole.begin(), heardWhole.end(),
                            [](const std::string& s) { return s.rfind("replaced ", 0) == 0; }), 1)
        << c.what;
    EXPECT_EQ(std::count(heardWhole.begin(), heardWhole.end(), "textChanged"), 1) << c.what;
  }
}
