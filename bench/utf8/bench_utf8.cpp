// The UTF-8 rule that automatic detection applies before the kanji rules, over 33 MiB
// of pages that it must read to the end: a page of ASCII and a Japanese UTF-8 page (a
// Shift_JIS, EUC or JIS page is ruled out at its first Japanese character). Printed as
// GB/s against the 4 GB/s that detection as a whole is to reach.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/sjis_codec.h"
#include "text/utf8.h"

namespace {

constexpr std::size_t kBytes = 33u << 20;

std::string repeated(const std::string& piece) {
  std::string s;
  s.reserve(kBytes + piece.size());
  while (s.size() < kBytes) s += piece;
  s.resize(kBytes);
  return s;
}

double gigabytesPerSecond(const std::string& text, text::Utf8Verdict expected) {
  std::vector<double> seconds;
  for (int run = 0; run < 9; ++run) {
    auto start = std::chrono::steady_clock::now();
    text::Utf8Verdict verdict = text::DetectUtf8(text);
    auto end = std::chrono::steady_clock::now();
    if (verdict != expected) {
      std::fprintf(stderr, "wrong verdict\n");
      std::exit(1);
    }
    seconds.push_back(std::chrono::duration<double>(end - start).count());
  }
  std::sort(seconds.begin(), seconds.end());
  return text.size() / seconds[seconds.size() / 2] / 1e9;
}

}  // namespace

int main() {
  const std::string line = "<li><a href=\"page.html\">" + platform::sjisToUtf8(platform::sj(
                               "日本語のページ、ｶﾀｶﾅ、漢字かな交じり文。")) + "</a></li>\r\n";
  const std::string ascii = "<li><a href=\"page.html\">Plain ASCII page text.</a></li>\r\n";
  struct Row {
    const char* name;
    std::string text;
    text::Utf8Verdict verdict;
  } rows[] = {
      {"detect_utf8_ascii_page", repeated(ascii), text::Utf8Verdict::NotUtf8},
      {"detect_utf8_utf8_page", repeated(line), text::Utf8Verdict::Utf8},
  };
  for (Row& row : rows) {
    // Cut on a character boundary so that the UTF-8 page stays valid.
    row.text.resize(text::ValidUtf8Prefix(row.text) == row.text.size() || row.verdict != text::Utf8Verdict::Utf8
                        ? row.text.size()
                        : text::ValidUtf8Prefix(row.text));
    double gbps = gigabytesPerSecond(row.text, row.verdict);
    std::printf("BENCH %s ratio=%.3f ours=%.2f peer=4\n", row.name, gbps / 4, gbps);
  }
}
