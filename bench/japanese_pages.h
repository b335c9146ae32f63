#pragma once
// The Japanese pages of the test data (tests/data/coloring_*.html) as a document of a
// chosen size, for the benchmarks. QM_TEST_DATA names that folder.
#include <fstream>
#include <sstream>
#include <string>

namespace qmbench {

inline std::string readData(const char* name) {
  std::ifstream in(std::string(QM_TEST_DATA) + "/" + name, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The pages over and over, cut at the last line break that fits in `size`.
inline std::string pages(std::size_t size) {
  static const std::string all = readData("coloring_homepage.html") + readData("coloring_diary.html") +
                                 readData("coloring_shop.html") + readData("coloring_guide.html");
  std::string text;
  while (text.size() < size) text += all;
  text.resize(text.rfind("\r\n", size - 2) + 2);
  return text;
}

}  // namespace qmbench
