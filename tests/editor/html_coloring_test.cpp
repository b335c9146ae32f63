#include "editor/html_coloring.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "editor/html_classifier.h"
#include "platform/sjis_codec.h"
#include "richedit/rich_text_model.h"
#include "richedit/rtf_reader.h"
#include "support_files/files.h"

using namespace editor;
using qmtest::readData;

namespace {

// The header of every document with the default font and colours.
const std::string kDefaultHeader =
    "{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl{\\f0\\fnil MS Sans Serif;}"
    "{\\f1\\fnil\\fcharset2 Symbol;}{\\f2\\fnil\\fprq2\\fcharset128 System;}"
    "{\\f3\\fnil\\fcharset128 \\'82l\\'82r \\'83S\\'83V\\'83b\\'83N;}}\r\n"
    "{\\colortbl\\red0\\green0\\blue0;\\red0\\green0\\blue255;\\red128\\green0\\blue128;"
    "\\red255\\green0\\blue0;\\red0\\green128\\blue0;}\r\n"
    R"rtf(\deflang1041{\info{\horzdoc }{\*\fchars !%),.:\'3b?]\}\'a1\'a3\'a4\'a5\'a7\'a8\'a9\'aa\'ab\'ac\'ad\'ae\'af\'b0\'de\'df\'81\'41\'81\'42\'81\'43\'81\'44\'81\'45\'81\'46\'81\'47\'81\'48\'81\'49\'81\'4a\'81\'4b\'81\'52\'81\'53\'81\'54\'81\'55\'81\'58\'81\'5b\'81\'66\'81\'68\'81\'6a\'81\'6c\'81\'6e\'81\'70\'81\'72\'81\'74\'81\'76\'81\'78\'81\'7a\'81\'8b\'81\'8c\'81\'8d\'81\'8e\'81\'91\'81\'93\'81\'f1\'82\'9f\'82\'a1\'82\'a3\'82\'a5\'82\'a7\'82\'c1\'82\'e1\'82\'e3\'82\'e5\'82\'ec\'83\'40\'83\'42\'83\'44\'83\'46\'83\'48\'83\'62\'83\'83\'83\'85\'83\'87\'83\'8e\'83\'95\'83\'96}{\*\lchars $([\{\'a2\'81\'65\'81\'67\'81\'69\'81\'6b\'81\'6d\'81\'6f\'81\'71\'81\'73\'81\'75\'81\'77\'81\'79\'81\'8f\'81\'90\'81\'92}})rtf"
    "\r\n";

// Writes expected bodies briefly: $P is the format prefix, $0..$5 the class switches.
std::string expand(const std::string& pattern, const std::string& prefix,
                   const std::array<std::string, 6>& sw) {
  std::string out;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '$' && i + 1 < pattern.size()) {
      char c = pattern[++i];
      if (c == 'P') out += prefix;
      else out += sw[c - '0'];
    } else {
      out += pattern[i];
    }
  }
  return out;
}

const std::array<std::string, 6> kDefaultSwitches = {" ", "\\cf1 ", "\\cf2 ", "\\cf3 ", "\\cf4 ", "\\cf3 "};

// The body of the document for `text`, checked to sit between the fixed parts.
std::string bodyOf(const std::string& text, const ColoringFields& f = {}) {
  std::string doc = ColoredRtf(text, f);
  std::string head = "\\pard" + FormatPrefix(f.FontSize, f.FontStyle) + " ";
  std::size_t at = doc.find(head);
  EXPECT_NE(at, std::string::npos);
  EXPECT_EQ(doc.substr(doc.size() - 8), "\r\n\\par }");
  at += head.size();
  return doc.substr(at, doc.size() - 8 - at);
}

// Bytes of the \'hh escapes in one group of the header, e.g. "\*\fchars ".
std::string groupBytes(const std::string& doc, const std::string& name) {
  std::size_t at = doc.find(name);
  std::string bytes;
  for (std::size_t i = at + name.size(); doc[i] != '}' || doc[i - 1] == '\\'; ++i) {
    if (doc[i] == '\\' && doc[i + 1] == '\'') {
      bytes += static_cast<char>(std::stoi(doc.substr(i + 2, 2), nullptr, 16));
      i += 3;
    } else if (doc[i] != '\\') {
      bytes += doc[i];
    }
  }
  return bytes;
}

int sjisChars(const std::string& bytes) {
  int n = 0;
  for (std::size_t i = 0; i < bytes.size(); ++n) {
    unsigned char c = static_cast<unsigned char>(bytes[i]);
    i += ((c >= 0x81 && c <= 0x9F) || c >= 0xE0) ? 2 : 1;
  }
  return n;
}

}  // namespace

TEST(HtmlColoring, WorkedExampleByteForByte) {
  std::string expected = kDefaultHeader +
                         "\\pard\\plain\\f3\\fs22 "
                         "<\\plain\\f3\\fs22\\cf1 A \\plain\\f3\\fs22\\cf2 "
                         "\\plain\\f3\\fs22\\cf2 HREF=\\plain\\f3\\fs22\\cf3 x\\plain\\f3\\fs22>"
                         "\\plain\\f3\\fs22\\cf3 &amp;\\plain\\f3\\fs22 "
                         "\r\n\\par "
                         "\r\n\\par }";
  EXPECT_EQ(ColoredRtf("<A HREF=x>&amp;\r\n", ColoringFields{}), expected);
}

TEST(HtmlColoring, EmptyTextIsHeaderAndClosingOnly) {
  std::string doc = ColoredRtf("", ColoringFields{});
  EXPECT_EQ(doc, kDefaultHeader + "\\pard\\plain\\f3\\fs22 \r\n\\par }");
  // The line-breaking groups hold the 83 characters that may not begin a line and
  // the 19 that may not end one.
  EXPECT_EQ(sjisChars(groupBytes(doc, "{\\*\\fchars ")), 83);
  EXPECT_EQ(sjisChars(groupBytes(doc, "{\\*\\lchars ")), 19);
}

TEST(HtmlColoring, FormatPrefixBySizeAndStyle) {
  struct Case { int size; std::uint8_t style; const char* prefix; };
  for (const Case& c : std::vector<Case>{{11, 0, "\\plain\\f3\\fs22"},
                                         {9, fsBold, "\\plain\\f3\\fs18\\b"},
                                         {12, fsItalic, "\\plain\\f3\\fs24\\i"},
                                         {10, fsBold | fsItalic, "\\plain\\f3\\fs20\\b\\i"},
                                         // a size from a hand-edited store, doubled past int
                                         {2000000000, 0, "\\plain\\f3\\fs4000000000"}})
    EXPECT_EQ(FormatPrefix(c.size, c.style), c.prefix) << c.size << " " << int(c.style);
}

TEST(HtmlColoring, ColorTableHoldsEachColourOnce) {
  struct Case {
    const char* what;
    std::array<ColorValue, 5> colors;  // tag, opt, value, comment, mark
    const char* table;
    std::array<std::string, 6> switches;
  };
  const std::vector<Case> cases = {
      {"defaults", {16711680, 8388736, 255, 32768, 255},
       "{\\colortbl\\red0\\green0\\blue0;\\red0\\green0\\blue255;\\red128\\green0\\blue128;"
       "\\red255\\green0\\blue0;\\red0\\green128\\blue0;}",
       kDefaultSwitches},
      {"attribute names in the tag colour", {16711680, 16711680, 255, 32768, 255},
       "{\\colortbl\\red0\\green0\\blue0;\\red0\\green0\\blue255;\\red255\\green0\\blue0;"
       "\\red0\\green128\\blue0;}",
       {" ", "\\cf1 ", "\\cf1 ", "\\cf2 ", "\\cf3 ", "\\cf2 "}},
      {"a black class", {16711680, 8388736, 255, 0, 255},
       "{\\colortbl\\red0\\green0\\blue0;\\red0\\green0\\blue255;\\red128\\green0\\blue128;"
       "\\red255\\green0\\blue0;}",
       {" ", "\\cf1 ", "\\cf2 ", "\\cf3 ", " ", "\\cf3 "}},
      {"byte order, high byte unused", {0x0A332211, 0, 0, 0, 0x0A332211},
       "{\\colortbl\\red0\\green0\\blue0;\\red17\\green34\\blue51;}",
       {" ", "\\cf1 ", " ", " ", " ", "\\cf1 "}},
  };
  for (const Case& c : cases) {
    ColoringFields f;
    f.TagColor = c.colors[0];
    f.OptColor = c.colors[1];
    f.ValueColor = c.colors[2];
    f.ComColor = c.colors[3];
    f.MarkColor = c.colors[4];
    ColorTable t = MakeColorTable(f);
    EXPECT_EQ(t.rtf, c.table) << c.what;
    EXPECT_EQ(t.switches, c.switches) << c.what;
    EXPECT_NE(ColoredRtf("", f).find(std::string("\r\n") + c.table + "\r\n"), std::string::npos)
        << c.what;
  }
}

TEST(HtmlColoring, BodyByCase) {
  struct Case { const char* text; const char* body; };
  const std::vector<Case> cases = {
      {"<B>", "<$P$1B$P>"},
      {"<a >", "<$P$1a $P$2$P>"},
      {"<input checked>", "<$P$1input $P$2$P$2checked$P>"},
      {"<a b=c=d>", "<$P$1a $P$2$P$2b=$P$3c=d$P>"},
      {"<a b=\"x y\" c=1>", "<$P$1a $P$2$P$2b=$P$3\"x y\"$P$2 $P$2c=$P$31$P>"},
      // A line break after a closing quote stays with the value.
      {"<a b=\"x\"\r\nc>", "<$P$1a $P$2$P$2b=$P$3\"x\"\r\n\\par $P$2c$P>"},
      // A line break inside quotes ends the segment; the next line is attribute text.
      {"<a b=\"x\r\ny\">", "<$P$1a $P$2$P$2b=$P$3\"x\r\n\\par $P$2y\"$P>"},
      // One line break out for each CR LF in, also for an empty line inside a tag.
      {"<a\r\n\r\nb=1>", "<$P$1a\r\n\\par $P$2$P$2\r\n\\par $P$2b=$P$31$P>"},
      {"<!-- x -->", "<$P$4!-- x --$P>"},
      {"<!-->", "<$P$4!--$P>"},
      {"<!--a->b-->", "<$P$4!--a->b--$P>"},
      {"<!--->", "<$P$4!---$P>"},
      // Comments do not nest, and quotes do not hide a ">": the first one ends the tag.
      {"<!-- a <!-- b --> -->", "<$P$4!-- a <!-- b --$P> -->"},
      {"<p title=\"a>b\">", "<$P$1p $P$2$P$2title=$P$3\"a$P>b\">"},
      {"<!DOCTYPE html>", "<$P$4!DOCTYPE html$P>"},
      {"<!doctype html>", "<$P$4!doctype html$P>"},
      {"<!ELEMENT a>", "<$P$1!ELEMENT $P$2$P$2a$P>"},
      // An unclosed comment is an unterminated tag; the last byte stays ordinary text.
      {"<!-- x", "<$P$1!-- $P$0x"},
      // The class-0 switch ends the prefix, so a digit after the fragment stays text.
      {"<a1", "<$P$1a$P$01"},
      {"<b<i>", "<$P$1b$P$0<$P$1i$P>"},
      {"a<", "a<"},
      {"a>b", "a>b"},
      {"a\r\nb", "a\r\n\\par b"},
      {"x&lt;y", "x$P$5&lt;$P$0y"},
      {"&a;;", "$P$5&a;$P$0;"},
      {"&x <b>y;", "$P$5&x <$P$1b$P>y;$P$0"},
      {"{a\\b}", "\\{a\\\\b\\}"},
      {"<a b=\"{\\}\">", "<$P$1a $P$2$P$2b=$P$3\"\\{\\\\\\}\"$P>"},
      {"<!--{-->", "<$P$4!--\\{--$P>"},
      // A lone CR still makes one line break and keeps the byte after it.
      {"<a\rb>", "<$P$1a\r\n\\par $P$2$P$2b$P>"},
      {"<a b=\"x\"\ry>", "<$P$1a $P$2$P$2b=$P$3\"x\"\r\n\\par $P$2y$P>"},
      {"<{a<", "<$P$1\\{a$P$0<"},
      {"\x82\xA0", "\\'82\\'A0"},
      // A trail byte below 80 is itself (ア), but a trail "\\", "{" or "}" is escaped
      // (表, ボ, マ), also in a tag; a lone backslash after a pair is still a backslash.
      {"\x83\x41", "\\'83A"},
      {"\x95\x5C\x83\x7B\x83\x7D", "\\'95\\'5C\\'83\\'7B\\'83\\'7D"},
      {"<p \x95\x5C=\x95\x5C>", "<$P$1p $P$2$P$2\\'95\\'5C=$P$3\\'95\\'5C$P>"},
      {"\x83\x83\\", "\\'83\\'83\\\\"},
      {"\xB1", "\\'B1"},
      {"<p title=\"\x82\xA0\">", "<$P$1p $P$2$P$2title=$P$3\"\\'82\\'A0\"$P>"},
  };
  const std::string fp = FormatPrefix(11, 0);
  for (const Case& c : cases)
    EXPECT_EQ(bodyOf(c.text), expand(c.body, fp, kDefaultSwitches)) << c.text;
}

TEST(HtmlColoring, StyleAndBlackClassReachTheBody) {
  ColoringFields f;
  f.FontSize = 9;
  f.FontStyle = fsBold | fsItalic;
  f.ComColor = 0;
  EXPECT_EQ(bodyOf("<!--x--><b>", f),
            "<\\plain\\f3\\fs18\\b\\i !--x--\\plain\\f3\\fs18\\b\\i>"
            "<\\plain\\f3\\fs18\\b\\i\\cf1 b\\plain\\f3\\fs18\\b\\i>");
}

TEST(HtmlColoring, FontNameIsEscaped) {
  ColoringFields f;
  // IPAゴシック, then ソ, whose trail byte is a backslash.
  f.FontName = "IPA\x83S\x83V\x83" "b\x83N\x83\\";
  std::string doc = ColoredRtf("", f);
  EXPECT_NE(doc.find("{\\f3\\fnil\\fcharset128 IPA\\'83S\\'83V\\'83b\\'83N\\'83\\'5C;}}\r\n"),
            std::string::npos);
}

TEST(HtmlColoring, ChunksByCase) {
  using Chunks = std::vector<std::pair<std::string, int>>;
  struct Case { const char* text; Chunks chunks; };
  const std::vector<Case> cases = {
      {"", {}},
      {"<A HREF=x>&amp;\r\n", {{"<", 0}, {"A ", 1}, {"HREF=", 2}, {"x", 3}, {">", 0},
                               {"&amp;", 5}, {"\r\n", 0}}},
      {"<B>", {{"<", 0}, {"B", 1}, {">", 0}}},
      {"a<!-- x -->b", {{"a<", 0}, {"!-- x --", 4}, {">b", 0}}},
      {"<!DOCTYPE html>", {{"<", 0}, {"!DOCTYPE html", 4}, {">", 0}}},
      {"<a\r\nb=\"1\" c\r\nd>", {{"<", 0}, {"a\r\n", 1}, {"b=", 2}, {"\"1\"", 3}, {" ", 2},
                                {"c\r\n", 2}, {"d", 2}, {">", 0}}},
      // No look-ahead: the line break after a quote is a segment of its own.
      {"<a b=\"x\"\r\nc>", {{"<", 0}, {"a ", 1}, {"b=", 2}, {"\"x\"", 3}, {"\r\n", 2},
                           {"c", 2}, {">", 0}}},
      {"<a b=\"x\r\ny\">", {{"<", 0}, {"a ", 1}, {"b=", 2}, {"\"x\r\n", 3}, {"y\"", 2},
                           {">", 0}}},
      {"<a >", {{"<", 0}, {"a ", 1}, {">", 0}}},
      {"<p title=\"a>b\">", {{"<", 0}, {"p ", 1}, {"title=", 2}, {"\"a", 3}, {">b\">", 0}}},
      // The unterminated tag takes the byte that ends it; the scan resumes one further.
      {"<a <b>x", {{"<", 0}, {"a <", 1}, {"b>x", 0}}},
      {"<a <<b>", {{"<", 0}, {"a <", 1}, {"<b>", 0}}},
      {"x&lt;y", {{"x", 0}, {"&lt;", 5}, {"y", 0}}},
      {"a<", {{"a<", 0}}},
      // A second "&" sends the first one's text out in black; a ";" after a tag takes the
      // tag's ">" into the reference.
      {"&a&b;", {{"&a", 0}, {"&b;", 5}}},
      {"&x<b>y;z", {{"&x<", 0}, {"b", 1}, {">y;", 5}, {"z", 0}}},
      {"<a\rb>", {{"<", 0}, {"a\r", 1}, {"b", 2}, {">", 0}}},
      {"\x82\xA0<p>\x82\xA2", {{"\x82\xA0<", 0}, {"p", 1}, {">\x82\xA2", 0}}},
  };
  for (const Case& c : cases) {
    Chunks got;
    std::string joined;
    for (const ColorChunk& ch : ColoredChunks(c.text)) {
      got.emplace_back(std::string(ch.bytes), ch.colorClass);
      joined += ch.bytes;
    }
    EXPECT_EQ(got, c.chunks) << c.text;
    EXPECT_EQ(joined, c.text);
    // Each byte in its chunk's class; the empty text, which has no storage, too.
    std::vector<std::uint8_t> classes;
    for (const auto& [bytes, colorClass] : c.chunks)
      classes.insert(classes.end(), bytes.size(), static_cast<std::uint8_t>(colorClass));
    EXPECT_EQ(ColoredClasses(c.text), classes) << c.text;
  }
}

// A megabyte of unclosed "<!--" or "<!DOCTYPE": each looks for its end up to the end of
// the text, and a failed search is remembered, so that this runs in one pass; and
// each is still coloured as an unterminated tag.
TEST(HtmlColoring, UnclosedCommentsTakeOnePass) {
  for (const char* unit : {"<!--", "<!DO", "<!-- <!DOCTYPE "}) {
    std::string text;
    while (text.size() < (1u << 20)) text += unit;
    std::string rtf = ColoredRtf(text, ColoringFields{});
    std::vector<ColorChunk> chunks = ColoredChunks(text);
    // Still unterminated tags, each taking the "<" that ends it.
    ASSERT_GT(chunks.size(), 1u) << unit;
    EXPECT_EQ(chunks[1].colorClass, ccTag) << unit;
    EXPECT_EQ(chunks[1].bytes, text.substr(1, text.find('<', 1))) << unit;
    EXPECT_EQ(rtf.substr(rtf.size() - 8), "\r\n\\par }") << unit;
  }
}

// Our own reader of the control is the first judge: the text comes back byte for byte,
// each byte in its class's colour and in the document's font.
TEST(HtmlColoring, PagesReadBackInTheirColours) {
  ColoringFields f;
  f.ComColor = 0;             // a black class
  f.OptColor = f.TagColor;    // a shared entry
  f.MarkColor = 0x00336699;
  f.FontSize = 10;
  f.FontStyle = fsItalic;
  for (const char* name : {"coloring_homepage.html", "coloring_diary.html",
                           "coloring_shop.html", "coloring_guide.html"}) {
    std::string text = readData(name);
    ASSERT_GT(text.size(), 1000u) << name;
    richedit::RichTextModel model;
    richedit::readRtf(ColoredRtf(text, f), model);
    ASSERT_EQ(model.text(), text) << name;
    std::size_t at = 0;
    for (const ColorChunk& chunk : ColoredChunks(text)) {
      for (std::size_t i = 0; i < chunk.bytes.size(); ++i, ++at) {
        char c = text[at];
        const richedit::TextStyle& s = model.style(model.styleAt(at));
        ASSERT_EQ(s.font, f.FontName) << name << " at " << at;
        ASSERT_EQ(s.halfPoints, 20) << name << " at " << at;
        ASSERT_TRUE(s.italic && !s.bold) << name << " at " << at;
        if (c == '\r' || c == '\n') continue;  // line breaks carry no visible colour
        ASSERT_EQ(s.color, f.colorOf(chunk.colorClass))
            << name << " at " << at << ": " << text.substr(at, 20);
      }
    }
  }
}

TEST(HtmlColoring, MalformedTextsReadBackUnchanged) {
  for (const char* text : {"<a1", "<b<i>2", "<!-- x", "&x <b>y;z", "&a;;9", "{a\\b}<{a<",
                           "<a b=\"x\r\ny\">", "<a\r\n\r\nb=1>", "<a b=\"x\"\r\n c>",
                           "\x83\x5C\x95\x5C\x83\x7B", "\xB1\xDF<", "<!-->x", "<", "",
                           "\r\n", "a>b", "<a\r\n"}) {
    for (std::uint8_t style : {0, fsBold | fsItalic}) {
      ColoringFields f;
      f.FontStyle = style;
      richedit::RichTextModel model;
      richedit::readRtf(ColoredRtf(text, f), model);
      EXPECT_EQ(model.text(), text) << text << " style " << int(style);
    }
  }
}

namespace {

// Recorded outputs: a line per case, its name and a digest of the document and of the
// chunks, for the fixtures and for texts made at random of the pieces the rules look at.
constexpr const char* kRecordedName = "coloring_recorded.txt";

struct Digest {
  std::uint64_t h = 14695981039346656037ull;
  void add(std::string_view bytes) {
    for (char c : bytes) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  }
  void addLength(std::size_t n) { add(std::to_string(n) + ":"); }
  std::string hex() const {
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
    return buf;
  }
};

// Fields that make every class's switch differ from the defaults' in a way of its own.
ColoringFields unusualFields() {
  ColoringFields f;
  f.ComColor = 0;
  f.OptColor = f.TagColor;
  f.MarkColor = 0x00336699;
  f.FontSize = 10;
  f.FontStyle = fsBold | fsItalic;
  return f;
}

void addOutputs(std::string_view text, Digest& rtf, Digest& chunks) {
  for (const ColoringFields& f : {ColoringFields{}, unusualFields()}) {
    std::string doc = ColoredRtf(text, f);
    rtf.addLength(doc.size());
    rtf.add(doc);
  }
  for (const ColorChunk& c : ColoredChunks(text)) {
    chunks.addLength(c.bytes.size());
    chunks.add(c.bytes);
    chunks.add(std::string(1, static_cast<char>('0' + c.colorClass)));
  }
}

// Texts of up to 40 pieces; mt19937's sequence is the same everywhere.
std::string randomText(std::mt19937& rng) {
  static const char* const kPieces[] = {
      "<", ">", "<!--", "-->", "--", "-", "!", "<!DOCTYPE ", "<!do", "D", "o", " ", " ",
      "\r\n", "\r\n", "\r", "\n", "\"", "=", "&", ";", "&amp;", "a", "B", "1", "p", "title",
      "\x82\xA0", "\x95\x5C", "\x83\x7B", "\x83\x7D", "\xB1", "{", "}", "\\", "\x83",
      "<a href=\"", "\">", "<br>", "</p>"};
  constexpr std::size_t kCount = sizeof kPieces / sizeof kPieces[0];
  std::string text;
  for (std::uint32_t n = rng() % 41; n > 0; --n) text += kPieces[rng() % kCount];
  return text;
}

std::vector<std::string> recordedLines() {
  std::vector<std::string> lines;
  for (const char* name : {"coloring_homepage.html", "coloring_diary.html",
                           "coloring_shop.html", "coloring_guide.html"}) {
    Digest rtf, chunks;
    addOutputs(readData(name), rtf, chunks);
    lines.push_back(std::string(name) + " " + rtf.hex() + " " + chunks.hex());
  }
  std::mt19937 rng(20240611);
  for (int group = 0; group < 40; ++group) {
    Digest rtf, chunks;
    for (int k = 0; k < 100; ++k) addOutputs(randomText(rng), rtf, chunks);
    lines.push_back("random" + std::to_string(group) + " " + rtf.hex() + " " + chunks.hex());
  }
  return lines;
}

}  // namespace

// Both ways of colouring give what they gave when the file was recorded. To record it
// anew after a deliberate change, run with QM_RECORD_COLORING set to the file to write.
TEST(HtmlColoring, OutputsAsRecorded) {
  std::vector<std::string> lines = recordedLines();
  if (const char* path = std::getenv("QM_RECORD_COLORING")) {
    std::string all;
    for (const std::string& l : lines) all += l + "\n";
    qmtest::writeFile(path, all);
    GTEST_SKIP() << "recorded into " << path;
  }
  std::string recorded = readData(kRecordedName);
  ASSERT_FALSE(recorded.empty()) << kRecordedName;
  std::string got;
  for (const std::string& l : lines) got += l + "\n";
  EXPECT_EQ(got, recorded);
}

// The whole-text runs are what the document shows: filling a control from them would
// give each byte the colour that loading the RTF gives it.
TEST(HtmlColoring, WholeTextRunsColourAsTheDocument) {
  const ColoringFields f = unusualFields();
  std::vector<std::string> texts;
  for (const char* name : {"coloring_homepage.html", "coloring_shop.html"})
    texts.push_back(readData(name));
  // Only texts that the control holds unchanged: a lone CR or LF comes back as CR LF.
  auto crLfOnly = [](const std::string& t) {
    for (std::size_t i = 0; i < t.size(); ++i) {
      if (t[i] == '\r' && (i + 1 == t.size() || t[i + 1] != '\n')) return false;
      if (t[i] == '\n' && (i == 0 || t[i - 1] != '\r')) return false;
    }
    return true;
  };
  std::mt19937 rng(7);
  while (texts.size() < 300)
    if (std::string t = randomText(rng); crLfOnly(t)) texts.push_back(t);
  for (const std::string& text : texts) {
    richedit::RichTextModel model;
    richedit::readRtf(ColoredRtf(text, f), model);
    ASSERT_EQ(model.text(), text);
    std::string joined;
    WalkColorRuns(text, kWholeTextRules, [&](const ColorRun& run) {
      ColorValue color = run.tagEnd ? 0 : f.colorOf(run.colorClass);
      for (std::size_t i = 0; i < run.bytes.size(); ++i) {
        std::size_t at = joined.size() + i;
        if (text[at] == '\r' || text[at] == '\n') continue;  // line breaks show no colour
        ASSERT_EQ(model.style(model.styleAt(at)).color, color) << text << " at " << at;
      }
      joined += run.bytes;
    });
    EXPECT_EQ(joined, text);
  }
}

namespace {

// randomText with what only foreign files bring spliced in anywhere, even inside a
// double-byte character: control bytes, NUL, form feeds, stray lead and high bytes, lone
// line ends, Japanese.
std::string foreignText(std::mt19937& rng) {
  static const std::string kOdd[] = {
      std::string(1, '\0'), "\f", "\x01", "\x1B", "\x7F", "\x80", "\xA0", "\xFD", "\xFF",
      "\x81", "\xFC", "\x83\r\n", "\r", "\n", "\n\r", "\r\r\n", "\x83", "<\r", "=\n",
      platform::sj("漢字の表"), platform::sj("ソフト")};
  std::string text = randomText(rng);
  for (std::uint32_t n = rng() % 9; n > 0; --n)
    text.insert(rng() % (text.size() + 1), kOdd[rng() % std::size(kOdd)]);
  return text;
}

// Fields whose font name and size the document cannot carry as they are, and colours
// with the unused byte set.
ColoringFields awkwardFields(int fontSize) {
  ColoringFields f;
  f.FontName = "IPA;Gothic";
  f.FontSize = fontSize;
  f.FontStyle = fsBold;
  f.TagColor = 0xFF0000FF;
  f.OptColor = 0x01000000;
  f.ValueColor = 0x00123456;
  f.ComColor = 0x00654321;
  f.MarkColor = 0x00ABCDEF;
  return f;
}

}  // namespace

// Filling the control straight from the runs gives what loading the document gives:
// bytes, the style of each, the style table in its order, the cut at the maximum length
// and one reset for the listeners.
TEST(HtmlColoring, ColoredTextIsWhatTheDocumentLoads) {
  struct Resets : richedit::TextListener {
    int n = 0;
    void textReplaced(const richedit::TextChange&) override { ADD_FAILURE() << "replaced"; }
    void textReset() override { ++n; }
    void stylesChanged(std::size_t, std::size_t) override { ADD_FAILURE() << "styles"; }
  };
  ColoringFields trailing;
  trailing.FontName = "IPAGothic \r\n ";
  trailing.FontStyle = fsItalic;
  const std::vector<ColoringFields> fields = {ColoringFields{}, unusualFields(),
                                              awkwardFields(2000000000), awkwardFields(-3),
                                              trailing};
  std::vector<std::string> texts = {"", "\r", "\n", "a\rb", "\x83", "<a\r\n", "&a;",
                                    std::string("x\0y\f<a\0>", 9)};
  for (const char* name : {"coloring_homepage.html", "coloring_diary.html",
                           "coloring_shop.html", "coloring_guide.html"})
    texts.push_back(readData(name));
  std::mt19937 rng(11);
  while (texts.size() < 400) texts.push_back(foreignText(rng));
  for (std::size_t k = 0; k < texts.size(); ++k) {
    const std::string& text = texts[k];
    const ColoringFields& f = fields[k % fields.size()];
    // Every third text is cut, somewhere inside.
    const std::size_t most = k % 3 == 2 ? text.size() / 2 : richedit::RichTextModel::kDefaultMaxLength;
    richedit::RichTextModel loaded, filled;
    Resets loadedHeard, filledHeard;
    loaded.setMaxLength(most);
    filled.setMaxLength(most);
    loaded.addListener(&loadedHeard);
    filled.addListener(&filledHeard);
    bool truncated = richedit::readRtf(ColoredRtf(text, f), loaded).truncated;
    richedit::StyledText direct = ColoredText(text, f);
    EXPECT_EQ(direct.text.size() > most, truncated) << k;
    filled.assign(std::move(direct));
    ASSERT_EQ(filled.text(), loaded.text()) << k;
    for (std::size_t i = 0; i < loaded.size(); ++i)
      ASSERT_EQ(filled.styleAt(i), loaded.styleAt(i)) << k << " at " << i;
    ASSERT_TRUE(filled.styleTable() == loaded.styleTable()) << k;
    EXPECT_EQ(filledHeard.n, 1) << k;
    EXPECT_EQ(loadedHeard.n, 1) << k;
  }
}
