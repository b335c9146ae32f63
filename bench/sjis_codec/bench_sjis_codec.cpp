// Decoding Shift_JIS lines for display: our table against glibc iconv (CP932), on the
// Japanese translations that Debian ships (/usr/share/locale/ja/LC_MESSAGES/*.mo).
#include <benchmark/benchmark.h>
#include <iconv.h>

#include <QString>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "platform/qt/sjis_qt.h"
#include "platform/sjis_codec.h"

namespace {

// The translated strings of one .mo file (little-endian gettext catalogue).
void readCatalogue(const std::filesystem::path& path, std::vector<std::string>& out) {
  std::ifstream in(path, std::ios::binary);
  std::string data((std::istreambuf_iterator<char>(in)), {});
  // Reads past the end give 0, so an empty or cut-off file fails the magic test below instead of
  // reading outside the buffer.
  auto u32 = [&](std::size_t at) -> std::uint32_t {
    std::uint32_t v = 0;
    if (at + 4 <= data.size()) std::memcpy(&v, data.data() + at, 4);
    return v;
  };
  // A catalogue in the other byte order reads as 0xde120495 here and is passed over like any other
  // foreign file.
  if (u32(0) != 0x950412de) return;
  std::uint32_t n = u32(8), table = u32(16);
  for (std::uint32_t i = 1; i < n; ++i) {  // entry 0 is the header
    // Each table entry is 8 bytes, the length first and then the file offset: entry 3 has its
    // length at table + 24 and its offset at table + 28.
    std::uint32_t len = u32(table + 8 * i), off = u32(table + 8 * i + 4);
    if (off + len > data.size()) break;
    std::string s = data.substr(off, len);
    std::size_t start = 0;
    // Splits at newlines, since the corpus is made of display lines: "a\nb\n" gives "a", "b" and
    // an empty string, which lines() drops later.
    for (std::size_t p; (p = s.find('\n', start)) != std::string::npos; start = p + 1)
      out.push_back(s.substr(start, p - start));
    out.push_back(s.substr(start));
  }
}

const std::vector<std::string>& lines() {
  static std::vector<std::string> all = [] {
    std::vector<std::string> utf8, sjis;
    for (auto& e : std::filesystem::directory_iterator("/usr/share/locale/ja/LC_MESSAGES"))
      if (e.path().extension() == ".mo") readCatalogue(e.path(), utf8);
    std::size_t bytes = 0;
    // The size is tested only between passes, so the catalogues are repeated whole and the corpus
    // ends at or somewhat above 8 MiB.
    while (bytes < (8u << 20) && !utf8.empty()) {
      for (const auto& u : utf8) {
        bool lossless = true;
        std::string s = platform::utf8ToSjis(u, &lossless);
        // Only text that survives the conversion to Shift_JIS unchanged is kept, and only kept
        // lines count towards the size.
        if (!lossless || s.empty()) continue;
        bytes += s.size();
        sjis.push_back(std::move(s));
      }
    }
    std::printf("corpus: %zu lines, %zu bytes of Shift_JIS\n", sjis.size(), bytes);
    return sjis;
  }();
  return all;
}

QString iconvDecode(iconv_t cd, const std::string& line) {
  // One UTF-16 unit per input byte is the most CP932 can need: a one-byte or a two-byte character
  // becomes one unit.
  QString out(static_cast<qsizetype>(line.size()), Qt::Uninitialized);
  char* ip = const_cast<char*>(line.data());
  char* op = reinterpret_cast<char*>(out.data());
  std::size_t il = line.size(), ol = line.size() * 2;
  // The descriptor is shared by all lines, so its conversion state is reset before each.
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  iconv(cd, &ip, &il, &op, &ol);
  // ol now holds the unused output bytes. For "A" and one two-byte character, 3 input bytes give 6
  // bytes of room, 2 stay unused, and (6 - 2) / 2 = 2 units remain.
  out.truncate(static_cast<qsizetype>((line.size() * 2 - ol) / 2));
  return out;
}

void BM_Table(benchmark::State& state) {
  std::size_t bytes = 0;
  for (auto _ : state)
    for (const auto& l : lines()) {
      QString s = platform::toQString(l);
      benchmark::DoNotOptimize(s.data());
      bytes += l.size();
    }
  state.SetBytesProcessed(static_cast<int64_t>(bytes));
}

void BM_Iconv(benchmark::State& state) {
  // Naming the byte order keeps iconv from writing a byte order mark, which would otherwise lead
  // the decoded text. Opening once keeps that cost out of the loop.
  iconv_t cd = iconv_open("UTF-16LE", "CP932");
  std::size_t bytes = 0;
  for (auto _ : state)
    for (const auto& l : lines()) {
      QString s = iconvDecode(cd, l);
      benchmark::DoNotOptimize(s.data());
      bytes += l.size();
    }
  iconv_close(cd);
  state.SetBytesProcessed(static_cast<int64_t>(bytes));
}

BENCHMARK(BM_Table)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Iconv)->Unit(benchmark::kMillisecond);

// One timed pass of each over the same lines, for the summary line.
double millis(auto&& body) {
  auto t0 = std::chrono::steady_clock::now();
  body();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  iconv_t cd = iconv_open("UTF-16LE", "CP932");
  // Both decoders must agree before their speeds mean anything.
  for (const auto& l : lines())
    if (platform::toQString(l) != iconvDecode(cd, l)) {
      std::cerr << "decoders disagree\n";
      return 1;
    }
  // The fastest of five passes counts for each decoder, which discards passes slowed by other
  // load; the huge start value gives way to the first pass.
  double ours = 1e300, peer = 1e300;
  for (int round = 0; round < 5; ++round) {
    ours = std::min(ours, millis([&] {
      for (const auto& l : lines()) benchmark::DoNotOptimize(platform::toQString(l).data());
    }));
    peer = std::min(peer, millis([&] {
      for (const auto& l : lines()) benchmark::DoNotOptimize(iconvDecode(cd, l).data());
    }));
  }
  iconv_close(cd);
  // A ratio below 1 means the table is faster: 20 ms against 40 ms prints 0.500.
  std::printf("BENCH sjis_decode_lines ratio=%.3f ours=%.1f peer=%.1f\n", ours / peer, ours, peer);
  benchmark::Shutdown();
  return 0;
}
