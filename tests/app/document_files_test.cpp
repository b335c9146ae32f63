/*
 * Exercises the way documents are named, read, backed up and written, mostly through tables of
 * cases that run in one loop per test. Files are put on disk as raw bytes, read into editor text
 * (Shift_JIS with CR LF), written back through the form that writeFormFor derives, and compared
 * byte for byte. The tests that touch the disk work in the program folder and leave their files
 * there. Others, such as those for backup names and dialog presets, only pass path strings and
 * need no such files.
 */
#include "app/document_files.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <filesystem>

#include "platform/paths.h"
#include "platform/sjis_codec.h"
#include "support_files/sjis_files.h"

using namespace app;
using platform::sj;
namespace fs = std::filesystem;
using qmtest::put, qmtest::bytesOf;

namespace {

std::string home() { return platform::programFolder(); }  // ASCII, with a trailing "/"

}  // namespace

TEST(DocumentFiles, UntitledNumbering) {
  // The number is one more than the count of open paths whose file name starts with this word. The
  // folder does not matter, so a file in /w/ counts, but the word as a folder name does not.
  const std::string u = sj("無題");
  struct Case {
    std::vector<std::string> open;
    int number;
  } cases[] = {
      {{}, 1},
      {{home() + u + "1.html"}, 2},
      // Only open untitled documents count, whatever their numbers: after closing 無題1,
      // a second 無題2 appears.
      {{home() + u + "2.html"}, 2},
      {{"/w/a.html", home() + u + "1.html", "/w/" + u + "x.txt"}, 3},
      {{"/" + u + "/a.html", ""}, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(untitledName(home(), c.open), home() + u + std::to_string(c.number) + ".html");
}

// Save asks only while the file does not exist; SaveAs and KanjiChg ask even when it does;
// WriteOnly asks in neither case, so it can run without a dialog.
TEST(DocumentFiles, WhenSavingAsksForAName) {
  struct Case {
    SaveMode mode;
    bool exists, asks;
  } cases[] = {
      {SaveMode::Save, true, false},        {SaveMode::Save, false, true},
      {SaveMode::SaveAs, true, true},       {SaveMode::KanjiChg, true, true},
      {SaveMode::WriteOnly, false, false},  {SaveMode::WriteOnly, true, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(asksForName(c.mode, c.exists), c.asks) << static_cast<int>(c.mode);
}

// A file in the program folder is offered by its bare name, any other by its full path. The filter
// follows the whole extension without regard to case: 1 for html and htm, 2 for txt and doc, 3 for
// the rest. So xhtml is not taken for html, and a dot in a folder name is no extension.
TEST(DocumentFiles, SaveDialogPresets) {
  struct Case {
    std::string path, folder;
    std::string fileName;
    int filter;
  } cases[] = {
      {"/p/" + sj("無題1.html"), "/p/", sj("無題1.html"), 1},
      {"/P/a.HTM", "/p/", "a.HTM", 1},  // the program folder without regard to case
      {"/w/a.txt", "/p/", "/w/a.txt", 2},
      {"/w/a.Doc", "/p/", "/w/a.Doc", 2},
      {"/w/a.xhtml", "/p/", "/w/a.xhtml", 3},
      {"/w/README", "/p/", "/w/README", 3},
      {"/w.html/README", "/p/", "/w.html/README", 3},
  };
  for (const Case& c : cases) {
    SavePreset p = saveDialogPreset(c.path, c.folder);
    EXPECT_EQ(p.fileName, c.fileName) << c.path;
    EXPECT_EQ(p.filterIndex, c.filter) << c.path;
  }
}

// Only the last extension of the file name is replaced: a.tar.gz becomes a.tar.bak. A name without
// one gets the extension added, even when its folder has a dot, as /we.b/a does. The backup folder
// may be given with or without its final "/".
TEST(DocumentFiles, BackupNames) {
  struct Case {
    bool beside;
    std::string backPath, path, backup;
  } cases[] = {
      {true, "", "/web/index.html", "/web/index.bak"},
      {true, "", "/web/README", "/web/README.bak"},
      {true, "", "/we.b/a", "/we.b/a.bak"},
      {true, "", "/web/a.tar.gz", "/web/a.tar.bak"},
      {false, "/bk", "/web/a.htm", "/bk/a.bak"},
      {false, "/bk/", "/web/a.htm", "/bk/a.bak"},
  };
  for (const Case& c : cases) {
    // Fresh settings for each case, so the backup extension is the default, which the expected
    // names show to be "bak".
    Settings s;
    s.BackPathChk = c.beside;
    s.BackPath = c.backPath;
    EXPECT_EQ(backupName(c.path, s), c.backup) << c.path;
  }
  // With the defaults left alone the backup goes beside the file, and only the extension comes
  // from BackKaku.
  Settings s;
  s.BackKaku = "old";
  EXPECT_EQ(backupName("/web/a.html", s), "/web/a.old");
}

TEST(DocumentFiles, BackupCopiesTheFileAsItIsOnDisk) {
  Settings s;
  s.BackPathChk = false;
  s.BackPath = home() + "bk";
  fs::create_directory(platform::toOsPath(s.BackPath));
  put(home() + "a.htm", "first");
  // An older backup is already there, so the copy has to replace it.
  put(s.BackPath + "/a.bak", "older backup");
  EXPECT_TRUE(makeBackup(home() + "a.htm", s));
  EXPECT_EQ(bytesOf(s.BackPath + "/a.bak"), "first");
  // A file that does not exist yet has no backup, and nothing is made for it.
  EXPECT_FALSE(makeBackup(home() + "new.htm", s));
  EXPECT_FALSE(fs::exists(platform::toOsPath(s.BackPath + "/new.bak")));
  // Nor does one that cannot be read: the last good backup stays.
  put(s.BackPath + "/mem.bak", "older backup");
  // On Linux this file can be opened, but reading it from offset 0 fails because nothing is mapped
  // there. That gives a read error after a successful open, the moment at which a backup already
  // truncated would be lost.
  EXPECT_FALSE(makeBackup("/proc/self/mem", s));
  EXPECT_EQ(bytesOf(s.BackPath + "/mem.bak"), "older backup");
}

// Code 0 keeps the file's own code, and 1 to 3 force Shift_JIS, JIS or EUC whatever the file was.
// Line ends follow the resulting code, not the old file: Shift_JIS and kcAuto get CR LF, the
// others LF alone. So a Shift_JIS file saved as JIS, the case {2, 1}, changes to LF.
TEST(DocumentFiles, EncodingAndLineEndsOfASave) {
  struct Case {
    int code, fileCode;
    text::KanjiCode to;
    bool lf;
  } cases[] = {
      {0, 0, text::kcAuto, false},        {0, 1, text::kcShiftJIS, false},
      {0, 2, text::kcJIS, true},          {0, 3, text::kcEUC, true},
      {0, 4, text::kcUndetermined, true}, {1, 3, text::kcShiftJIS, false},
      {1, 4, text::kcShiftJIS, false},    {2, 1, text::kcJIS, true},
      {3, 4, text::kcEUC, true},
  };
  for (const Case& c : cases) {
    WriteForm f = writeFormFor(static_cast<std::uint8_t>(c.code), static_cast<std::uint8_t>(c.fileCode));
    EXPECT_EQ(f.code, c.to) << c.code << " " << c.fileCode;
    EXPECT_EQ(f.lfOnly, c.lf) << c.code << " " << c.fileCode;
  }
}

TEST(DocumentFiles, ReadAndWriteInEachEncoding) {
  // "<p>あア</p>" then "ｶﾞ", in each encoding as the editor writes it.
  const std::string sjis = "<p>\x82\xa0\x83\x41</p>\r\n\xb6\xde\r\n";
  const std::string editor = sjis;  // read back from Shift_JIS unchanged
  // The same characters as in the JIS string below, with the high bit set on each byte: A4 A2 here
  // is 24 22 there, written $" between the escape sequences.
  const std::string euc = "<p>\xa4\xa2\xa5\xa2</p>\n\xa5\xac\n";
  const std::string jis = "<p>\x1b$B$\"%\"\x1b(B</p>\n\x1b$B%,\x1b(B\n";
  // EUC and JIS hold the voiced kana as one full-width character, so it comes back as 83 4B and
  // not as B6 DE. Their LF line ends are read as CR LF.
  const std::string editorFromEuc = "<p>\x82\xa0\x83\x41</p>\r\n\x83\x4b\r\n";
  struct Case {
    const char* name;
    std::string bytes;
    std::uint8_t kanjiRead, fileCode;
    std::string text;
  } cases[] = {
      {"sjis", sjis, 0, 1, editor},
      {"euc", euc, 0, 3, editorFromEuc},
      {"jis", jis, 0, 2, editorFromEuc},
      {"euc read as EUC", euc, 3, 3, editorFromEuc},
      {"ascii", "<p>plain</p>\r\n", 0, 4, "<p>plain</p>\r\n"},
  };
  for (const Case& c : cases) {
    put(home() + "in.html", c.bytes);
    DocumentText read = readDocumentFile(home() + "in.html", c.kanjiRead);
    EXPECT_EQ(read.fileCode, c.fileCode) << c.name;
    EXPECT_EQ(read.text, c.text) << c.name;
  }
  // Each case writes the same editor text, so the bytes differ only through the two codes. The
  // kana 83 47 becomes A5 A8 in EUC and 25 28, written %(, in JIS.
  struct Out {
    std::uint8_t code, fileCode;
    std::string bytes;
  } outs[] = {
      {0, 3, "<p>\xa4\xa2\xa5\xa2</p>\n\xa5\xa8\n"},  // EUC file under KanjiWrite 0: EUC, LF
      {1, 3, "<p>\x82\xa0\x83\x41</p>\r\n\x83\x47\r\n"},
      {2, 1, "<p>\x1b$B$\"%\"\x1b(B</p>\n\x1b$B%(\x1b(B\n"},
      {0, 4, "<p>\x82\xa0\x83\x41</p>\n\x83\x47\n"},  // undetermined: as it is, LF
      {0, 0, "<p>\x82\xa0\x83\x41</p>\r\n\x83\x47\r\n"},
  };
  for (const Out& o : outs) {
    writeDocumentFile(home() + "out.html", "<p>\x82\xa0\x83\x41</p>\r\n\x83\x47\r\n",
                      writeFormFor(o.code, o.fileCode));
    EXPECT_EQ(bytesOf(home() + "out.html"), o.bytes) << int(o.code) << " " << int(o.fileCode);
  }
}

TEST(DocumentFiles, ShiftJisCrLfFileRoundTripsByteForByte) {
  // The lines mix half-width kana, a full-width space and characters such as ソ and 表, whose second
  // byte in Shift_JIS is 5C, the backslash. Code that took that byte for a character of its own
  // would spoil the round trip.
  std::string original;
  for (int i = 0; i < 300; ++i)
    original += "<li>" + std::to_string(i) + sj(" 項目　ﾃｽﾄ ソース表示") + "</li>\r\n";
  // The text ends in CR LF because reading adds a line break to a last line without one, and the
  // bytes could then not match.
  original += "\r\n" + sj("最後の行") + "\r\n";
  put(home() + sj("日本語.html"), original);
  DocumentText read = readDocumentFile(home() + sj("日本語.html"), 0);
  // Fatal, since the write below takes its form from this code.
  ASSERT_EQ(read.fileCode, text::kcShiftJIS);
  writeDocumentFile(home() + sj("日本語.html"), read.text, writeFormFor(0, read.fileCode));
  EXPECT_EQ(bytesOf(home() + sj("日本語.html")), original);
}

TEST(DocumentFiles, SaveKeepsPermissionsAndAFailedWriteKeepsTheOldFile) {
  const std::string path = home() + "keep.html";
  put(path, "old text\r\n");
  ::chmod(platform::toOsPath(path).c_str(), 0640);
  writeDocumentFile(path, "new text\r\n", writeFormFor(1, 1));
  // The write must leave the mode as chmod set it, even if the file is replaced by a new one; the
  // mask drops the file type bits before the comparison.
  struct stat st;
  ASSERT_EQ(::stat(platform::toOsPath(path).c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_EQ(bytesOf(path), "new text\r\n");

  // The disk "fills up" half way through the write.
  struct rlimit old;
  ::getrlimit(RLIMIT_FSIZE, &old);
  // By default SIGXFSZ ends the process. Ignored, it lets the write past the limit fail with an
  // error that the code under test can report.
  auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = old;
  // Only the soft limit is lowered, because an unprivileged process could not raise the hard one
  // again. The 100000 bytes below go well past 4096.
  small.rlim_cur = 4096;
  ::setrlimit(RLIMIT_FSIZE, &small);
  // The exception is only noted here and checked after the limit and the signal handler are
  // restored, so a failure cannot leave the process with the small limit.
  bool failed = false;
  try {
    writeDocumentFile(path, std::string(100000, 'x'), writeFormFor(1, 1));
  } catch (const platform::Error& e) {
    failed = true;
    EXPECT_NE(std::string(e.what()).find("keep.html"), std::string::npos) << e.what();
  }
  ::setrlimit(RLIMIT_FSIZE, &old);
  ::signal(SIGXFSZ, oldHandler);
  EXPECT_TRUE(failed);
  EXPECT_EQ(bytesOf(path), "new text\r\n");
  // Counts every entry, so it relies on the folder holding nothing but keep.html; another file
  // written earlier in this test would break it.
  int files = 0;
  for ([[maybe_unused]] auto& e : fs::directory_iterator(platform::toOsPath(home()))) ++files;
  EXPECT_EQ(files, 1) << "no temporary file is left behind";

  EXPECT_THROW(writeDocumentFile(home() + "no/such/folder.html", "x", writeFormFor(1, 1)),
               platform::Error);
}

TEST(DocumentFiles, FilesBeyondTheEditorsLimitAreRefused) {
  // The limit counts the text after reading, with CR LF line ends and a final line break, and not
  // just the file. The messages spell the number out, so they must change along with
  // kMaxDocumentBytes.
  const std::string tooLarge = sj("\r\nbig.html は大きすぎるため開けません。\r\n編集できるのは 1048576 バイトまでです。");
  // A file within the limit whose text is not: the message says what reading added.
  const std::string grew = tooLarge + sj("読み込むと改行は CR LF になり、最後の行にも改行が付くため、"
                                         "このファイルはそれを超えます。");
  // The limit is 1048576. Two bytes fewer plus the added CR LF just fit, while a file of exactly
  // the limit without a line break grows to 1048578. The LF case has 524289 bytes on disk, about
  // half the limit, but each becomes two and the text is again 1048578.
  struct Case {
    const char* name;
    std::string bytes;
    const std::string* message;  // null: the file opens
  } cases[] = {
      {"exactly the limit", std::string(kMaxDocumentBytes - 2, 'a') + "\r\n", nullptr},
      {"the limit with the line break reading adds", std::string(kMaxDocumentBytes - 2, 'a'), nullptr},
      {"one byte more", std::string(kMaxDocumentBytes - 1, 'a') + "\r\n", &tooLarge},
      {"the limit without its last line break", std::string(kMaxDocumentBytes, 'a'), &grew},
      {"LF lines", std::string(kMaxDocumentBytes / 2 + 1, '\n'), &grew},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    put(home() + "big.html", c.bytes);
    if (c.message) {
      try {
        readDocumentFile(home() + "big.html", 0);
        // Not fatal, so the remaining cases still run.
        ADD_FAILURE() << "opened";
      } catch (const DocumentTooLarge& e) {
        EXPECT_EQ(std::string(e.what()), *c.message);
      }
    } else {
      // Both files that open end up exactly at the limit, one of them only through the line break
      // that reading adds.
      EXPECT_EQ(readDocumentFile(home() + "big.html", 0).text.size(), kMaxDocumentBytes);
    }
  }
  EXPECT_THROW(readDocumentFile(home() + "missing.html", 0), platform::Error);
}

TEST(DocumentFiles, LongPathNames) {
  const std::string h = home();
  fs::create_directories(platform::toOsPath(h + "Site/" + sj("資料")));
  put(h + "Site/Index.HTML", "x");
  // In Shift_JIS ア is 83 41 and ヂ is 83 61, which differ just as "A" and "a" do. Folding case byte
  // by byte would find this file under the wrong name.
  put(h + "Site/" + sj("資料/ア.html"), "x");
  // Two names that differ only in case need a case-sensitive file system. "T" sorts before "t", so
  // Twin.txt is the first in byte order.
  put(h + "Site/Twin.txt", "x");
  put(h + "Site/twin.TXT", "x");
  // Each part of the path is looked up in the folder found so far, and what was found before a
  // missing part is kept: Site/missing.html gives Site/ with its slash. Doubled slashes shrink to
  // one, and a relative or empty path comes back as it was.
  struct Case {
    std::string path, longName;
  } cases[] = {
      {h + "Site/Index.HTML", h + "Site/Index.HTML"},
      {h + "site/index.html", h + "Site/Index.HTML"},
      {h + "SITE/" + sj("資料/ア.HTML"), h + "Site/" + sj("資料/ア.html")},
      {h + "site/TWIN.txt", h + "Site/Twin.txt"},  // of two matches, the first in byte order
      {h + "site/twin.TXT", h + "Site/twin.TXT"},  // an exact match wins
      {h + "Site/missing.html", h + "Site/"},     // a name not found contributes nothing
      {h + "Nowhere/Index.HTML", h},              // nor does anything below it
      {h + "Site/" + sj("資料/ヂ.html"), h + "Site/" + sj("資料/")},  // ヂ is not ア
      {h + "site//index.html", h + "Site/Index.HTML"},
      {h + "site/", h + "Site"},  // a folder path gives the long folder, without the "/"
      {"/", "/"},
      {"relative/a.html", "relative/a.html"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(LongPathName(c.path), c.longName) << c.path;
}

TEST(DocumentFiles, AUtf8PageIsEditedInShiftJisAndWrittenBackInItsForm) {
  // The wave dash E3 80 9C and the half-width kana EF BD B1 are the delicate characters. In the
  // editor they are 81 60 and the single byte B1, and writing must turn them back into these same
  // code points and not into look-alikes.
  const std::string page = "<p>\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x80\x9C\xEF\xBD\xB1</p>";  // 日本語〜ｱ
  struct Case {
    const char* name;
    std::string file;
    platform::Utf8Form form;
  } cases[] = {
      {"no BOM, LF", page + "\n" + page + "\n", {false, true, 1}},
      {"no BOM, CR LF", page + "\r\n" + page + "\r\n", {false, false, 1}},
      {"BOM, LF", "\xEF\xBB\xBF" + page + "\n", {true, true, 1}},
      {"BOM, CR LF", "\xEF\xBB\xBF" + page + "\r\n", {true, false, 1}},
  };
  const std::string line = "<p>" + sj("日本語") + "\x81\x60" + sj("ｱ") + "</p>\r\n";
  for (const Case& c : cases) {
    const std::string path = home() + sj("ユニコード.html");
    put(path, c.file);
    DocumentText read = readDocumentFile(path, 0);
    ASSERT_EQ(read.fileCode, text::kcUTF8) << c.name;
    EXPECT_EQ(read.utf8, c.form) << c.name;
    // Comparing from the first byte also shows that the byte order mark does not get into the
    // text.
    EXPECT_EQ(read.text.substr(0, line.size()), line) << c.name;
    // The third argument carries the mark and the line ends found by reading; the file code alone
    // would not tell the four cases apart.
    WriteForm form = writeFormFor(0, read.fileCode, read.utf8);
    writeDocumentFile(path, read.text, form);
    EXPECT_EQ(bytesOf(path), c.file) << c.name;
    // Typed Japanese is written as UTF-8 in the same form.
    writeDocumentFile(path, sj("漢字") + read.text, form);
    // The mark has to stay in front of the typed characters. It is therefore put first, and its
    // three bytes are cut from the old content that follows.
    EXPECT_EQ(bytesOf(path), (c.form.bom ? "\xEF\xBB\xBF" : "") +
                                 std::string("\xE6\xBC\xA2\xE5\xAD\x97") +
                                 c.file.substr(c.form.bom ? 3 : 0))
        << c.name;
  }
}

TEST(DocumentFiles, AUtf8PageSavedInEachKanjiCode) {
  put(home() + "u.html", "<p>\xE3\x81\x82\xEF\xBD\xB6\xEF\xBE\x9E</p>\n");  // あｶﾞ
  DocumentText read = readDocumentFile(home() + "u.html", 0);
  ASSERT_EQ(read.fileCode, text::kcUTF8);
  // The half-width pair stays B6 DE in Shift_JIS but merges into one full-width kana in JIS and
  // EUC. Line ends go by the target code, so the LF page gets CR LF in Shift_JIS.
  struct Out {
    std::uint8_t code;
    std::string bytes;
  } outs[] = {
      {1, "<p>\x82\xa0\xb6\xde</p>\r\n"},
      {2, "<p>\x1b$B$\"%,\x1b(B</p>\n"},
      {3, "<p>\xa4\xa2\xa5\xac</p>\n"},
  };
  for (const Out& o : outs) {
    writeDocumentFile(home() + "out.html", read.text, writeFormFor(o.code, read.fileCode, read.utf8));
    EXPECT_EQ(bytesOf(home() + "out.html"), o.bytes) << int(o.code);
  }
  // A forced reading code is obeyed: the same bytes read as Shift_JIS are not UTF-8.
  EXPECT_EQ(readDocumentFile(home() + "u.html", 1).fileCode, text::kcShiftJIS);
}

TEST(DocumentFiles, AUtf8PageThatEditingWouldChangeIsRefused) {
  // The four-byte character U+1F600 has no place in Shift_JIS, so reading refuses the page instead
  // of losing it. It stands on the second line so that the line number in the message can be
  // checked.
  put(home() + "emoji.html", "<p>ok</p>\n<p>\xF0\x9F\x98\x80</p>\n");
  try {
    readDocumentFile(home() + "emoji.html", 0);
    FAIL() << "read";
  } catch (const DocumentNotEditable& e) {
    std::string message = e.what();
    EXPECT_NE(message.find("emoji.html"), std::string::npos) << message;
    EXPECT_NE(message.find("U+1F600"), std::string::npos) << message;
    EXPECT_NE(message.find(sj("2 行目")), std::string::npos) << message;
  }
  // A byte that no UTF-8 can stand for is not written into a UTF-8 file.
  put(home() + "keep.html", "kept\n\xE3\x81\x82\n");
  DocumentText read = readDocumentFile(home() + "keep.html", 0);
  EXPECT_THROW(writeDocumentFile(home() + "keep.html", read.text + "\x80",
                                 writeFormFor(0, read.fileCode, read.utf8)),
               platform::Error);
  // The refusal must come before the old file is touched.
  EXPECT_EQ(bytesOf(home() + "keep.html"), "kept\n\xE3\x81\x82\n");
}
