#include "platform/registry.h"

#include <cerrno>
#include <unordered_map>

#include "platform/atomic_file.h"
#include "platform/error.h"
#include "platform/paths.h"
#include "platform/read_file.h"
#include "platform/sjis_codec.h"

namespace platform {
namespace {

bool sameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (x >= 'A' && x <= 'Z') x += 32;
    if (y >= 'A' && y <= 'Z') y += 32;
    if (x != y) return false;
  }
  return true;
}

std::string folded(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return out;
}

bool isUtf8(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    auto c = static_cast<unsigned char>(s[i]);
    std::size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (n == 0 || i + n > s.size()) return false;
    for (std::size_t k = 1; k < n; ++k)
      if ((static_cast<unsigned char>(s[i + k]) >> 6) != 2) return false;
    i += n;
  }
  return true;
}

// Line breaks and backslashes in values are escaped so that every value is one line.
std::string escape(std::string_view s) {
  std::string out;
  for (char c : s) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      default: out.push_back(c);
    }
  }
  return out;
}

// Unknown escapes stay as they are, so a hand-written "C:\Temp" survives.
std::string unescape(std::string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\\' && i + 1 < s.size()) {
      char n = s[i + 1];
      if (n == '\\' || n == 'n' || n == 'r') {
        out.push_back(n == 'n' ? '\n' : n == 'r' ? '\r' : '\\');
        ++i;
        continue;
      }
    }
    out.push_back(s[i]);
  }
  return out;
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

}  // namespace

RegistryKey::RegistryKey(std::string osPath) : path_(std::move(osPath)) {
  std::string text;
  try {
    text = readFileBytes(path_);
  } catch (const ReadError& e) {
    if (e.errorCode() == ENOENT) return;  // a store not yet written is empty
    throw;
  }
  sections_ = parse(text);
}

RegistryKey::~RegistryKey() {
  try {
    close();
  } catch (...) {
  }
}

std::vector<RegistryKey::Section> RegistryKey::parse(std::string_view text) {
  std::vector<Section> sections;
  // Names looked up by their folded form, so that a large file does not take quadratic time.
  std::unordered_map<std::string, std::size_t> sectionAt;
  std::vector<std::unordered_map<std::string, std::size_t>> valueAt;
  std::size_t current = std::string::npos;
  // Editors that save UTF-8 with a byte order mark would otherwise hide the first section,
  // and a missing [AppInfo] looks like a first start that overwrites every setting.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  while (!text.empty()) {
    std::size_t eol = text.find('\n');
    std::string_view line = text.substr(0, eol);
    text.remove_prefix(eol == std::string_view::npos ? text.size() : eol + 1);
    std::string_view t = trim(line);
    if (t.empty() || t.front() == ';' || t.front() == '#') continue;
    if (t.front() == '[' && t.back() == ']') {
      std::string name(trim(t.substr(1, t.size() - 2)));
      auto [it, added] = sectionAt.try_emplace(folded(name), sections.size());
      if (added) {
        sections.push_back(Section{name, {}});
        valueAt.emplace_back();
      }
      current = it->second;
      continue;
    }
    std::size_t eq = line.find('=');
    if (current == std::string::npos || eq == std::string_view::npos) continue;  // junk outside any value
    std::string name(trim(line.substr(0, eq)));
    std::string_view rawValue = line.substr(eq + 1);
    if (!rawValue.empty() && rawValue.back() == '\r') rawValue.remove_suffix(1);
    std::vector<Value>& values = sections[current].values;
    auto [it, added] = valueAt[current].try_emplace(folded(name), values.size());
    if (added)
      values.push_back(Value{std::move(name), unescape(rawValue)});
    else
      values[it->second].text = unescape(rawValue);
  }
  return sections;
}

std::string RegistryKey::format(const std::vector<Section>& sections) {
  std::string out;
  for (const auto& s : sections) {
    if (!out.empty()) out += '\n';
    out += '[' + s.name + "]\n";
    for (const auto& v : s.values) out += v.name + '=' + escape(v.text) + '\n';
  }
  return out;
}

RegistryKey::Section* RegistryKey::find(std::string_view section) {
  for (auto& s : sections_)
    if (sameName(s.name, section)) return &s;
  return nullptr;
}

const RegistryKey::Section* RegistryKey::find(std::string_view section) const {
  return const_cast<RegistryKey*>(this)->find(section);
}

std::optional<std::string> RegistryKey::readString(std::string_view section,
                                                   std::string_view name) const {
  const Section* s = find(section);
  if (!s) return std::nullopt;
  for (const auto& v : s->values) {
    if (!sameName(v.name, name)) continue;
    if (!isUtf8(v.text))
      throw Error(sj("レジストリの値 ") + std::string(section) + "\\" + std::string(name) +
                  sj(" は文字列ではありません"));
    return utf8ToSjis(v.text);
  }
  return std::nullopt;
}

void RegistryKey::writeString(std::string_view section, std::string_view name,
                              std::string_view value) {
  Section* s = find(section);
  if (!s) s = &sections_.emplace_back(Section{std::string(section), {}});
  std::string text = sjisToUtf8(value);
  dirty_ = true;
  for (auto& v : s->values)
    if (sameName(v.name, name)) { v.text = std::move(text); return; }
  s->values.push_back(Value{std::string(name), std::move(text)});
}

void RegistryKey::eraseSection(std::string_view section) {
  for (auto it = sections_.begin(); it != sections_.end(); ++it) {
    if (sameName(it->name, section)) {
      sections_.erase(it);
      dirty_ = true;
      return;
    }
  }
}

bool RegistryKey::sectionExists(std::string_view section) const { return find(section) != nullptr; }

std::vector<std::string> RegistryKey::sectionNames() const {
  std::vector<std::string> names;
  for (const auto& s : sections_) names.push_back(utf8ToSjis(s.name));
  return names;
}

void RegistryKey::close() {
  if (!open_) return;
  open_ = false;
  if (!dirty_) return;
  std::size_t slash = path_.rfind('/');
  if (slash != std::string::npos && slash > 0) makeFolders(path_.substr(0, slash));
  writeFileAtomically(path_, format(sections_));
  dirty_ = false;
}

std::string RegistryKey::defaultPath() { return configFolder() + "/Ardenvale/Quillmark.ini"; }

}  // namespace platform
