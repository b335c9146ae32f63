#pragma once
// The general settings dialog's rules that need no window: the values it shows, the
// stepping of its four up-downs, the checks its OK makes and how it takes a backup folder.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "editor/html_coloring.h"

namespace custom {

// The settings the general settings dialog shows and takes, named after their stored
// values; the in-memory settings hold them with the others. Colours: red in the low byte.
struct GeneralSettings {
  std::string NNPath;
  std::string IEPath;
  std::uint8_t OptReWrite = 0;
  std::uint8_t CurState = 0;
  bool NewFileChk = false;
  bool ReadTemplChk = false;
  std::string ReadTemplName;
  std::string DFormat = "yyyy/mm/dd";
  int UBufSize = 32;
  bool OnceUpdate = false;
  std::uint32_t ImeTextColor = 16777215;
  std::uint32_t ImeBgColor = 8388608;
  bool EmphChk = editor::ColoringDefaults().Coloring;
  std::uint32_t ComColor = editor::ColoringDefaults().ComColor;
  std::uint32_t MarkColor = editor::ColoringDefaults().MarkColor;
  std::uint32_t TagColor = editor::ColoringDefaults().TagColor;
  std::uint32_t OptColor = editor::ColoringDefaults().OptColor;
  std::uint32_t ValueColor = editor::ColoringDefaults().ValueColor;
  bool TempReLoad = true;
  int TempSetIdx = 0;
  int DocSetIdx = 0;
  int HintPause = 300;
  int HintHide = 5000;
  std::uint8_t URLChar = 0;
  std::uint8_t URLStyle = 0;
  bool BackupChk = false;
  std::string BackKaku = "bak";
  bool BackPathChk = true;
  std::string BackPath;  // program folder + "Temp"
  int HistoryMax = 6;

  GeneralSettings();  // BackPath from platform::programFolder()
  bool operator==(const GeneralSettings&) const = default;
};

// The four up-downs, each stepping the number in its read-only edit.
enum class UpDown { HistCou, HintPause, HintHide, UBufSize };

// The step from n: the up-down's increment; for the undo buffer size 64 from 128 on and
// 8 below.
int upDownStep(UpDown which, int n);

// The number the edit shows after a press at y pixels from the top of an up-down
// `height` high: the upper half steps up, the lower half down, the middle row not at
// all, and a result outside the up-down's range keeps n.
int upDownPressed(UpDown which, int n, int y, int height);

// Whether the text holds one of \ / : * ? " < > |, each found only as a whole character:
// never the second byte of a double-byte character.
bool hasForbiddenNameCharacter(std::string_view sjis);

// The folder as the settings keep it: without one final path separator, unless the
// path is the root folder itself.
std::string withoutFinalSeparator(std::string_view sjisPath);

// The pages of the dialog, in order.
enum class SettingPage { Browser, ReLoad, File, Edit1, Edit2, Emph, Url, Else };

// The fields that OK checks, and the first check that fails.
enum class CheckedField { NNPathEdit, INPathEdit, BackKakuEdit, BackPathEdit };
struct OkFields {
  std::string NNPath, IEPath;
  bool BackupChk = false;
  std::string BackKaku, BackPath;
};
struct OkRefusal {
  const char* message;  // UTF-8, without the leading line break
  SettingPage page;
  CheckedField field;
};
// Files and folders are looked for as the fields name them.
std::optional<OkRefusal> firstRefusal(const OkFields& fields);

// The preset entries of the date format's list (UTF-8).
inline constexpr const char* kDateFormats[] = {
    "yyyy/mm/dd",
    "yyyy/mm/dd hh:nn",
    "yy/mm/dd",
    "yy/mm/dd hh:nn",
    "yy/m/d",
    "yy/m/d hh:nn",
    "yyyy\"年\"m\"月\"d\"日\"",
    "yy\"年\"m\"月\"d\"日\"",
};

}  // namespace custom
