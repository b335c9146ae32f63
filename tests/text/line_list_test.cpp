/*
 * Checks how TLightStrings turns text into lines and back, and how it manages its slots. Most
 * tests build a list with listOf or one of the loading calls, then compare linesOf with the
 * expected lines, so contents and count are checked together. Splitting is tested through whole
 * texts, buffers, streams and pieces, which treat NULs and the end of input differently. For long
 * texts, a plain byte-by-byte splitter in this file supplies the expected result. The remaining
 * tests cover joining, comma text, capacity, index errors and copying.
 */
#include "text/line_list.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "support_files/line_lists.h"

namespace {
using text::TLightStrings;
using qmtest::Lines, qmtest::linesOf, qmtest::listOf;
using namespace std::string_literals;

// Converts the expected message, written here in UTF-8, to the CP932 bytes that the list's errors
// carry.
std::string utf8ToCp932(const std::string& utf8) {
  iconv_t cd = iconv_open("CP932", "UTF-8");
  // Twice the input is ample: a Japanese character of three UTF-8 bytes takes two in CP932.
  std::string out(utf8.size() * 2, '\0');
  char* in = const_cast<char*>(utf8.data());
  size_t inLeft = utf8.size(), outLeft = out.size();
  char* w = out.data();
  EXPECT_NE(iconv(cd, &in, &inLeft, &w, &outLeft), static_cast<size_t>(-1));
  iconv_close(cd);
  out.resize(out.size() - outLeft);
  return out;
}

// A text and the lines it should give, shared by the tests of SetText, SetLines and SetCommaText.
struct SplitCase {
  std::string text;
  Lines lines;
};

TEST(LineList, SetTextSplitsAtEveryKindOfLineEndAndStopsAtNul) {
  // An empty text still gives one empty line, but a line end at the very end opens no further
  // line. CR LF is one end, while LF CR is two, so "a\n\rb" has an empty line in the middle.
  const SplitCase cases[] = {
      {"", {""}},
      {"x\r\n", {"x"}},
      {"x\r\n\r\n", {"x", ""}},
      {"a\n\rb", {"a", "", "b"}},
      {"a\rb\nc\r\nd", {"a", "b", "c", "d"}},
      {"a\r", {"a"}},
      {"\n\n", {"", ""}},
      {"a\0b\r\nc"s, {"a"}},
      {"\r\n\0x"s, {""}},
  };
  for (const auto& c : cases) {
    TLightStrings list;
    // A line already in the list must be gone after SetText, which replaces and does not append.
    list.Add("old");
    list.SetText(c.text);
    EXPECT_EQ(linesOf(list), c.lines) << testing::PrintToString(c.text);
    EXPECT_EQ(list.FCapacity(), list.FCount()) << "slots are trimmed to the lines";
  }
}

TEST(LineList, SetLinesKeepsNulsWhereSetTextAndStreamsStopAtThem) {
  // Here a NUL is an ordinary byte, so one left after the last line end makes a line of its own,
  // as in the fourth case.
  const SplitCase cases[] = {
      {"a\0b\r\nline2\r\n"s, {"a\0b"s, "line2"}},
      {"\0"s, {"\0"s}},
      {"\r\n\0x"s, {"", "\0x"s}},
      {"a\0\rb\0\n\0"s, {"a\0"s, "b\0"s, "\0"s}},
      {"x\ry\n"s, {"x", "y"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.text));
    TLightStrings lines;
    lines.SetLines(c.text);
    EXPECT_EQ(linesOf(lines), c.lines);
    EXPECT_EQ(lines.FCapacity(), lines.FCount());
    text::ByteBuffer buffer;
    // The length is passed explicitly because the text holds NULs.
    buffer.append(c.text.data(), c.text.size());
    TLightStrings converted;
    converted.SetTextBuffer(std::move(buffer));
    EXPECT_EQ(linesOf(converted), c.lines) << "a conversion's output is split the same way";
    // The whole-text rule stays where it belongs.
    TLightStrings cut, streamed;
    cut.SetText(c.text);
    text::MemoryStream stream(c.text);
    streamed.LoadFromStream(stream);
    EXPECT_EQ(linesOf(streamed), linesOf(cut));
    EXPECT_EQ(cut.GetText().find('\0'), std::string::npos);
  }
}

// SetText as the rule says: the text stops at a NUL, and lines end at CR LF, CR or LF.
Lines splitByRule(std::string_view t) {
  // Without a NUL, find gives npos and substr keeps the whole text.
  t = t.substr(0, t.find('\0'));
  Lines out;
  std::string line;
  for (std::size_t i = 0; i < t.size(); ++i) {
    if (t[i] != '\r' && t[i] != '\n') {
      line += t[i];
      continue;
    }
    // Steps over the LF of a CR LF so that the pair ends one line. A CR at the end of the text, or
    // before another byte, ends a line alone.
    if (t[i] == '\r' && i + 1 < t.size() && t[i + 1] == '\n') ++i;
    out.push_back(std::exchange(line, {}));
  }
  // Keeps a last line that has no line end, and gives the empty text its single empty line. "a\r"
  // adds nothing here, as its line is already stored.
  if (!line.empty() || out.empty()) out.push_back(line);
  return out;
}

TEST(LineList, SetTextSplitsLongTextsByTheRuleAtEveryOffsetAndLength) {
  // Mostly CR LF lines, short and longer than the blocks the splitting reads at once,
  // with now and then another line end or a NUL.
  std::uint32_t seed = 9;
  // The unsigned arithmetic wraps, which repeats the same sequence on each run. The shift drops
  // the low bits, which vary least in such a generator.
  auto next = [&] { return (seed = seed * 1664525u + 1013904223u) >> 8; };
  const std::string others[] = {"\r", "\n", "\n\r", "\0"s, "\r\r\n"};
  std::string text;
  while (text.size() < 260) {
    text += std::string(next() % 90, static_cast<char>('a' + next() % 26));
    text += next() % 6 ? "\r\n" : others[next() % std::size(others)];
  }
  // Starting at each offset moves the line ends across the block boundaries, and also cuts CR LF
  // pairs apart: a part that starts at the LF begins with an empty line.
  for (std::size_t from = 0; from < text.size(); ++from)
    for (std::size_t length = 0; from + length <= text.size(); ++length) {
      TLightStrings list;
      list.SetText(std::string_view(text).substr(from, length));
      ASSERT_EQ(linesOf(list), splitByRule(std::string_view(text).substr(from, length)))
          << from << "+" << length;
    }
}

TEST(LineList, GetTextEndsEveryLineWithCrLf) {
  // A list without lines joins to nothing, whereas one empty line would give a lone line end.
  EXPECT_EQ(TLightStrings().GetText(), "");
  EXPECT_EQ(listOf({"a"}).GetText(), "a\r\n");
  EXPECT_EQ(listOf({"a", "", "\x82\xa0"}).GetText(), "a\r\n\r\n\x82\xa0\r\n");
  EXPECT_EQ(listOf({"a", "b"}).JoinLines("\n"), "a\nb\n");
  EXPECT_EQ(listOf({"a", ""}).JoinLines("<br>\r\n"), "a<br>\r\n<br>\r\n");
}

TEST(LineList, JoinLinesInPiecesHandsOutJoinLinesWithoutBuildingItWhole) {
  const std::string longLine(200000, 'h');  // longer than any buffer the pieces pass through
  TLightStrings many;
  // With LF ends this makes 10000 times 11, or 110000 bytes, enough that the last check can expect
  // several pieces.
  for (int i = 0; i < 10000; ++i) many.Add("0123456789");
  const struct {
    TLightStrings list;
    std::string lineEnd;
  } cases[] = {
      {TLightStrings(), "\n"},
      {listOf({"a", "", "\x82\xa0"}), "\r\n"},
      {listOf({"a", "b"}), "\n"},
      {listOf({"a", ""}), "<br>\r\n"},
      {listOf({"x", longLine, "y"}), "\n"},
      {many, "\n"},
      {many, "\r\n"},
  };
  for (const auto& c : cases) {
    std::string joined;
    c.list.JoinLinesInPieces(c.lineEnd, [&](std::string_view piece) {
      // Empty pieces are not allowed, so for the empty list the callback must not run at all.
      EXPECT_FALSE(piece.empty());
      joined += piece;
    });
    EXPECT_EQ(joined, c.list.JoinLines(c.lineEnd))
        << c.list.FCount() << " lines, " << testing::PrintToString(c.lineEnd);
  }
  // Only the LF form is required to come in parts; the number of pieces for CR LF is left open.
  int pieces = 0;
  many.JoinLinesInPieces("\n", [&](std::string_view) { ++pieces; });
  EXPECT_GT(pieces, 1) << "a text with other line ends is handed out in parts";
}

TEST(LineList, GrowsThirtyTwoSlotsAtATime) {
  TLightStrings list;
  EXPECT_EQ(list.FCapacity(), 0);
  // Add returns the index of the new line, and the first 32 lines fit one block of slots.
  for (int i = 0; i < 32; ++i) EXPECT_EQ(list.Add(std::to_string(i)), i);
  EXPECT_EQ(list.FCapacity(), 32);
  list.Add("33rd");
  EXPECT_EQ(list.FCapacity(), 64);
  EXPECT_EQ(list.Get(0), "0");
  EXPECT_EQ(list.Get(32), "33rd");
  // Clear gives up the slots as well as the lines.
  list.Clear();
  EXPECT_EQ(list.FCount(), 0);
  EXPECT_EQ(list.FCapacity(), 0);
}

TEST(LineList, SetTextPresizesAtTwentyEightBytesALine) {
  // One line of 280 bytes: room for ten lines is made, then trimmed to one.
  TLightStrings list;
  list.SetText(std::string(280, 'x'));
  EXPECT_EQ(list.FCount(), 1);
  EXPECT_EQ(list.FCapacity(), 1);
  // Many short lines outgrow the estimate and still all arrive.
  std::string many;
  // These are 23890 bytes, so at 28 a line the estimate is about 853 slots, and the list has to
  // grow well beyond it.
  for (int i = 0; i < 5000; ++i) many += std::to_string(i) + "\n";
  list.SetText(many);
  ASSERT_EQ(list.FCount(), 5000);
  EXPECT_EQ(list.Get(4999), "4999");
  EXPECT_EQ(list.FCapacity(), 5000);
}

TEST(LineList, IndexErrorsCarryTheExactMessageAndChangeNothing) {
  const std::string message = utf8ToCp932("インデックスがリストの範囲を超えています");
  TLightStrings list = listOf({"a", "b"});
  // Runs a call that must throw, compares the message byte for byte, then checks that the lines
  // are as before. A call that returns normally is reported as a failure.
  auto expectIndexError = [&](auto&& call) {
    try {
      call();
      ADD_FAILURE() << "no index error";
    } catch (const text::IndexError& e) {
      EXPECT_EQ(e.what(), message);
    }
    EXPECT_EQ(linesOf(list), (Lines{"a", "b"}));
  };
  // With two lines, the refused values lie just outside the valid ranges: index -1 and 2, a
  // capacity below the count, a negative count, and one above kMaxListSize.
  expectIndexError([&] { list.Get(-1); });
  expectIndexError([&] { list.Get(2); });
  expectIndexError([&] { list.SetCapacity(1); });
  expectIndexError([&] { list.SetCapacity(TLightStrings::kMaxListSize + 1); });
  expectIndexError([&] { list.SetCount(-1); });
  expectIndexError([&] { list.SetCount(TLightStrings::kMaxListSize + 1); });
  EXPECT_EQ(list.FCapacity(), 32);
}

TEST(LineList, SetCountAddsEmptyLinesAndDropsTrailingOnes) {
  TLightStrings list = listOf({"a", "b", "c"});
  list.SetCount(1);
  list.Add("d");
  // The third slot held "c" before the count was cut to 1, so this also checks that a slot taken
  // back into use comes up empty.
  list.SetCount(4);
  EXPECT_EQ(linesOf(list), (Lines{"a", "d", "", ""}));
  list.SetCapacity(100);
  EXPECT_EQ(list.FCapacity(), 100);
  // A capacity equal to the count is the smallest one allowed, and loses no lines.
  list.SetCapacity(4);
  EXPECT_EQ(linesOf(list), (Lines{"a", "d", "", ""}));
}

TEST(LineList, IndexOfComparesWholeLinesByteForByte) {
  TLightStrings list = listOf({"Ab", "", "ab", "ab"});
  // Of two equal lines the first is found. "Ab" does not match because case counts, and below "a"
  // is not found because a mere prefix is no match.
  EXPECT_EQ(list.IndexOf("ab"), 2);
  EXPECT_EQ(list.IndexOf(""), 1);
  EXPECT_EQ(list.IndexOf("AB"), -1);
  EXPECT_EQ(list.IndexOf("a"), -1);
}

TEST(LineList, CommaText) {
  EXPECT_EQ(listOf({"a b", "c"}).GetCommaText(), "\"a b\",c");
  // A comma or space puts a line in quotes, but an empty line and one with a quote inside are
  // written bare.
  EXPECT_EQ(listOf({"x,y", "", "q\"r"}).GetCommaText(), "\"x,y\",,q\"r");
  EXPECT_EQ(TLightStrings().GetCommaText(), "");
  std::string longLine(5000, 'z');  // longer than the first work buffer
  EXPECT_EQ(listOf({longLine, "a b"}).GetCommaText(), longLine + ",\"a b\"");

  // Reading is not the exact reverse of writing. A quote inside a word starts a new line, a
  // trailing comma adds no empty one, and CR separates while the LF after it stays with the next
  // line. An unclosed quote runs to the end.
  const SplitCase cases[] = {
      {"a,b", {"a", "b"}},          {"a,", {"a"}},
      {",a", {"", "a"}},            {"\"a b\",c", {"a b", "c"}},
      {"a\rb", {"a", "b"}},         {"", {}},
      {"\"a,b\"", {"a,b"}},         {"a\r\nb", {"a", "\nb"}},
      {"a\"b", {"a", "b"}},         {"\"open", {"open"}},
  };
  for (const auto& c : cases) {
    TLightStrings list = listOf({"old"});
    list.SetCommaText(c.text);
    EXPECT_EQ(linesOf(list), c.lines) << testing::PrintToString(c.text);
  }
}

TEST(LineList, StreamsReadFromAndWriteAtThePosition) {
  TLightStrings list = listOf({"old"});
  text::MemoryStream exhausted("abc");
  exhausted.Seek(3);
  list.LoadFromStream(exhausted);
  EXPECT_EQ(list.FCount(), 0) << "an exhausted stream gives no lines, unlike SetText(\"\")";
  exhausted.Seek(5);
  list.LoadFromStream(exhausted);
  EXPECT_EQ(linesOf(list), Lines{""}) << "past the end, size and position differ: SetText of nothing";

  text::MemoryStream stream("skip|x\r\ny");
  stream.Seek(5);
  // Skips the five bytes of "skip|", which must not show up in the lines.
  list.LoadFromStream(stream);
  EXPECT_EQ(linesOf(list), (Lines{"x", "y"}));

  text::MemoryStream out("0123456789");
  out.Seek(2);
  listOf({"ab"}).SaveToStream(out);
  // The four bytes "ab" CR LF overwrite positions 2 to 5. What lies beyond stays, and the position
  // ends at 6.
  EXPECT_EQ(out.Bytes(), "01ab\r\n6789");
  EXPECT_EQ(out.Position(), 6u);
}

TEST(LineList, LoadFromPiecesJoinsLinesAcrossPiecesAndStopsReadingAtCtrlZ) {
  const struct {
    std::vector<std::string> pieces;
    Lines lines;
    // How many pieces are asked for, not counting the final call that returns 0. After a Ctrl-Z it
    // stays at 1, as the second piece must not be requested.
    std::size_t piecesRead;
  } cases[] = {
      {{"a\r", "\nb"}, {"a", "b"}, 2},  // one CR LF in two pieces
      {{"a\r", "\rb"}, {"a", "", "b"}, 2},
      {{"a", "b\n", "c"}, {"ab", "c"}, 3},
      {{"x\r\n\x1a", "never"}, {"x"}, 1},
  };
  for (const auto& c : cases) {
    std::size_t next = 0;
    TLightStrings list = listOf({"old"});
    list.LoadFromPieces(0, [&](char* buffer, std::size_t room) -> std::size_t {
      // Returning 0 tells the list that the input has ended.
      if (next == c.pieces.size()) return 0;
      const std::string& piece = c.pieces[next++];
      // A piece larger than the room would be cut by copy while its full size was still returned.
      EXPECT_LE(piece.size(), room);
      piece.copy(buffer, room);
      return piece.size();
    });
    EXPECT_EQ(linesOf(list), c.lines) << testing::PrintToString(c.pieces);
    EXPECT_EQ(next, c.piecesRead) << testing::PrintToString(c.pieces);
  }
}

TEST(LineList, AFailedReadKeepsTheLinesEndedBeforeIt) {
  // The counter lives in the lambda, hence mutable: the first call delivers nine bytes, one whole
  // line and the start of another, and the second throws.
  auto readOnceThenFail = [calls = 0](char* buffer, std::size_t) mutable -> std::size_t {
    if (calls++ > 0) throw std::runtime_error("read failed");
    return std::string_view("done\r\nhal").copy(buffer, 9);
  };
  TLightStrings list;
  EXPECT_THROW(list.LoadFromPieces(0, readOnceThenFail), std::runtime_error);
  // Adding a line shows that the list is still usable and that "hal" is neither kept nor joined to
  // what follows.
  list.Add("z");
  EXPECT_EQ(linesOf(list), (Lines{"done", "z"})) << "the unfinished line is dropped";
}

TEST(LineList, CopiesAreIndependent) {
  TLightStrings a = listOf({"x", "y"});
  TLightStrings b = a;
  b.Add("z");
  // After the move only c is read; b is not used again.
  TLightStrings c = std::move(b);
  EXPECT_EQ(linesOf(a), (Lines{"x", "y"}));
  EXPECT_EQ(linesOf(c), (Lines{"x", "y", "z"}));
  // Assigning over a list that already has lines must replace them, not add to them.
  a = c;
  EXPECT_EQ(linesOf(a), (Lines{"x", "y", "z"}));
}

}  // namespace
