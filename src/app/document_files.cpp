/*
 * Turns files on disk into Shift_JIS editor text and back, and works out the names needed around
 * that. Reading checks the file's size, decodes the bytes into a line list and then checks the
 * size of the resulting text. For saving, writeFormFor gives the WriteForm that writeFormName
 * describes and writeDocumentFile obeys. makeBackup copies what is on disk, so it has to run
 * before writeDocumentFile replaces the file. LongPathName works apart from these, walking a path
 * from the root down.
 */
#include "app/document_files.h"

#include <dirent.h>
#include <sys/stat.h>

#include <memory>

#include "platform/atomic_file.h"
#include "platform/file_text.h"
#include "platform/paths.h"
#include "platform/read_file.h"
#include "platform/sjis_codec.h"
#include "text/line_list.h"

namespace app {

using platform::sj;

namespace {

constexpr char kSep = platform::kPathSeparator;

// An empty string becomes the separator alone, and one that already ends in it, such as the root,
// is not given a second.
std::string withSeparator(std::string s) {
  if (s.empty() || s.back() != kSep) s.push_back(kSep);
  return s;
}

// Cuts by the length of the old extension; where that is empty nothing is cut and the new one is
// simply appended.
std::string replaceExtension(const std::string& path, const std::string& extension) {
  return path.substr(0, path.size() - platform::extensionPart(path).size()) + extension;
}

}  // namespace

// The limit stands as digits in the message, so it has to be changed together with
// kMaxDocumentBytes.
DocumentTooLarge::DocumentTooLarge(const std::string& path, bool grewOnReading)
    : DocumentRefused(sj("\r\n") + platform::fileNamePart(path) +
                      sj(" は大きすぎるため開けません。\r\n編集できるのは 1048576 バイトまでです。") +
                      (grewOnReading ? sj("読み込むと改行は CR LF になり、最後の行にも改行が付くため、"
                                          "このファイルはそれを超えます。")
                                     : std::string())) {}

DocumentNotEditable::DocumentNotEditable(const std::string& path,
                                         const platform::Utf8NotEditable& reason)
    : DocumentRefused(sj("\r\n") + platform::fileNamePart(path) +
                      sj(" は UTF-8 のファイルですが、開けません。\r\n") + reason.what()) {}

// The folder is joined as it stands, so it must bring its own trailing separator. With two
// untitled documents open the new one gets number 3.
std::string untitledName(const std::string& programFolder,
                         const std::vector<std::string>& openFileNames) {
  const std::string& untitled = sj("無題");
  int n = 0;
  for (const std::string& name : openFileNames)
    if (platform::fileNamePart(name).starts_with(untitled)) ++n;
  return programFolder + untitled + std::to_string(n + 1) + ".html";
}

bool asksForName(SaveMode mode, bool fileExists) {
  // Decided before fileExists is looked at, so a plain copy to a new name brings up no question.
  if (mode == SaveMode::WriteOnly) return false;
  return !fileExists || mode == SaveMode::SaveAs || mode == SaveMode::KanjiChg;
}

SavePreset saveDialogPreset(const std::string& path, const std::string& programFolder) {
  SavePreset preset;
  preset.fileName = sameTextIgnoringCase(platform::folderPart(path), programFolder)
                        ? platform::fileNamePart(path)
                        : path;
  // The extension is compared with its dot and without regard to case: ".HTM" selects filter 1,
  // and a file without an extension falls through to 3.
  std::string ext = platform::extensionPart(path);
  if (sameTextIgnoringCase(ext, ".html") || sameTextIgnoringCase(ext, ".htm"))
    preset.filterIndex = 1;
  else if (sameTextIgnoringCase(ext, ".txt") || sameTextIgnoringCase(ext, ".doc"))
    preset.filterIndex = 2;
  else
    preset.filterIndex = 3;
  return preset;
}

// With BackKaku "bak", "/a/b.html" becomes "/a/b.bak" when BackPathChk is set, and "/k/b.bak" when
// it is not and BackPath is "/k".
std::string backupName(const std::string& path, const Settings& settings) {
  std::string extension = "." + settings.BackKaku;
  if (settings.BackPathChk) return replaceExtension(path, extension);
  return withSeparator(settings.BackPath) +
         replaceExtension(platform::fileNamePart(path), extension);
}

bool makeBackup(const std::string& path, const Settings& settings) {
  if (!platform::fileExists(path)) return false;
  try {
    // The whole file is held in memory and written atomically, so a failed write leaves no
    // half-made backup under that name.
    std::string bytes = platform::readFileBytes(platform::toOsPath(path));
    platform::writeFileAtomically(platform::toOsPath(backupName(path, settings)), bytes);
  } catch (const platform::Error&) {
    return false;
  }
  return true;
}

// The range test relies on the numeric order of KanjiCode. A code of 3 gives EUC with LF whatever
// the file was; a code of 0 on a UTF-8 file keeps that file's BOM and line ends.
WriteForm writeFormFor(std::uint8_t code, std::uint8_t fileCode, const platform::Utf8Form& utf8) {
  if (code >= text::kcShiftJIS && code <= text::kcEUC)
    return {static_cast<text::KanjiCode>(code), code != text::kcShiftJIS};
  if (fileCode == text::kcUTF8) return {text::kcUTF8, utf8.lfOnly, utf8};
  bool lf = fileCode == text::kcJIS || fileCode == text::kcEUC || fileCode == text::kcUndetermined;
  return {static_cast<text::KanjiCode>(fileCode), lf};
}

std::string writeFormName(const WriteForm& form) {
  std::string name;
  switch (form.code) {
    case text::kcJIS: name = "JIS"; break;
    case text::kcEUC: name = "EUC"; break;
    case text::kcUTF8: name = form.utf8.bom ? sj("UTF-8 (BOM 付き, ") : sj("UTF-8 (BOM なし, "); break;
    default: name = "Shift_JIS"; break;
  }
  // The UTF-8 names have already opened the bracket for their BOM note.
  if (form.code != text::kcUTF8) name += " (";
  return name + (form.lfOnly ? "LF)" : "CR LF)");
}

void writeDocumentFile(const std::string& path, std::string_view editorText, WriteForm form) {
  text::TLightStrings lines;
  lines.SetLines(editorText);  // a NUL the editor shows is written too
  if (form.code == text::kcUTF8) {
    platform::Utf8Form utf8 = form.utf8;
    // The line ends are held twice in a WriteForm; the outer lfOnly decides, so it is copied over
    // the inner one.
    utf8.lfOnly = form.lfOnly;
    try {
      platform::SaveToFileAsUtf8(lines, platform::toOsPath(path), utf8);
    } catch (const platform::Utf8NotEditable& e) {
      // Thrown anew so that the message names the file and speaks of saving; the caught text only
      // gives the reason.
      throw platform::Error(sj("\r\n") + platform::fileNamePart(path) +
                            sj(" を UTF-8 で保存できません。\r\n") + e.what());
    }
    return;
  }
  text::ConvertKanjiCode(lines, text::kcShiftJIS, form.code);
  platform::SaveToFile(lines, platform::toOsPath(path), form.lfOnly ? "\n" : "\r\n");
}

// A file of exactly the limit passes. When stat fails nothing is thrown, which leaves a missing
// file to be reported by the read.
void checkDocumentSize(const std::string& path) {
  struct stat st;
  if (::stat(platform::toOsPath(path).c_str(), &st) == 0 &&
      static_cast<unsigned long long>(st.st_size) > kMaxDocumentBytes)
    throw DocumentTooLarge(path);
}

DocumentText readDocumentFile(const std::string& path, std::uint8_t kanjiRead) {
  // Comes before the read so that a huge file is never loaded into memory.
  checkDocumentSize(path);
  text::TLightStrings lines;
  DocumentText result;
  std::string bytes = platform::readFileBytes(platform::toOsPath(path));
  try {
    platform::FileEncoding read =
        platform::ReadShiftJisLines(bytes, static_cast<text::KanjiCode>(kanjiRead), lines);
    result.fileCode = read.code;
    result.utf8 = read.utf8;
  } catch (const platform::Utf8NotEditable& e) {
    throw DocumentNotEditable(path, e);
  }
  // For example, 1000000 bytes with 50000 LF line ends pass the first check but give 1050000 bytes
  // of text here, which is over the limit.
  result.text = lines.GetText();
  // LF line ends become CR LF, so a file within the limit can still give too much text.
  if (result.text.size() > kMaxDocumentBytes) throw DocumentTooLarge(path, true);
  return result;
}

// ---- Long names ---------------------------------------------------------------------

namespace {

// The folder of a path: up to its last separator, without it unless it is the root.
std::string folderOf(const std::string& path) {
  // "/a/b" gives "/a", "/a" gives "/", and a bare "b" gives an empty string.
  std::size_t start = platform::fileNameStart(path);
  if (start == 0) return {};
  return start == 1 ? std::string(1, kSep) : path.substr(0, start - 1);
}

// The name the directory `folder` (already in its long form) reports for `name`.
std::string reportedName(const std::string& folder, const std::string& name) {
  if (name.empty()) return {};
  struct stat st;
  // An exact match needs no directory scan. lstat does not follow links, so a link whose target is
  // gone still counts as found.
  if (::lstat(platform::toOsPath(withSeparator(folder) + name).c_str(), &st) == 0) return name;
  std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(platform::toOsPath(folder).c_str()),
                                          ::closedir);
  if (!dir) return {};
  std::string best;
  bool found = false;
  while (dirent* entry = ::readdir(dir.get())) {
    std::string sjis;
    if (!platform::fromOsPath(entry->d_name, sjis)) continue;  // cannot equal a Shift_JIS name
    if (!sameTextIgnoringCase(sjis, name)) continue;
    // readdir promises no order, so the smallest match is kept to make the answer repeatable.
    if (!found || sjis < best) best = sjis;
    found = true;
  }
  return best;
}

// A long form, and whether every component of it was found: below a component that
// was not, nothing can be found either.
struct LongForm {
  std::string text;
  bool found;
};

// Once a component is missing, the later ones add nothing: with no "x" in "/a", the path "/a/x/b"
// ends as "/a/".
LongForm longComponent(const LongForm& folder, const std::string& name) {
  // A doubled separator names the same folder as a single one.
  if (name.empty()) return {withSeparator(folder.text), folder.found};
  std::string reported = folder.found ? reportedName(folder.text, name) : std::string();
  return {withSeparator(folder.text) + reported, folder.found && !reported.empty()};
}

// Recurses up to the root and builds the long form on the way back. The folder must be absolute,
// since a relative one would never reach the root that ends the recursion; LongPathName sees to
// that.
LongForm longFolder(const std::string& folder) {
  if (folder.size() == 1 && folder[0] == kSep) return {folder, true};
  return longComponent(longFolder(folderOf(folder)), platform::fileNamePart(folder));
}

}  // namespace

std::string LongPathName(const std::string& path) {
  if (path.empty() || path[0] != kSep) return path;
  LongForm folder = longFolder(folderOf(path));
  std::string name = platform::fileNamePart(path);
  // A path ending in a separator has no file name, so "/a/" gives "/a".
  if (name.empty()) return folder.text;
  return longComponent(folder, name).text;
}

}  // namespace app
