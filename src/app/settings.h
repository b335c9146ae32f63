#pragma once
// The in-memory settings, the program-wide lists, and SettingsIO, which moves the whole
// set between the settings file (the registry key) and memory.
#include <cstdint>
#include <string>

#include "app/string_list.h"
#include "custom/setting.h"
#include "editor/html_coloring.h"

namespace app {

// One variable per stored value, named after it; those that the general settings dialog
// shows come with it. Colours: red in the low byte. The colouring values start as the
// editor's do.
struct Settings : custom::GeneralSettings {
  // AppInfo (the placement values live in the window; see PlacementHost)
  std::string TagFile = "Quilmar.tag";
  std::string KeyFile = "Default.key";
  // Editor
  bool WordWrap = true;
  std::string FontName = editor::ColoringDefaults().FontName;
  int FontSize = editor::ColoringDefaults().FontSize;
  bool Italic = (editor::ColoringDefaults().FontStyle & editor::fsItalic) != 0;
  bool Bold = (editor::ColoringDefaults().FontStyle & editor::fsBold) != 0;
  std::uint8_t KanjiRead = 0;
  std::uint8_t KanjiWrite = 0;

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

// The tag file's name as SettingsIO would read it from the store at `registryPath`,
// touching nothing else. Throws platform::Error as SettingsIO does.
std::string storedTagFile(const std::string& programFolder, const std::string& registryPath);

}  // namespace app
