/*
 * Moves the settings, the program lists and the window placement between memory and a key of named
 * text values. The table kScalars drives the single values: a plain row names a Settings member,
 * whose type picks the conversion, and rows marked Special are handled apart. Lists are stored as
 * a Count and names numbered with two digits. SettingsIO opens the key, wraps it in a Store and
 * runs create, commonReading or write. When no version is stored, create first writes a full set
 * of defaults and then reads them back like any other store. Writing also prunes the history list
 * in memory.
 */
#include "app/settings.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>
#include <type_traits>
#include <variant>

#include "platform/paths.h"
#include "platform/registry.h"
#include "preview/browser.h"
#include "text/scan.h"

namespace app {
namespace {

constexpr const char* kVersion = "1.13";

// Values that are not a plain variable: the layout version, the window placement (held
// by the window itself) and a list of prefixes that is only ever written once.
enum class Special { None, Version, Top, Left, Height, Width, PropWidth, URLList };

using Member = std::variant<std::monostate, std::string Settings::*, int Settings::*,
                            bool Settings::*, std::uint8_t Settings::*, std::uint32_t Settings::*>;

// One stored value: its section, its name and the Settings member it fills. A row with a Special
// leaves the member at monostate, which readValue and writeValue pass over, so such a row needs
// code of its own.
struct Scalar {
  const char* section;
  const char* name;
  Member member;
  Special special = Special::None;
};

// Every scalar value, section by section, in the order of the stored layout.
const Scalar kScalars[] = {
    {"AppInfo", "Version", {}, Special::Version},
    {"AppInfo", "Top", {}, Special::Top},
    {"AppInfo", "left", {}, Special::Left},
    {"AppInfo", "Height", {}, Special::Height},
    {"AppInfo", "Width", {}, Special::Width},
    {"AppInfo", "PropWidth", {}, Special::PropWidth},
    {"AppInfo", "TagFile", &Settings::TagFile},
    {"AppInfo", "KeyFile", &Settings::KeyFile},
    {"AppInfo", "NNPath", &Settings::NNPath},
    {"AppInfo", "IEPath", &Settings::IEPath},
    {"Editor", "WordWrap", &Settings::WordWrap},
    {"Editor", "OptReWrite", &Settings::OptReWrite},
    {"Editor", "CurState", &Settings::CurState},
    {"Editor", "NewFileChk", &Settings::NewFileChk},
    {"Editor", "ReadTemplChk", &Settings::ReadTemplChk},
    {"Editor", "ReadTemplName", &Settings::ReadTemplName},
    {"Editor", "FontName", &Settings::FontName},
    {"Editor", "FontSize", &Settings::FontSize},
    {"Editor", "Italic", &Settings::Italic},
    {"Editor", "Bold", &Settings::Bold},
    {"Editor", "KanjiRead", &Settings::KanjiRead},
    {"Editor", "KanjiWrite", &Settings::KanjiWrite},
    {"Editor", "DFormat", &Settings::DFormat},
    {"Editor", "UBufSize", &Settings::UBufSize},
    {"Editor", "OnceUpdate", &Settings::OnceUpdate},
    {"Editor", "ImeTextColor", &Settings::ImeTextColor},
    {"Editor", "ImeBgColor", &Settings::ImeBgColor},
    {"Emphasis", "EmphChk", &Settings::EmphChk},
    {"Emphasis", "ComColor", &Settings::ComColor},
    {"Emphasis", "MarkColor", &Settings::MarkColor},
    {"Emphasis", "TagColor", &Settings::TagColor},
    {"Emphasis", "OptColor", &Settings::OptColor},
    {"Emphasis", "ValueColor", &Settings::ValueColor},
    {"ReLoad", "TempReLoad", &Settings::TempReLoad},
    {"ReLoad", "TempSetIdx", &Settings::TempSetIdx},
    {"ReLoad", "DocSetIdx", &Settings::DocSetIdx},
    {"Hint", "HintPause", &Settings::HintPause},
    {"Hint", "HintHide", &Settings::HintHide},
    {"URL", "URLChar", &Settings::URLChar},
    {"URL", "URLStyle", &Settings::URLStyle},
    {"URL", "URLList", {}, Special::URLList},
    {"Backup", "BackupChk", &Settings::BackupChk},
    {"Backup", "BackKaku", &Settings::BackKaku},
    {"Backup", "BackPathChk", &Settings::BackPathChk},
    {"Backup", "BackPath", &Settings::BackPath},
};

const char* const kUrlPrefixes = "http://|ftp://|mailto:";

// Decimal with an optional sign, or "0x" and hexadecimal digits; the value must fit in
// 32 bits (hexadecimal up to FFFFFFFF, taken as the bit pattern).
std::optional<std::int32_t> parseInteger(std::string_view s) {
  if (text::hasHexPrefix(s)) {
    // Digits above 7FFFFFFF come out negative: 0xFFFFFFFF gives -1.
    auto v = text::parseDigits(s.substr(2), 16, 0xFFFFFFFFu);
    if (!v) return std::nullopt;
    return static_cast<std::int32_t>(*v);
  }
  bool negative = false;
  if (!s.empty() && (s[0] == '-' || s[0] == '+')) {
    negative = s[0] == '-';
    s.remove_prefix(1);
  }
  // The limit is one above the largest positive value so that -2147483648 can be read. The sign is
  // applied in 64 bits, and the check below then turns away 2147483648 without a minus.
  auto v = text::parseDigits(s, 10, 2147483648u);
  if (!v) return std::nullopt;
  std::int64_t n = negative ? -std::int64_t{*v} : std::int64_t{*v};
  if (n > 2147483647LL) return std::nullopt;
  return static_cast<std::int32_t>(n);
}

// n / 2 rounded to the nearest integer, a half to the even neighbour.
int halfRoundedToEven(int n) {
  // Division cuts toward zero, so a negative n is handled apart to get the floor. For an odd n the
  // neighbours are floorHalf and floorHalf + 1, and the even one is taken: 5 gives 2, 7 gives 4,
  // -1 gives 0 and -3 gives -2.
  int floorHalf = n >= 0 ? n / 2 : -((-n + 1) / 2);
  if (n % 2 != 0 && floorHalf % 2 != 0) return floorHalf + 1;
  return floorHalf;
}

// Typed access to a key that keeps its values as text, integers in decimal. It holds only a
// reference, so the key must outlive it.
class Store {
 public:
  explicit Store(platform::RegistryKey& key) : key_(key) {}

  std::string readString(const char* section, const char* name, const std::string& def) {
    return key_.readString(section, name).value_or(def);
  }
  // A missing value and a text that parseInteger refuses, such as a number beyond 32 bits, both
  // give def, so a malformed number does not stop the reading.
  int readInteger(const char* section, const char* name, int def) {
    auto text = key_.readString(section, name);
    if (!text) return def;
    return parseInteger(*text).value_or(def);
  }
  void write(const char* section, const char* name, std::string_view value) {
    key_.writeString(section, name, value);
  }
  void write(const char* section, const char* name, int value) {
    key_.writeString(section, name, std::to_string(value));
  }

  // The lambda is compiled once for each alternative of Member, and the pointer's type picks the
  // conversion. A new member type needs a branch here as well as a fitting one in writeValue;
  // without it the value is silently left unread.
  void readValue(const Scalar& v, Settings& s, const Settings& def) {
    std::visit(
        [&](auto m) {
          using M = decltype(m);
          if constexpr (std::is_same_v<M, std::string Settings::*>) {
            s.*m = readString(v.section, v.name, def.*m);
          } else if constexpr (std::is_same_v<M, int Settings::*>) {
            s.*m = readInteger(v.section, v.name, def.*m);
          } else if constexpr (std::is_same_v<M, bool Settings::*>) {
            // Any number other than 0 counts as true, though writeValue stores only 1 or 0.
            s.*m = readInteger(v.section, v.name, def.*m ? 1 : 0) != 0;
          } else if constexpr (std::is_same_v<M, std::uint8_t Settings::*>) {
            // A number outside 0 to 255 wraps: 300 gives 44 and -1 gives 255.
            s.*m = static_cast<std::uint8_t>(readInteger(v.section, v.name, def.*m));  // low 8 bits
          } else if constexpr (std::is_same_v<M, std::uint32_t Settings::*>) {
            // Passing through a signed integer keeps all 32 bits: FFFFFFFF is stored as -1 and
            // comes back as FFFFFFFF.
            s.*m = static_cast<std::uint32_t>(
                readInteger(v.section, v.name, static_cast<std::int32_t>(def.*m)));
          }
        },
        v.member);
  }

  void writeValue(const Scalar& v, const Settings& s) {
    std::visit(
        [&](auto m) {
          using M = decltype(m);
          if constexpr (std::is_same_v<M, std::string Settings::*>) {
            write(v.section, v.name, std::string_view(s.*m));
          } else if constexpr (std::is_same_v<M, bool Settings::*>) {
            write(v.section, v.name, s.*m ? 1 : 0);
          } else if constexpr (std::is_same_v<M, std::uint32_t Settings::*>) {
            // Signed, so that every colour reads back through the integer rule.
            write(v.section, v.name, static_cast<int>(static_cast<std::int32_t>(s.*m)));
          } else if constexpr (!std::is_same_v<M, std::monostate>) {
            // Members of type int and std::uint8_t end here; the monostate of a Special row writes
            // nothing.
            write(v.section, v.name, static_cast<int>(s.*m));
          }
        },
        v.member);
  }

 private:
  platform::RegistryKey& key_;
};

// The window is asked directly, so what is stored is its placement at the moment of writing, not a
// copy kept in Settings.
void writePlacementValue(Store& store, const Scalar& v, const PlacementHost& w) {
  switch (v.special) {
    case Special::Top: store.write(v.section, v.name, w.windowTop()); break;
    case Special::Left: store.write(v.section, v.name, w.windowLeft()); break;
    case Special::Height: store.write(v.section, v.name, w.windowHeight()); break;
    case Special::Width: store.write(v.section, v.name, w.windowWidth()); break;
    case Special::PropWidth: store.write(v.section, v.name, w.propWidth()); break;
    default: break;
  }
}

// BackPath is the one default set from the program folder; the rest are the initial values of
// Settings. The same set serves the first start and stands in for values found missing later.
Settings defaultsFor(const std::string& programFolder) {
  Settings d;
  d.BackPath = programFolder + "Temp";
  return d;
}

// Writes every row of kScalars and the list counts, so that the store is complete before create
// reads it. The browser paths are looked up only here and reach the caller's settings through that
// reading.
void writeFirstStart(Store& store, const PlacementHost& w, const std::string& programFolder) {
  Settings d = defaultsFor(programFolder);
  d.NNPath = preview::defaultBrowserPath(preview::Browser::Netscape);
  d.IEPath = preview::defaultBrowserPath(preview::Browser::IExplore);
  for (const Scalar& v : kScalars) {
    switch (v.special) {
      case Special::None: store.writeValue(v, d); break;
      case Special::Version: store.write(v.section, v.name, std::string_view(kVersion)); break;
      case Special::URLList: store.write(v.section, v.name, std::string_view(kUrlPrefixes)); break;
      case Special::Top:
        // Centres the window on its screen: with a screen 1080 high that starts at 0 and a window
        // 603 high, 540 - 302 gives 238.
        store.write(v.section, v.name,
                    w.screenTop() + halfRoundedToEven(w.screenHeight()) -
                        halfRoundedToEven(w.windowHeight()));
        break;
      case Special::Left:
        store.write(v.section, v.name,
                    w.screenLeft() + halfRoundedToEven(w.screenWidth()) -
                        halfRoundedToEven(w.windowWidth()));
        break;
      // Height, Width and PropWidth are stored as the window has them now.
      default: writePlacementValue(store, v, w); break;
    }
  }
  store.write("Tool", "Count", 0);
  store.write("History", "Max", d.HistoryMax);
  store.write("History", "Count", 0);
  store.write("Templete", "Count", 0);
}

// Replaces the contents of both lists; a negative or missing Count leaves them empty. Skipping a
// pair closes the gap: of three entries whose second has no path, the first and third become
// entries 0 and 1.
void readPairs(Store& store, const char* section, const char* first, const char* second,
               StringList& firsts, StringList& seconds) {
  int count = std::min(store.readInteger(section, "Count", 0), kMaxListEntries);
  firsts.Clear();
  seconds.Clear();
  for (int i = 0; i < count; ++i) {
    std::string a = store.readString(section, (first + TwoDigits(i)).c_str(), "");
    std::string b = store.readString(section, (second + TwoDigits(i)).c_str(), "");
    // Half an entry would shift every later partner; the pair goes as a whole.
    if (a.empty() || b.empty()) continue;
    firsts.Add(std::move(a));
    seconds.Add(std::move(b));
  }
}

void writePairs(platform::RegistryKey& key, Store& store, const char* section, const char* first,
                const char* second, const StringList& firsts, const StringList& seconds) {
  // Without this, a list that shrank from five entries to three would leave its old entries 03 and
  // 04 in the store.
  key.eraseSection(section);
  // The first list decides how many entries are stored. One without a partner in the second gets
  // an empty text there, and readPairs then drops that pair.
  int count = std::min(firsts.Count(), kMaxListEntries);
  store.write(section, "Count", count);
  for (int i = 0; i < count; ++i) {
    store.write(section, (first + TwoDigits(i)).c_str(), std::string_view(firsts[i]));
    store.write(section, (second + TwoDigits(i)).c_str(),
                std::string_view(i < seconds.Count() ? seconds[i] : std::string()));
  }
}

// Shared by start-up and by Read. Special rows are passed over, so reading here never touches the
// window placement.
void commonReading(Store& store, Settings& s, ProgramLists& lists,
                   const std::string& programFolder) {
  const Settings def = defaultsFor(programFolder);
  for (const Scalar& v : kScalars)
    if (v.special == Special::None) store.readValue(v, s, def);

  readPairs(store, "Tool", "Title", "Path", lists.ToolTitles, lists.ToolPaths);

  s.HistoryMax = store.readInteger("History", "Max", def.HistoryMax);
  // Entries are taken as stored, even empty ones or more than HistoryMax allows; they are pruned
  // only on the next write.
  int count = std::min(store.readInteger("History", "Count", 0), kMaxListEntries);
  lists.HistoryList.Clear();
  for (int i = 0; i < count; ++i)
    lists.HistoryList.Add(store.readString("History", ("File" + TwoDigits(i)).c_str(), ""));

  readPairs(store, "Templete", "Name", "Path", lists.TemplateNames, lists.TemplatePaths);
}

// An empty Version marks a first start, and the defaults must then be written before anything is
// read. A store with another version only gets the new number; its other values stay as they are.
void create(Store& store, Settings& s, ProgramLists& lists, PlacementHost& w,
            const std::string& programFolder) {
  std::string version = store.readString("AppInfo", "Version", "");
  if (version.empty()) writeFirstStart(store, w, programFolder);
  if (version != kVersion) store.write("AppInfo", "Version", std::string_view(kVersion));

  // The window's present values serve as defaults, so a missing or malformed entry leaves that
  // measure as it is.
  w.setWindowTop(store.readInteger("AppInfo", "Top", w.windowTop()));
  w.setWindowLeft(store.readInteger("AppInfo", "left", w.windowLeft()));
  w.setWindowHeight(store.readInteger("AppInfo", "Height", w.windowHeight()));
  w.setWindowWidth(store.readInteger("AppInfo", "Width", w.windowWidth()));
  w.setPropWidth(store.readInteger("AppInfo", "PropWidth", w.propWidth()));

  commonReading(store, s, lists, programFolder);
}

// The lists are not const because the caller's history is pruned along with the stored one.
void write(platform::RegistryKey& key, Store& store, const Settings& s, ProgramLists& lists,
           const PlacementHost& w) {
  for (const Scalar& v : kScalars) {
    if (v.special == Special::None)
      store.writeValue(v, s);
    else
      writePlacementValue(store, v, w);  // nothing for Version and URLList
  }

  writePairs(key, store, "Tool", "Title", "Path", lists.ToolTitles, lists.ToolPaths);

  StringList& history = lists.HistoryList;
  // Also cut at the last nameable entry, so that memory holds what the store holds.
  int keep = std::min(s.HistoryMax, kMaxListEntries);
  // Here i counts the entries kept so far and moves on only when one stays, since Delete shifts
  // the next entry into its place. With a HistoryMax of 10 and 12 entries, two of them for files
  // that are gone, the other ten are all kept. A limit of 0 or less empties the list.
  for (int i = 0; i < history.Count();) {
    if (i >= keep || history[i].empty() || !platform::fileExists(history[i]))
      history.Delete(i);
    else
      ++i;
  }
  // Must come before Max is written, which lives in the same section. It also clears File names
  // beyond the new Count.
  key.eraseSection("History");
  store.write("History", "Max", s.HistoryMax);
  store.write("History", "Count", history.Count());
  for (int i = 0; i < history.Count(); ++i)
    store.write("History", ("File" + TwoDigits(i)).c_str(), std::string_view(history[i]));

  writePairs(key, store, "Templete", "Name", "Path", lists.TemplateNames, lists.TemplatePaths);
}

}  // namespace

// Clamping first keeps the result at exactly two characters: 7 gives "07" and 120 gives "99".
std::string TwoDigits(int n) {
  n = std::clamp(n, 0, 99);
  return n < 10 ? "0" + std::to_string(n) : std::to_string(n);
}

// Read leaves the window alone, and Write makes no use of programFolder, which serves only to form
// defaults.
void SettingsIO(SettingsMode mode, Settings& settings, ProgramLists& lists,
                PlacementHost& window, const std::string& programFolder,
                const std::string& registryPath) {
  // An error thrown below leaves through the key's destructor, which closes it too.
  platform::RegistryKey key(registryPath);
  Store store(key);
  switch (mode) {
    case SettingsMode::Create: create(store, settings, lists, window, programFolder); break;
    case SettingsMode::Read: commonReading(store, settings, lists, programFolder); break;
    case SettingsMode::Write: write(key, store, settings, lists, window); break;
  }
  key.close();
}

void SettingsIO(SettingsMode mode, Settings& settings, ProgramLists& lists,
                PlacementHost& window, const std::string& programFolder) {
  SettingsIO(mode, settings, lists, window, programFolder, platform::RegistryKey::defaultPath());
}

// Finds its row by comparing variants, which are equal only when both the type and the member
// pointer match. The section and name of the value thus stay in kScalars alone.
std::string storedTagFile(const std::string& programFolder, const std::string& registryPath) {
  platform::RegistryKey key(registryPath);
  Store store(key);
  Settings s;
  const Member tagFile = &Settings::TagFile;
  for (const Scalar& v : kScalars)
    if (v.member == tagFile) store.readValue(v, s, defaultsFor(programFolder));
  return s.TagFile;
}

}  // namespace app
