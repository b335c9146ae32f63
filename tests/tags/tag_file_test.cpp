/*
 * Checks the tag file reader and writer against each other and against texts built by hand. Sets
 * are written to the program folder and read back, or texts made of page, tag and attribute blocks
 * go straight to the parser, and the result is compared field by field. The tests hold the reader
 * to two rules: a refused text or a failed read leaves the caller's set as it was, and a count
 * covers no more than what was read. A small file kept as a list of lines serves the tests that
 * change or cut single lines. The last tests cover input and output errors and the names that may
 * be used as files.
 */
#include "tags/tag_file.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>

#include <filesystem>

#include "platform/error.h"
#include "platform/paths.h"
#include "platform/sjis_codec.h"
#include "support_files/sjis_files.h"
#include "tags/bare_name.h"
#include "tags/tag_sets.h"

using namespace tags;
using platform::sj;
using qmtest::bytesOf, qmtest::put, qmtest::crlfLines, qmtest::firstDifference;
using qmtest::pageBlock, qmtest::tagBlock, qmtest::colBlock, qmtest::emptySet, qmtest::copyOf;

namespace {

// The tests append a bare name to this without a separator, so the folder is expected to end in
// one.
std::string home() { return platform::programFolder(); }

// Two pages; fields with Japanese text, ポ (whose second byte is "|"), spaces at their
// ends, numbers at the ends of their range, and a tag using every attribute slot.
std::unique_ptr<TTagSet> sampleSet() {
  auto set = emptySet();
  set->PageCount = 2;
  TPage& basic = set->TagPages[0];
  basic.Name = sj("基本");
  basic.Count = 2;
  // The initializer follows the order of the fields, which is also the order of a tag's ten lines
  // in the file.
  basic.Tags[0] = {sj("太字"), tkTag, "<B>", "B", "<B></B>", tsShown, "bold.png",
                   sj("文字を太くします"), "120", 0, {}};
  TTag& link = basic.Tags[1];
  link = {sj("  リンク "), tkTag, "<A>", "A", sj("<A HREF=\"\">|ポ|</A>"), tsHidden, "", "", "",
          2, {}};
  link.Cols[0] = {"HREF", okUrl, oqQuoted, sj("リンク先"), ""};
  link.Cols[1] = {"TARGET", okList, oqBare, "", "_blank|_top| "};
  TPage& second = set->TagPages[1];
  second.Count = 1;  // a page without a name
  TTag& many = second.Tags[0];
  // The smallest int is written as a subtraction because 2147483648 does not fit an int, and the
  // wider type of -2147483648 could be refused as narrowing inside braces.
  many = {"&nbsp;", tkText, "", "", "&nbsp;", -2147483647 - 1, sj("空白.png"), " ", "x", kMaxCols, {}};
  // Slot 0 gets the largest kind, 255, and slot 1 the largest int in its third field; slots 0, 3,
  // 6, 9 and 12 get a list holding a bar.
  for (int c = 0; c < kMaxCols; ++c)
    many.Cols[c] = {"C" + std::to_string(c), static_cast<std::uint8_t>(c == 0 ? 255 : c % 5),
                    c == 1 ? 2147483647 : c % 2, sj("ヒント") + std::to_string(c), c % 3 ? "" : "a|b"};
  return set;
}

// A one-page, one-tag, one-attribute file as the writer gives it; the integer fields
// are lines 3, 6, 10, 14, 17 and 18.
const std::vector<std::string> kSmallFile = {
    "Version 1.13", "//Page//",  "P",           "1",   "//Tag//",         "N",
    "1",            "D",         "E",           "F",   "0",               "I.png",
    "H",            "7",         "1",           "//TagCol//", "C",        "3",
    "1",            "CH",        "L",           "//EndTagCol//", "//EndTag//", "//EndPage//"};

// Returns the set even when the text is refused: the expectation records the failure and the test
// goes on with an empty or partial result.
std::unique_ptr<TTagSet> parsed(const std::string& text) {
  auto set = emptySet();
  EXPECT_TRUE(ParseTagFile(text, *set)) << text;
  return set;
}

std::string replaced(std::string s, const std::string& from, const std::string& to) {
  // The search goes on behind the inserted text, so a replacement may contain the text it
  // replaces, as the end markers below do. An empty search text would never finish.
  for (std::size_t at = s.find(from); at != s.npos; at = s.find(from, at + to.size()))
    s.replace(at, from.size(), to);
  return s;
}

}  // namespace

TEST(TagFile, WrittenSetReadsBackFieldForField) {
  auto set = sampleSet();
  WriteTagFile(*set, home(), "round.tag");
  // The target starts with other content, so anything the reader did not overwrite would show as a
  // difference.
  auto live = parsed(pageBlock("old", "1", tagBlock("X", "0")));
  ASSERT_TRUE(ReadTagFile(*live, home(), "round.tag"));
  EXPECT_EQ(firstDifference(*live, *set), "");
}

TEST(TagFile, WriterGivesTheLinesInTheirOrder) {
  auto set = emptySet();
  set->PageCount = 1;
  set->TagPages[0].Name = "P";
  set->TagPages[0].Count = 1;
  TTag& tag = set->TagPages[0].Tags[0];
  tag = {"N", tkText, "D", "E", "F", tsShown, "I.png", "H", "7", 1, {}};
  tag.Cols[0] = {"C", okColor, oqBare, "CH", "L"};
  // The old file is longer than the new one, so a tail left behind would show in the byte
  // comparison.
  put(home() + "small.tag", std::string(5000, 'x'));  // replaced whole
  WriteTagFile(*set, home(), "small.tag");
  EXPECT_EQ(bytesOf(home() + "small.tag"), crlfLines(kSmallFile));
}

TEST(TagFile, EmptyFilesGiveASetWithoutPages) {
  auto empty = emptySet();
  for (const char* text : {"", "Version 1.13\r\n", "Version 1.13", "Version 2.0\r\n\r\n"}) {
    put(home() + "empty.tag", text);
    // Starts from a full set: a file without pages must clear it, not just add nothing to it.
    auto live = sampleSet();
    ASSERT_TRUE(ReadTagFile(*live, home(), "empty.tag")) << text;
    EXPECT_EQ(firstDifference(*live, *empty), "") << text;
  }
  WriteTagFile(*empty, home(), "written.tag");
  EXPECT_EQ(bytesOf(home() + "written.tag"), "Version 1.13\r\n");
}

TEST(TagFile, LayoutAroundTheBlocksDoesNotMatter) {
  auto set = sampleSet();
  const std::string canonical = TagFileText(*set);
  std::string between = canonical;
  for (const char* end : {"//EndTagCol//\r\n", "//EndTag//\r\n", "//EndPage//\r\n"})
    between = replaced(between, end, std::string(end) + "\r\n; foreign line\r\n   \r\n");
  // The //Page// behind the NUL has no fields and would make the text invalid if it were read, so
  // its acceptance shows that reading stopped at the NUL.
  const std::string variants[] = {
      canonical.substr(canonical.find("\r\n") + 2),  // without the version line
      "Version 0.1\r\n" + canonical.substr(canonical.find("\r\n") + 2),
      "\r\nforeign\r\n" + between,
      replaced(canonical, "\r\n", "\n"),
      replaced(canonical, "\r\n", "\r"),
      canonical + std::string(1, '\0') + "//Page//\r\n",  // a NUL ends the text
  };
  for (const std::string& text : variants) EXPECT_EQ(firstDifference(*parsed(text), *set), "") << text;
}

TEST(TagFile, AttributeKindKeepsItsLowEightBits) {
  // For example, 260 is 256 + 4 and gives 4, -1 has all its low bits set and gives 255, and the
  // smallest int has none of them set and gives 0.
  struct Case {
    const char* written;
    int kind;
  } cases[] = {{"260", 4}, {"4", 4}, {"255", 255}, {"256", 0}, {"-1", 255}, {"-2147483648", 0}};
  for (const Case& c : cases) {
    auto set = parsed(pageBlock("P", "1", tagBlock("T", "1", colBlock("ALIGN", c.written))));
    EXPECT_EQ(set->TagPages[0].Tags[0].Cols[0].Kind, c.kind) << c.written;
  }
}

TEST(TagFile, IntegersAreStrictlyDecimal) {
  // Indexes into the small file, counted from 0: the page's tag count, the tag's kind, state and
  // attribute count, and the attribute's two numbers.
  const int integerLines[] = {3, 6, 10, 14, 17, 18};
  const char* bad[] = {"", " 1", "1 ", "+1", "0x1", "1.5", "1e3", "-", "--1", "one",
                       "2147483648", "-2147483649"};
  // The range is checked on the number alone: even a negative count is accepted as text and only
  // limited afterwards.
  const char* good[] = {"0", "007", "-0", "2147483647", "-2147483648"};
  for (int line : integerLines) {
    for (const char* text : bad) {
      std::vector<std::string> lines = kSmallFile;
      lines[line] = text;
      // A fresh full set for each bad text, so the next check can tell a refused read from one
      // that changed the set before it failed.
      auto live = sampleSet();
      EXPECT_FALSE(ParseTagFile(crlfLines(lines), *live)) << line << " '" << text << "'";
      EXPECT_EQ(firstDifference(*live, *sampleSet()), "");
    }
    for (const char* text : good) {
      std::vector<std::string> lines = kSmallFile;
      lines[line] = sj(text);
      auto set = emptySet();
      EXPECT_TRUE(ParseTagFile(crlfLines(lines), *set)) << line << " '" << text << "'";
    }
  }
  std::vector<std::string> lines = kSmallFile;
  lines[3] = sj("１");  // a full-width digit is no digit
  auto set = emptySet();
  EXPECT_FALSE(ParseTagFile(crlfLines(lines), *set));
}

TEST(TagFile, MarkerWhoseFieldsRunPastTheEndMakesTheFileInvalid) {
  // Cut after each line: the cuts inside the fields of //Page// (lines 2-3), //Tag//
  // (5-14) and //TagCol// (16-20) leave a marker without all its fields.
  for (std::size_t kept = 0; kept <= kSmallFile.size(); ++kept) {
    bool cutsFields = (kept >= 2 && kept <= 3) || (kept >= 5 && kept <= 14) || (kept >= 16 && kept <= 20);
    std::vector<std::string> lines(kSmallFile.begin(), kSmallFile.begin() + kept);
    auto set = emptySet();
    EXPECT_EQ(ParseTagFile(crlfLines(lines), *set), !cutsFields) << kept << " lines";
  }
}

TEST(TagFile, TruncatedLastTagIsRefusedAndTheOldSetStaysLive) {
  std::string text = TagFileText(*sampleSet());
  text = text.substr(0, text.rfind("//Tag//"));
  // Seven of a tag's ten fields: the hint, the help number and the attribute count are missing.
  text += crlfLines({"//Tag//", "last", "0", "<I>", "I", "<I></I>", "0", "i.png"});
  put(home() + "cut.tag", text);
  auto live = sampleSet();
  // The changed name sets the live set apart from the one in the file, so a partial read of the
  // first page would show.
  live->TagPages[0].Name = "still live";
  auto before = copyOf(*live);
  EXPECT_FALSE(ReadTagFile(*live, home(), "cut.tag"));
  EXPECT_EQ(firstDifference(*live, *before), "");
  EXPECT_EQ(NotATagFileMessage(), sj("\r\nこのファイルはタグ定義ファイルではありません"));
}

TEST(TagFile, FieldWhoseTextIsAMarkerIsTakenAsTheMarker) {
  // The page's name ends the page at once, so the real //EndPage// ends a second one
  // and the next page lands in the third slot; only the first is kept, as the pages
  // read end there.
  auto set = parsed(pageBlock("//EndPage//", "0") + pageBlock("second", "0"));
  // The text is both kept as the name of the first page and acted on as its end.
  EXPECT_EQ(set->PageCount, 1);
  EXPECT_EQ(set->TagPages[0].Name, "//EndPage//");
  EXPECT_EQ(set->TagPages[1].Name, "");
  EXPECT_EQ(set->TagPages[2].Name, "");

  // A hint that is "//Tag//" in the last tag starts a tag whose fields run past the end.
  std::string text = pageBlock("P", "1", replaced(tagBlock("T", "0"), "hint T", "//Tag//"));
  auto live = emptySet();
  EXPECT_FALSE(ParseTagFile(text, *live)) << text;
}

TEST(TagFile, BlocksBeyondTheSlotsAreReadButNotKept) {
  // The loops below run up to and including the limit, which gives one block more than there are
  // slots: 21 pages, 21 tags and 16 attributes.
  std::string pages, tagsOnPage, cols;
  for (int i = 0; i <= kMaxPages; ++i) pages += pageBlock("P" + std::to_string(i), "0");
  for (int i = 0; i <= kMaxTags; ++i) tagsOnPage += tagBlock("T" + std::to_string(i), "0");
  for (int i = 0; i <= kMaxCols; ++i) cols += colBlock("C" + std::to_string(i));

  auto set = parsed(pages);
  EXPECT_EQ(set->PageCount, kMaxPages);
  EXPECT_EQ(set->TagPages[kMaxPages - 1].Name, "P19");

  // The declared count is past the limit as well, so neither it nor the number of blocks may
  // become the count.
  set = parsed(pageBlock("P", "21", tagsOnPage));
  EXPECT_EQ(set->TagPages[0].Count, kMaxTags);
  EXPECT_EQ(set->TagPages[0].Tags[kMaxTags - 1].Name, "T19");

  set = parsed(pageBlock("P", "1", tagBlock("T", "16", cols)));
  EXPECT_EQ(set->TagPages[0].Tags[0].ColCount, kMaxCols);
  EXPECT_EQ(set->TagPages[0].Tags[0].Cols[kMaxCols - 1].Name, "C14");

  // What lies beyond the slots must still be valid.
  auto live = emptySet();
  // The bad page comes when all the slots are taken, so it would be dropped, yet its count of "x"
  // still refuses the whole text.
  EXPECT_FALSE(ParseTagFile(pages + pageBlock("bad", "x"), *live));
}

TEST(TagFile, CountsAreHeldToWhatWasRead) {
  const std::string a = tagBlock("A", "0"), b = tagBlock("B", "0");
  // The count is the smaller of the declared number and the blocks read, and at least 0: 5
  // declared with two attributes gives 2, 1 declared with two gives 1, and -4 gives 0.
  struct Case {
    std::string text;
    int pages, tagCount, colCount;  // of the first page and its first tag
  } cases[] = {
      {pageBlock("P", "3", a), 1, 1, 0},
      {pageBlock("P", "1", a + b), 1, 1, 0},  // B is dropped, its slot empty
      {pageBlock("P", "-4", a), 1, 0, 0},
      {pageBlock("P", "1", tagBlock("A", "5", colBlock("X") + colBlock("Y"))), 1, 1, 2},
      {pageBlock("P", "1", tagBlock("A", "1", colBlock("X") + colBlock("Y"))), 1, 1, 1},
      {pageBlock("P", "1", tagBlock("A", "-1", colBlock("X"))), 1, 1, 0},
      // A tag whose slot was skipped by a stray //EndTag// leaves the first slot unread.
      {pageBlock("P", "2", crlfLines({"//EndTag//"}) + a), 1, 0, 0},
      {crlfLines({"//EndPage//", "//EndPage//"}), 0, 0, 0},
      {crlfLines({"//EndPage//"}) + pageBlock("P", "1", a), 0, 0, 0},
      {a + crlfLines({"//EndPage//"}), 0, 0, 0},  // a tag without its page
  };
  for (const Case& c : cases) {
    auto set = parsed(c.text);
    // The first page and tag are looked at even when no page is expected, because their slots
    // exist and must then hold zero counts.
    EXPECT_EQ(set->PageCount, c.pages) << c.text;
    EXPECT_EQ(set->TagPages[0].Count, c.tagCount) << c.text;
    EXPECT_EQ(set->TagPages[0].Tags[0].ColCount, c.colCount) << c.text;
    EXPECT_EQ(qmtest::unsettled(*set), "") << c.text;
  }
}

TEST(TagFile, FileThatCannotBeReadGoesToTheErrorReport) {
  // One name does not exist and the other is a folder, which exists but cannot be read as a file;
  // both must end in the same kind of error.
  std::filesystem::create_directory(platform::toOsPath(home() + "folder.tag"));
  for (const char* name : {"missing.tag", "folder.tag"}) {
    auto live = sampleSet();
    try {
      (void)ReadTagFile(*live, home(), name);
      // Reached only if the read returned without throwing.
      ADD_FAILURE() << name;
    } catch (const platform::Error& e) {
      // Only the start is compared, as the reason behind the colon depends on the system.
      EXPECT_TRUE(std::string(e.what()).starts_with(home() + name + sj(" を読み込めません: ")))
          << e.what();
    }
    EXPECT_EQ(firstDifference(*live, *sampleSet()), "");
  }
}

TEST(TagFile, FailedWriteLeavesTheOldFile) {
  WriteTagFile(*sampleSet(), home(), "keep.tag");
  const std::string old = bytesOf(home() + "keep.tag");
  auto big = sampleSet();
  // The hint alone is far larger than the 4096 bytes allowed below, so the write cannot complete.
  big->TagPages[0].Tags[0].Hint = std::string(100000, 'h');
  // A file size limit makes the write fail half-way, as a full disk would.
  struct rlimit saved;
  ::getrlimit(RLIMIT_FSIZE, &saved);
  struct rlimit small = saved;
  // Only the soft limit is lowered. The hard limit stays, since a process without privileges could
  // not raise it again.
  small.rlim_cur = 4096;
  // Writing past the limit raises SIGXFSZ, which ends the process by default; when it is ignored,
  // the write fails with an error instead.
  auto previous = ::signal(SIGXFSZ, SIG_IGN);
  ::setrlimit(RLIMIT_FSIZE, &small);
  // Kept for checking until the limit and the signal handler are restored, so that the checks run
  // under normal conditions.
  std::string message;
  try {
    WriteTagFile(*big, home(), "keep.tag");
  } catch (const platform::Error& e) {
    message = e.what();
  }
  ::setrlimit(RLIMIT_FSIZE, &saved);
  ::signal(SIGXFSZ, previous);
  // If nothing was thrown the message is empty, and this fails too.
  EXPECT_NE(message.find("keep.tag"), std::string::npos) << message;
  EXPECT_EQ(bytesOf(home() + "keep.tag"), old);
}

TEST(TagFile, NamesThatAreNotBareAreRefused) {
  // Dots are refused only as the whole name "." or "..", so "..tag" passes. A slash, a backslash
  // or a NUL is refused wherever it stands.
  struct Case {
    std::string name;
    bool bare;
  } cases[] = {
      {"Quilmar.tag", true},
      {sj("表.tag"), true},  // 表 is 95 5C: its second byte is no "\"
      {"a..b.tag", true},
      {"..tag", true},
      {"", false},
      {".", false},
      {"..", false},
      {"../Quilmar.tag", false},
      {"Image/b.png", false},
      {"/etc/passwd", false},
      {"a\\b.tag", false},
      {std::string("a\0b", 3), false},
  };
  for (const Case& c : cases) {
    // An empty refusal means that the name may be used.
    std::string refusal = BareNameRefusal(c.name);
    EXPECT_EQ(refusal.empty(), c.bare) << c.name;
    if (!c.bare) {
      EXPECT_TRUE(refusal.starts_with(sj("\r\n「") + c.name + sj("」はファイル名として使えません。")))
          << refusal;
    }
  }

  // Neither reading nor writing reaches the file outside the program folder.
  const std::string outside = home() + "../outside.tag";
  // The file is a valid one with pages, so a read that reached it would fill the set, and a write
  // would change its bytes.
  put(outside, TagFileText(*sampleSet()));
  auto live = emptySet();
  EXPECT_THROW((void)ReadTagFile(*live, home(), "../outside.tag"), platform::Error);
  EXPECT_EQ(live->PageCount, 0);
  const std::string before = bytesOf(outside);
  // A try block instead of EXPECT_THROW, because the message is compared as well.
  try {
    WriteTagFile(*emptySet(), home(), "../outside.tag");
    ADD_FAILURE();
  } catch (const platform::Error& e) {
    EXPECT_EQ(e.what(), BareNameRefusal("../outside.tag"));
  }
  EXPECT_EQ(bytesOf(outside), before);
}
