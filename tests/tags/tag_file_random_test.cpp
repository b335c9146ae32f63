// Random texts, and random damage to real tag files, must never crash the reader nor
// leave a set whose counts disagree with its slots. Seeded, so a failure repeats.
#include <gtest/gtest.h>

#include <random>

#include "platform/sjis_codec.h"
#include "tags/tag_file.h"
#include "tags/tag_sets.h"

using namespace tags;
using qmtest::firstDifference, qmtest::unsettled, qmtest::emptySet, qmtest::copyOf;
using qmtest::pageBlock, qmtest::tagBlock, qmtest::colBlock;
using qmtest::holdsMarker, qmtest::kMarkers;

namespace {

// Each choice is drawn from one generator, so the order of the draws decides the texts: an added
// draw changes what the same seed yields afterwards.
class RandomText {
 public:
  explicit RandomText(unsigned seed) : rng_(seed) {}

  // Gives 0 to n - 1; n must be at least 1, since the distribution needs a lower bound no greater
  // than its upper one.
  int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

  // Returns a marker, a listed word, raw bytes or a number from -5 to 34, each kind as likely as
  // the others.
  std::string line() {
    static const char* const kWords[] = {
        "",   " ",  "0",  "1",   "2",          "15",         "16",  "20",  "21",   "260",
        "-1", "+1", " 3", "x",   "2147483647", "2147483648", "ポ",  "表",  "a|b",  "Version 1.13"};
    switch (below(4)) {
      case 0: return kMarkers[below(6)];
      case 1: return platform::sj(kWords[below(20)]);
      case 2: {
        // Up to eight bytes of any value, so a CR, LF or NUL can fall inside what counts here as
        // one line.
        std::string bytes(below(9), '\0');
        for (char& b : bytes) b = static_cast<char>(below(256));
        return bytes;
      }
      default: return std::to_string(below(40) - 5);
    }
  }

  // Half the draws give CR LF; the empty ending joins a line to the next one.
  std::string lineEnd() {
    static const char* const kEnds[] = {"\r\n", "\r\n", "\r\n", "\n", "\r", ""};
    return kEnds[below(6)];
  }

  std::string text() {
    std::string out;
    for (int n = below(300); n > 0; --n) out += line() + lineEnd();
    return out;
  }

  // A real file, damaged in a few places.
  std::string damaged(const std::string& file) {
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < file.size();) {
      std::size_t end = std::min(file.find("\r\n", at), file.size());
      lines.push_back(file.substr(at, end - at));
      at = end + 2;
    }
    // Makes one to four changes. A cut at i = 0 leaves no lines, and below(0) has no valid range,
    // hence the test for empty in the condition.
    for (int n = 1 + below(4); n > 0 && !lines.empty(); --n) {
      std::size_t i = below(static_cast<int>(lines.size()));
      switch (below(5)) {
        case 0: lines.erase(lines.begin() + i); break;
        case 1: lines.insert(lines.begin() + i, lines[i]); break;
        case 2: lines[i] = line(); break;
        case 3: lines.insert(lines.begin() + i, kMarkers[below(6)]); break;
        default: lines.resize(i); break;
      }
    }
    std::string out;
    // Line ends are drawn anew for each line, so lines that were not damaged may also lose their
    // CR LF.
    for (const std::string& l : lines) out += l + lineEnd();
    return out;
  }

 private:
  std::mt19937 rng_;
};

std::string escaped(const std::string& s) {
  std::string out;
  for (unsigned char c : s) {
    if (c >= 32 && c < 127) {
      out += static_cast<char>(c);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    }
  }
  return out;
}

// A live set to be kept by every refused text.
std::unique_ptr<TTagSet> liveSet() {
  auto set = emptySet();
  EXPECT_TRUE(ParseTagFile(pageBlock("live", "1", tagBlock("L", "1", colBlock("C"))), *set));
  return set;
}

void check(const std::string& input) {
  // Built once and passed on only as a copy, so no input can change what later ones are compared
  // with.
  static const std::unique_ptr<TTagSet> before = liveSet();
  auto live = copyOf(*before);
  if (!ParseTagFile(input, *live)) {
    EXPECT_EQ(firstDifference(*live, *before), "") << escaped(input);
    return;
  }
  EXPECT_EQ(unsettled(*live), "") << escaped(input);
  // A field whose text is a marker would be taken as that marker when read back, so no round trip
  // is expected.
  if (holdsMarker(*live)) return;
  auto again = emptySet();
  EXPECT_TRUE(ParseTagFile(TagFileText(*live), *again)) << escaped(input);
  EXPECT_EQ(firstDifference(*again, *live), "") << escaped(input);
}

}  // namespace

TEST(TagFileRandom, RandomTextsAreReadSafely) {
  RandomText random(20250611u);
  for (int i = 0; i < 2000 && !HasFailure(); ++i) check(random.text());
}

TEST(TagFileRandom, DamagedFilesAreReadSafely) {
  // Tag 16 carries 16 attributes and each non-empty page 22 tags, past the 15 and 20 slots, while
  // page p declares only p tags; the undamaged file thus already reaches the limits.
  std::string tags, pages;
  for (int t = 0; t < 22; ++t) {
    std::string cols;
    for (int c = 0; c < t % 17; ++c) cols += colBlock("C" + std::to_string(c), std::to_string(c * 60));
    tags += tagBlock("T" + std::to_string(t), std::to_string(t % 17), cols);
  }
  for (int p = 0; p < 22; ++p) pages += pageBlock("P" + std::to_string(p), std::to_string(p % 23), p % 3 ? tags : "");
  const std::string file = "Version 1.13\r\n" + pages;
  ASSERT_TRUE(ParseTagFile(file, *emptySet()));
  RandomText random(1234567u);
  for (int i = 0; i < 1000 && !HasFailure(); ++i) check(random.damaged(file));
}
