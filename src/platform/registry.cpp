#include "platform/registry.h"

#include <cerrno>
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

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

// The folded name's hash: the same for names that compare as the same.
std::uint64_t foldedHash(std::string_view s) {
  std::uint64_t h = 0xCBF29CE484222325ull;
  for (char ch : s) {
    auto c = static_cast<unsigned char>(ch);
    if (c >= 'A' && c <= 'Z') c += 32;
    h = (h ^ c) * 0x100000001B3ull;
  }
  // The low bits, which pick the slot, of a bare FNV hash hardly tell apart names that
  // differ only in digits.
  h ^= h >> 32;
  h *= 0xD6E8FEB86659FD93ull;
  return h ^ (h >> 32);
}

// An open-addressing table of positions (in whatever list the caller keeps), found by
// hash and told apart by the caller's comparison.
class NameTable {
 public:
  static constexpr std::uint32_t kEmpty = 0xFFFFFFFF;
  // Room for `entries` without growing.
  void reserve(std::size_t entries) {
    if (2 * entries > slots_.size()) rehash(std::bit_ceil(2 * entries));
  }
  // The slot of the entry the comparison accepts, or the empty slot where it goes; the
  // caller fills an empty one before the next call.
  template <class Same>
  std::uint32_t& slot(std::uint64_t fullHash, Same&& same) {
    if (2 * (used_ + 1) > slots_.size()) rehash(std::max<std::size_t>(64, 2 * slots_.size()));
    const auto hash = static_cast<std::uint32_t>(fullHash);
    for (std::size_t i = hash & mask_;; i = (i + 1) & mask_) {
      Entry& e = slots_[i];
      if (e.at == kEmpty) {
        ++used_;
        e.hash = hash;
        return e.at;
      }
      if (e.hash == hash && same(e.at)) return e.at;
    }
  }

 private:
  struct Entry {
    std::uint32_t hash;
    std::uint32_t at = kEmpty;
  };
  void rehash(std::size_t size) {
    std::vector<Entry> old(size);
    old.swap(slots_);
    mask_ = slots_.size() - 1;
    for (const Entry& e : old) {
      if (e.at == kEmpty) continue;
      std::size_t i = e.hash & mask_;
      while (slots_[i].at != kEmpty) i = (i + 1) & mask_;
      slots_[i] = e;
    }
  }
  std::vector<Entry> slots_;
  std::size_t mask_ = 0;
  std::size_t used_ = 0;
};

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
  if (s.find('\\') == std::string_view::npos) return std::string(s);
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
  // Section and value names looked up by their folded form, so that a large file does
  // not take quadratic time; the tables hold positions, the names stay where they are.
  NameTable sectionAt, valueAt;
  std::vector<std::uint32_t> sectionOf;  // for each value slot of valueAt, its section
  std::vector<std::uint32_t> valueIndex;  // and its place in that section
  std::size_t lines = 1;
  for (const char* p = text.data(), *end = p + text.size();
       (p = static_cast<const char*>(std::memchr(p, '\n', end - p))); ++p)
    ++lines;
  valueAt.reserve(lines);
  sectionOf.reserve(lines);
  valueIndex.reserve(lines);
  std::size_t current = std::string::npos;
  // Editors that save UTF-8 with a byte order mark would otherwise hide the first section,
  // and a missing [AppInfo] looks like a first start that overwrites every setting.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  while (!text.empty()) {
    const void* lf = std::memchr(text.data(), '\n', text.size());
    std::size_t eol = lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - text.data())
                         : text.size();
    std::string_view line = text.substr(0, eol);
    text.remove_prefix(lf ? eol + 1 : eol);
    std::string_view t = trim(line);
    if (t.empty() || t.front() == ';' || t.front() == '#') continue;
    if (t.front() == '[' && t.back() == ']') {
      std::string_view name = trim(t.substr(1, t.size() - 2));
      std::uint32_t& slot = sectionAt.slot(foldedHash(name), [&](std::uint32_t at) {
        return sameName(sections[at].name, name);
      });
      if (slot == NameTable::kEmpty) {
        slot = static_cast<std::uint32_t>(sections.size());
        sections.push_back(Section{std::string(name), {}});
      }
      current = slot;
      continue;
    }
    std::size_t eq = line.find('=');
    if (current == std::string::npos || eq == std::string_view::npos) continue;  // junk outside any value
    std::string_view name = trim(line.substr(0, eq));
    std::string_view rawValue = line.substr(eq + 1);
    if (!rawValue.empty() && rawValue.back() == '\r') rawValue.remove_suffix(1);
    std::vector<Value>& values = sections[current].values;
    std::uint32_t& slot =
        valueAt.slot(foldedHash(name) ^ (current * 0x9E3779B97F4A7C15ull), [&](std::uint32_t at) {
          return sectionOf[at] == current &&
                 sameName(sections[current].values[valueIndex[at]].name, name);
        });
    if (slot == NameTable::kEmpty) {
      slot = static_cast<std::uint32_t>(sectionOf.size());
      sectionOf.push_back(static_cast<std::uint32_t>(current));
      valueIndex.push_back(static_cast<std::uint32_t>(values.size()));
      values.push_back(Value{std::string(name), unescape(rawValue)});
    } else {
      values[valueIndex[slot]].text = unescape(rawValue);
    }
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
