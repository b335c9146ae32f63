#pragma once
// The in-memory settings, the program-wide lists, and SettingsIO, which moves the whole
// set between the settings file (the registry key) and memory.
#include <cstdint>
#include <string>

#include "app/string_list.h"

namespace app {

// One variable per stored value, named after it. Colours: red in the low byte.
struct Settings {
  // AppInfo (the placement values live in the window; see PlacementHost)
  std::string TagFile = "Quilmar.tag";
  std::string KeyFile = "Default.key";
  std::string NNPath;
  std::string IEPath;
  // Editor
  bool WordWrap = true;
  std::uint8_t OptReWrite = 0;
  std::uint8_t CurState = 0;
  bool NewFileChk = false;
  bool ReadTemplChk = false;
  std::string ReadTemplName;
  std::string FontName;  // "ＭＳ ゴシック" in Shift_JIS, set by the constructor
  int FontSize = 11;
  bool Italic = false;
  bool Bold = false;
  std::uint8_t KanjiRead = 0;
  std::uint8_t KanjiWrite = 0;
  std::string DFormat = "yyyy/mm/dd";
  int UBufSize = 32;
  bool OnceUpdate = false;
  std::uint32_t ImeTextColor = 16777215;
  std::uint32_t ImeBgColor = 8388608;
  // Emphasis
  bool EmphChk = true;
  std::uint32_t ComColor = 32768;
  std::uint32_t MarkColor = 255;
  std::uint32_t TagColor = 16711680;
  std::uint32_t OptColor = 8388736;
  std::uint32_t ValueColor = 255;
  // ReLoad
  bool TempReLoad = true;
  int TempSetIdx = 0;
  int DocSetIdx = 0;
  // Hint
  int HintPause = 300;
  int HintHide = 5000;
  // URL
  std::uint8_t URLChar = 0;
  std::uint8_t URLStyle = 0;
  // Backup
  bool BackupChk = false;
  std::string BackKaku = "bak";
  bool BackPathChk = true;
  std::string BackPath;  // program folder + "Temp"
  // History
  int HistoryMax = 6;

  // The defaults; BackPath from platform::programFolder().
  Settings();
  bool operator==(const Settings&) const = default;
};

// The program-wide lists stored with the settings (the document list and the preview
// copies live elsewhere; PreviewFiles is here because it shares the lists' lifetime).
struct ProgramLists {
  StringList ToolTitles, ToolPaths;
  StringList HistoryList;
  StringList TemplateNames, TemplatePaths;
  StringList PreviewFiles;
};

// What SettingsIO needs of the main window: its placement and the screen's size.
class PlacementHost {
 public:
  virtual ~PlacementHost() = default;
  virtual int windowTop() const = 0;
  virtual int windowLeft() const = 0;
  virtual int windowHeight() const = 0;
  virtual int windowWidth() const = 0;
  virtual int propWidth() const = 0;  // width of ProperPanel
  virtual void setWindowTop(int) = 0;
  virtual void setWindowLeft(int) = 0;
  virtual void setWindowHeight(int) = 0;
  virtual void setWindowWidth(int) = 0;
  virtual void setPropWidth(int) = 0;
  virtual int screenWidth() const = 0;
  virtual int screenHeight() const = 0;
  // Where that screen begins on the desktop. A primary screen need not start at (0, 0)
  // when there are several, and the first start centres the window on it.
  virtual int screenLeft() const { return 0; }
  virtual int screenTop() const { return 0; }
};

// "00" .. "99"; 99 and above give "99" (below 0, "00").
std::string TwoDigits(int n);

// A list section holds entries 0 to 99 only, since TwoDigits names no more. Reading
// takes at most this many entries whatever Count says, and writing stores at most this
// many, so no entry ever shares a value name with another. A tool or template entry
// whose title (name) or path is empty is skipped as a pair on reading, which keeps
// entry i of the two lists together.
constexpr int kMaxListEntries = 100;

// What SettingsIO does: Create reads the store at start-up (writing the defaults first
// on the first start) and applies the window placement; Read reads the settings and
// lists alone; Write writes the whole set.
enum class SettingsMode { Create, Read, Write };

// `programFolder` ends in a separator. The store is the file at `registryPath` (OS path;
// by default platform::RegistryKey::defaultPath()). Errors of the store are raised as
// platform::Error after the key has been closed.
void SettingsIO(SettingsMode mode, Settings& settings, ProgramLists& lists,
                PlacementHost& window, const std::string& programFolder,
                const std::string& registryPath);
// The same on the user's own store, platform::RegistryKey::defaultPath().
void SettingsIO(SettingsMode mode, Settings& settings, ProgramLists& lists,
                PlacementHost& window, const std::string& programFolder);

}  // namespace app
