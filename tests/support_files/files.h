#pragma once
// Whole files as bytes, for tests: reading, writing, and the fixtures in tests/data.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

namespace qmtest {

// The file's bytes; empty when it cannot be read.
inline std::string readFile(const std::filesystem::path& osPath) {
  std::ifstream in(osPath, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the file by exactly these bytes, making its folder first when it is missing.
inline void writeFile(const std::filesystem::path& osPath, std::string_view bytes) {
  std::error_code ignored;  // a folder that cannot be made shows as the file missing
  if (osPath.has_parent_path()) std::filesystem::create_directories(osPath.parent_path(), ignored);
  std::ofstream(osPath, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
}

// A fixture from tests/data.
inline std::string readData(const std::string& name) {
  return readFile(std::filesystem::path(QM_TEST_DATA) / name);
}

}  // namespace qmtest
