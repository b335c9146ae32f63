#pragma once
// How documents are named, read and written: untitled names, the save dialog's presets,
// backup names, the encoding and line ends of a saved file, reading a file into editor
// text, and the long form of a path as the directories spell it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/settings.h"
#include "platform/error.h"
#include "platform/utf8_document.h"
#include "text/kanji_code.h"

namespace app {

// The most text an editor holds. A longer text would be cut on loading, and a save
// would then write the cut text over the file, so such files are refused instead.
inline constexpr std::size_t kMaxDocumentBytes = 1048576;

// A file that is not taken into an editor, with the message that says why.
class DocumentRefused : public platform::Error {
 public:
  using platform::Error::Error;
};

// The file is too large for an editor: its size, or, with grewOnReading, its text once
// read (line ends made CR LF, the last line given one), which the message then explains.
class DocumentTooLarge : public DocumentRefused {
 public:
  explicit DocumentTooLarge(const std::string& path, bool grewOnReading = false);
};

// A UTF-8 file that editing would change: a character without a Shift_JIS form.
class DocumentNotEditable : public DocumentRefused {
 public:
  DocumentNotEditable(const std::string& path, const platform::Utf8NotEditable& reason);
};

// The untitled name of a new document: the program folder, "無題", the number of open
// documents whose file name part begins with "無題" plus one, and ".html".
std::string untitledName(const std::string& programFolder,
                         const std::vector<std::string>& openFileNames);

// How SaveDocument saves: under the document's name (asking for one only when no such file
// exists), under a name asked for, as a converted copy under a name asked for, or as a
// plain copy under the name given, with no backup and no history.
enum class SaveMode { Save, SaveAs, KanjiChg, WriteOnly };

// Whether saving asks for a name: never for WriteOnly; always for SaveAs and KanjiChg;
// for Save when no file of the document's name exists.
bool asksForName(SaveMode mode, bool fileExists);

// What the save dialog shows first: the whole path, or only its file name part when the
// file lies in the program folder (an untitled document); and the filter by extension
// (1 HTML, 2 text, 3 all).
struct SavePreset {
  std::string fileName;
  int filterIndex;
};
SavePreset saveDialogPreset(const std::string& path, const std::string& programFolder);

// The backup copy's name for path: beside it (BackPathChk) or in BackPath, with the
// extension replaced by "." + BackKaku.
std::string backupName(const std::string& path, const Settings& settings);
// Copies the file as it is on disk to its backup name; false when that fails (a file
// that does not exist yet has no backup).
bool makeBackup(const std::string& path, const Settings& settings);

// The encoding and line ends of a saved file. `code` is KanjiWrite (or the code of a
// conversion save): 1 to 3 name the encoding, anything else means the document's own,
// which for a UTF-8 document is the form its file had.
struct WriteForm {
  text::KanjiCode code;  // encoding the Shift_JIS text is converted to (none for 0, 1, 4)
  bool lfOnly;           // LF line ends instead of CR LF
  platform::Utf8Form utf8{};
};
WriteForm writeFormFor(std::uint8_t code, std::uint8_t fileCode,
                       const platform::Utf8Form& utf8 = {});

// What a save in that form writes, for the user to see before saving: "UTF-8 (BOM なし,
// LF)", "EUC (LF)" and the like, in Shift_JIS.
std::string writeFormName(const WriteForm& form);

// Writes editor text (Shift_JIS, CR LF) to the file in the given form. The old file is
// replaced only once the new one is complete. Throws platform::Error, also for a UTF-8
// save of a byte that is no character.
void writeDocumentFile(const std::string& path, std::string_view editorText, WriteForm form);

// A file read for an editor: its text in Shift_JIS with CR LF line ends, and the code it
// was read in (the detected one for KanjiRead 0, UTF-8 among them, with its form).
struct DocumentText {
  std::string text;
  std::uint8_t fileCode = 0;
  platform::Utf8Form utf8{};
};
// Throws DocumentTooLarge, DocumentNotEditable, or platform::Error when the file cannot
// be read.
DocumentText readDocumentFile(const std::string& path, std::uint8_t kanjiRead);
// The size check alone, before anything is created for the file.
void checkDocumentSize(const std::string& path);

// Every component of an absolute path as its directory spells it: an exact match keeps
// its spelling, a name that matches only without regard to ASCII case takes the
// directory's (the first such entry in byte order when there are several), and a
// component not found contributes an empty name. A relative path is returned unchanged.
std::string LongPathName(const std::string& path);

}  // namespace app
