#pragma once
// What the fuzz targets share: the input read as a stream of choices, and the check that
// ends the run with a message when an oracle disagrees, which libFuzzer reports as a
// finding and keeps as a crash input.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace qmfuzz {

class Input {
 public:
  Input(const std::uint8_t* data, std::size_t size)
      : bytes_(reinterpret_cast<const char*>(data), size) {}

  bool empty() const { return at_ >= bytes_.size(); }
  // 0 once the input is used up, so that every input is a complete run.
  unsigned byte() { return empty() ? 0 : static_cast<unsigned char>(bytes_[at_++]); }
  std::size_t below(std::size_t n) {
    if (n <= 1) return 0;
    std::size_t v = byte();
    if (n > 256) v = v << 8 | byte();
    return v % n;
  }
  bool flag() { return byte() & 1; }
  // Up to n of the next bytes.
  std::string_view bytes(std::size_t n) {
    std::string_view out = bytes_.substr(std::min(at_, bytes_.size()), n);
    at_ += out.size();
    return out;
  }
  std::string_view rest() { return bytes(bytes_.size()); }

 private:
  std::string_view bytes_;
  std::size_t at_ = 0;
};

// Bytes shown so that a failure can be read: printable ASCII as it is, the rest as \xHH.
inline std::string shown(std::string_view s) {
  std::string out;
  for (unsigned char c : s) {
    if (c >= 0x20 && c < 0x7F && c != '\\') {
      out.push_back(static_cast<char>(c));
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    }
  }
  return out;
}

// A folder of this run's own for targets that read files, made once.
inline const std::string& scratchFolder() {
  static const std::string folder = [] {
    char name[] = "/tmp/qmfuzz.XXXXXX";
    if (!mkdtemp(name)) std::abort();
    return std::string(name) + "/";
  }();
  return folder;
}

inline void writeFile(const std::string& path, std::string_view bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) std::abort();
  if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) std::abort();
  std::fclose(f);
}

[[noreturn]] inline void fail(const char* file, int line, const char* condition,
                              const std::string& detail) {
  std::fprintf(stderr, "%s:%d: oracle failed: %s\n%s\n", file, line, condition, detail.c_str());
  std::abort();
}

}  // namespace qmfuzz

#define QM_FUZZ_CHECK(condition, detail) \
  do {                                   \
    if (!(condition)) ::qmfuzz::fail(__FILE__, __LINE__, #condition, (detail)); \
  } while (0)
