#pragma once
// The program's registry key, kept as one INI-style file: sections are the subkeys,
// values the strings (UTF-8 in the file, Shift_JIS to the program). Section and value
// names compare without regard to ASCII case, as in the registry. Writes are collected
// while the key is open and the file is replaced atomically when it is closed.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class RegistryKey {
 public:
  // osPath: the file (UTF-8). Opening reads it; a missing file is an empty key.
  // Throws platform::Error when the file exists but cannot be read.
  explicit RegistryKey(std::string osPath);
  ~RegistryKey();  // closes; a failure here is swallowed (call close() to see it)
  RegistryKey(const RegistryKey&) = delete;
  RegistryKey& operator=(const RegistryKey&) = delete;

  // Absent section or value: nullopt. A value that is not text (bytes that are not
  // UTF-8) throws platform::Error, as a registry value of another type would.
  std::optional<std::string> readString(std::string_view section, std::string_view name) const;
  void writeString(std::string_view section, std::string_view name, std::string_view value);
  void eraseSection(std::string_view section);
  bool sectionExists(std::string_view section) const;
  std::vector<std::string> sectionNames() const;

  // Writes the file when something changed. Throws platform::Error on failure.
  void close();

  // $XDG_CONFIG_HOME/Ardenvale/Quillmark.ini
  static std::string defaultPath();

  // The file's text for a set of sections, and back; exposed for tests.
  struct Value {
    std::string name;
    std::string text;  // UTF-8 as stored
    bool operator==(const Value&) const = default;
  };
  struct Section {
    std::string name;
    std::vector<Value> values;
    bool operator==(const Section&) const = default;
  };
  static std::string format(const std::vector<Section>& sections);
  static std::vector<Section> parse(std::string_view fileText);

 private:
  Section* find(std::string_view section);
  const Section* find(std::string_view section) const;

  std::string path_;
  std::vector<Section> sections_;
  bool dirty_ = false;
  bool open_ = true;
};

}  // namespace platform
