// Our whole-list conversions and detection against glibc's iconv(3) on the same text.
//
// The text is real Japanese prose: the Japanese message catalogues that Debian packages
// install (/usr/share/locale/ja/LC_MESSAGES/*.mo), every translated message that
// Shift_JIS, EUC-JP and ISO-2022-JP can all hold, repeated to at least 32 MiB.
//
// Ours converts a whole line list in place (joined, converted, split again); the peer
// converts the joined text into a buffer made beforehand. For detection the peer is
// iconv checking the text for valid Shift_JIS (decoding it), the least a detector built
// on iconv does for one candidate code.
//
// With --peak-memory the program also measures, in a fresh child process, the peak
// memory of reading, converting and saving a 1 MiB file.
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <fcntl.h>
#include <iconv.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "../child_process.h"
#include "platform/atomic_file.h"
#include "platform/read_file.h"
#include "text/kanji_code.h"
#include "text/line_list.h"

namespace {
using text::KanjiCode;
using text::TLightStrings;

constexpr std::size_t kCorpusBytes = 32u << 20;
constexpr const char* kCatalogues = "/usr/share/locale/ja/LC_MESSAGES";

std::string readWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class Iconv {
 public:
  Iconv(const char* to, const char* from) : cd_(iconv_open(to, from)) {
    if (cd_ == reinterpret_cast<iconv_t>(-1)) {
      std::fprintf(stderr, "iconv cannot convert %s to %s\n", from, to);
      std::exit(1);
    }
  }
  ~Iconv() { iconv_close(cd_); }
  // Converts into out (which must be large enough); returns the bytes written or -1.
  long run(const std::string& in, std::string& out) {
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    char* src = const_cast<char*>(in.data());
    char* dst = out.data();
    size_t inLeft = in.size(), outLeft = out.size();
    if (iconv(cd_, &src, &inLeft, &dst, &outLeft) == static_cast<size_t>(-1)) return -1;
    if (iconv(cd_, nullptr, nullptr, &dst, &outLeft) == static_cast<size_t>(-1)) return -1;
    return static_cast<long>(out.size() - outLeft);
  }
  bool convert(const std::string& in, std::string& out) {
    out.assign(in.size() * 4 + 16, '\0');
    long n = run(in, out);
    if (n < 0) return false;
    out.resize(n);
    return true;
  }

 private:
  iconv_t cd_;
};

// The translated messages of every catalogue, in UTF-8.
std::vector<std::string> japaneseMessages() {
  std::vector<std::string> files;
  if (DIR* d = opendir(kCatalogues)) {
    while (dirent* e = readdir(d)) {
      std::string name = e->d_name;
      if (name.size() > 3 && name.compare(name.size() - 3, 3, ".mo") == 0)
        files.push_back(std::string(kCatalogues) + "/" + name);
    }
    closedir(d);
  }
  std::sort(files.begin(), files.end());
  std::vector<std::string> messages;
  for (const auto& f : files) {
    std::string mo = readWhole(f);
    auto u32 = [&](std::size_t at) {
      std::uint32_t v = 0;
      if (at + 4 <= mo.size()) std::memcpy(&v, mo.data() + at, 4);
      return v;
    };
    if (mo.size() < 28 || u32(0) != 0x950412de) continue;  // little-endian catalogues only
    std::uint32_t count = u32(8), table = u32(16);
    for (std::uint32_t i = 1; i < count; ++i) {  // entry 0 is the catalogue's header
      std::uint32_t len = u32(table + 8 * i), at = u32(table + 8 * i + 4);
      if (at + len > mo.size()) break;
      std::string msg = mo.substr(at, len);
      // Plural forms are NUL-separated; each is a message of its own.
      std::size_t start = 0;
      for (std::size_t z = 0; z <= msg.size(); ++z)
        if (z == msg.size() || msg[z] == '\0') {
          if (z > start) messages.push_back(msg.substr(start, z - start));
          start = z + 1;
        }
    }
  }
  return messages;
}

struct Corpus {
  std::string sjis, euc, jis;  // the joined texts
  TLightStrings sjisList, eucList, jisList;
};

Corpus& corpus() {
  static Corpus c = [] {
    Corpus c;
    Iconv toSjis("SHIFT_JIS", "UTF-8"), toEuc("EUC-JP", "SHIFT_JIS"), toJis("ISO-2022-JP", "SHIFT_JIS");
    std::string prose;
    std::size_t kept = 0;
    for (std::string msg : japaneseMessages()) {
      if (std::none_of(msg.begin(), msg.end(), [](char ch) { return ch & 0x80; })) continue;
      // Backslash and tilde are yen and overline in glibc's Shift_JIS: leave them out.
      std::replace(msg.begin(), msg.end(), '\\', '/');
      std::replace(msg.begin(), msg.end(), '~', '-');
      std::string sjis, check;
      if (!toSjis.convert(msg, sjis) || !toEuc.convert(sjis, check) || !toJis.convert(sjis, check))
        continue;
      // Lines end in CR LF inside the editor.
      std::string lines;
      for (char ch : sjis) {
        if (ch == '\n') lines += "\r\n";
        else if (ch != '\r') lines += ch;
      }
      prose += lines;
      prose += "\r\n";
      ++kept;
    }
    if (prose.size() < (128u << 10)) {
      std::fprintf(stderr, "too little Japanese prose under %s (%zu bytes)\n", kCatalogues,
                   prose.size());
      std::exit(1);
    }
    while (c.sjis.size() < kCorpusBytes) c.sjis += prose;
    std::printf("corpus: %zu messages, %zu bytes of Shift_JIS prose from %s, repeated to %zu bytes\n",
                kept, prose.size(), kCatalogues, c.sjis.size());
    c.sjisList.SetText(c.sjis);
    c.eucList = c.sjisList;
    text::ConvertKanjiCode(c.eucList, text::kcShiftJIS, text::kcEUC);
    c.jisList = c.sjisList;
    text::ConvertKanjiCode(c.jisList, text::kcShiftJIS, text::kcJIS);
    c.euc = c.eucList.GetText();
    c.jis = c.jisList.GetText();
    // The two sides must agree on this text, or the race means nothing.
    std::string peerEuc, peerJis;
    if (!toEuc.convert(c.sjis, peerEuc) || peerEuc != c.euc || !toJis.convert(c.sjis, peerJis) ||
        peerJis != c.jis) {
      std::fprintf(stderr, "ours and iconv disagree on the corpus\n");
      std::exit(1);
    }
    std::printf("lines: %d; EUC %zu bytes, JIS %zu bytes\n", c.sjisList.FCount(), c.euc.size(),
                c.jis.size());
    return c;
  }();
  return c;
}

struct Way {
  const char* name;
  KanjiCode from, to;
  const char* iconvFrom;
  const char* iconvTo;
};
constexpr Way kWays[] = {
    {"sjis_to_euc", text::kcShiftJIS, text::kcEUC, "SHIFT_JIS", "EUC-JP"},
    {"euc_to_sjis", text::kcEUC, text::kcShiftJIS, "EUC-JP", "SHIFT_JIS"},
    {"sjis_to_jis", text::kcShiftJIS, text::kcJIS, "SHIFT_JIS", "ISO-2022-JP"},
    {"jis_to_sjis", text::kcJIS, text::kcShiftJIS, "ISO-2022-JP", "SHIFT_JIS"},
};

const TLightStrings& listIn(KanjiCode code) {
  Corpus& c = corpus();
  return code == text::kcShiftJIS ? c.sjisList : code == text::kcEUC ? c.eucList : c.jisList;
}
const std::string& textIn(KanjiCode code) {
  Corpus& c = corpus();
  return code == text::kcShiftJIS ? c.sjis : code == text::kcEUC ? c.euc : c.jis;
}

void oursConvert(benchmark::State& state, const Way& way) {
  const TLightStrings& source = listIn(way.from);
  for (auto _ : state) {
    state.PauseTiming();
    TLightStrings list = source;
    state.ResumeTiming();
    text::ConvertKanjiCode(list, way.from, way.to);
    benchmark::DoNotOptimize(list.FCount());
    state.PauseTiming();
    list.Clear();  // not part of the conversion
    state.ResumeTiming();
  }
  state.SetBytesProcessed(state.iterations() * textIn(way.from).size());
}

void peerConvert(benchmark::State& state, const Way& way) {
  const std::string& in = textIn(way.from);
  Iconv cd(way.iconvTo, way.iconvFrom);
  std::string out(in.size() * 2 + 64, '\0');
  for (auto _ : state) {
    long n = cd.run(in, out);
    if (n < 0) state.SkipWithError("iconv failed");
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(state.iterations() * in.size());
}

void oursDetect(benchmark::State& state) {
  TLightStrings list = corpus().sjisList;
  for (auto _ : state) {
    KanjiCode code = text::DetectKanjiCode(list);  // Shift_JIS: nothing to convert after
    if (code != text::kcShiftJIS) state.SkipWithError("not detected as Shift_JIS");
  }
  state.SetBytesProcessed(state.iterations() * corpus().sjis.size());
}

void peerDetect(benchmark::State& state) {
  const std::string& in = corpus().sjis;
  Iconv cd("UTF-8", "SHIFT_JIS");
  std::string out(in.size() * 2 + 64, '\0');
  for (auto _ : state) {
    if (cd.run(in, out) < 0) state.SkipWithError("not valid Shift_JIS");
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(state.iterations() * in.size());
}

// Keeps the time per iteration of every run, by name, besides the usual table.
class Collector : public benchmark::ConsoleReporter {
 public:
  Collector() : ConsoleReporter(isatty(1) ? OO_Defaults : OO_Tabular) {}
  std::map<std::string, double> ms;
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs)
      if (!r.error_occurred) ms[r.run_name.function_name] = r.GetAdjustedRealTime();
  }
};

// ---------------------------------------------------------------- peak memory

long highWaterKiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
  return -1;
}

// In the child: read, convert (or detect) and save one file as the editor does; print
// how far the peak resident size rose above where it stood before.
int peakMemoryChild(const char* in, const char* out, int from, int to) {
  long before = highWaterKiB();
  TLightStrings list;
  platform::LoadFromFile(list, in);
  if (from == text::kcAuto)
    text::DetectKanjiCode(list);
  else
    text::ConvertKanjiCode(list, KanjiCode(from), KanjiCode(to));
  platform::SaveToFile(list, out, to == text::kcShiftJIS ? "\r\n" : "\n");
  std::printf("%ld\n", (highWaterKiB() - before) * 1024);
  return 0;
}

long runChild(const std::vector<std::string>& args) {
  std::optional<std::string> got = qmbench::runSelf(args);
  return got ? std::atol(got->c_str()) : -1;
}

bool measurePeakMemory() {
  Corpus& c = corpus();
  // The first 1 MiB of the Shift_JIS text, cut at a line end, and the same lines in
  // the other two codes.
  std::size_t cut = c.sjis.rfind("\r\n", (1u << 20) - 2) + 2;
  TLightStrings sjis;
  sjis.SetText(c.sjis.substr(0, cut));
  TLightStrings euc = sjis, jis = sjis;
  text::ConvertKanjiCode(euc, text::kcShiftJIS, text::kcEUC);
  text::ConvertKanjiCode(jis, text::kcShiftJIS, text::kcJIS);
  std::string folder = "/tmp/bench_kanji.XXXXXX";
  if (!mkdtemp(folder.data())) return false;
  struct File {
    const char* name;
    const TLightStrings* list;
    const char* lineEnd;
  } files[] = {{"sjis", &sjis, "\r\n"}, {"euc", &euc, "\n"}, {"jis", &jis, "\n"}};
  std::map<std::string, std::pair<std::string, std::size_t>> paths;
  for (const File& f : files) {
    std::string path = folder + "/" + f.name + ".html";
    platform::SaveToFile(*f.list, path, f.lineEnd);
    paths[f.name] = {path, readWhole(path).size()};
  }
  struct Case {
    const char* name;
    const char* file;
    int from, to;
  } cases[] = {
      {"detect_and_read", "euc", text::kcAuto, text::kcShiftJIS},
      {"sjis_to_euc", "sjis", text::kcShiftJIS, text::kcEUC},
      {"euc_to_sjis", "euc", text::kcEUC, text::kcShiftJIS},
      {"sjis_to_jis", "sjis", text::kcShiftJIS, text::kcJIS},
      {"jis_to_sjis", "jis", text::kcJIS, text::kcShiftJIS},
      {"jis_to_euc", "jis", text::kcJIS, text::kcEUC},
  };
  bool ok = true;
  std::printf("\nPeak memory of reading, converting and saving a 1 MiB file (target <= 4x):\n");
  for (const Case& k : cases) {
    const auto& [path, size] = paths[k.file];
    long peak = runChild({"bench_kanji", "--peak-memory-child", path, folder + "/out",
                          std::to_string(k.from), std::to_string(k.to)});
    if (peak < 0) {
      std::printf("PEAK %s failed\n", k.name);
      ok = false;
      continue;
    }
    double ratio = static_cast<double>(peak) / static_cast<double>(size);
    std::printf("PEAK %s file=%zu peak=%ld ratio=%.2f %s\n", k.name, size, peak, ratio,
                ratio <= 4.0 ? "ok" : "OVER TARGET");
  }
  for (const auto& [name, p] : paths) unlink(p.first.c_str());
  unlink((folder + "/out").c_str());
  rmdir(folder.c_str());
  return ok;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc == 6 && std::strcmp(argv[1], "--peak-memory-child") == 0)
    return peakMemoryChild(argv[2], argv[3], std::atoi(argv[4]), std::atoi(argv[5]));
  benchmark::Initialize(&argc, argv);
  corpus();
  for (const Way& w : kWays) {
    benchmark::RegisterBenchmark((std::string("ours/") + w.name).c_str(), oursConvert, w)
        ->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark((std::string("iconv/") + w.name).c_str(), peerConvert, w)
        ->Unit(benchmark::kMillisecond)->UseRealTime();
  }
  benchmark::RegisterBenchmark("ours/detect", oursDetect)->Unit(benchmark::kMillisecond)->UseRealTime();
  benchmark::RegisterBenchmark("iconv/detect", peerDetect)->Unit(benchmark::kMillisecond)->UseRealTime();
  Collector collector;
  benchmark::RunSpecifiedBenchmarks(&collector);

  const double mib = static_cast<double>(corpus().sjis.size()) / (1 << 20);
  std::printf("\n");
  bool ok = true;
  auto summary = [&](const std::string& name, const std::string& bytesOf, double target) {
    auto o = collector.ms.find("ours/" + name), p = collector.ms.find("iconv/" + name);
    if (o == collector.ms.end() || p == collector.ms.end()) {
      std::printf("%s: not run\n", name.c_str());  // filtered out, or skipped with an error above
      return;
    }
    double ratio = o->second / p->second;
    double mibIn = static_cast<double>(bytesOf.size()) / (1 << 20);
    std::printf("%s: ours %.0f MiB/s, iconv %.0f MiB/s, ours is %.2fx iconv's throughput%s\n",
                name.c_str(), mibIn / o->second * 1000, mibIn / p->second * 1000, 1 / ratio,
                target > 0 ? (1 / ratio >= target ? " (target met)" : " (BELOW TARGET)") : "");
    std::printf("BENCH %s ratio=%.3f ours=%.2f peer=%.2f\n", name.c_str(), ratio, o->second,
                p->second);
  };
  // Missed targets are reported, not failed: timings on a shared machine drift.
  for (const Way& w : kWays) summary(w.name, textIn(w.from), 3);
  summary("detect", corpus().sjis, 0);
  if (auto o = collector.ms.find("ours/detect"); o != collector.ms.end()) {
    constexpr double kTargetGBs = 4;
    double gbs = static_cast<double>(corpus().sjis.size()) / (o->second / 1000) / 1e9;
    std::printf("detect: %.2f GB/s over %.0f MiB (target >= %.0f GB/s)%s\n", gbs, mib, kTargetGBs,
                gbs >= kTargetGBs ? "" : " BELOW TARGET");
    // Here the peer is the target itself: ratio is ours over it, to be at least 1.
    std::printf("BENCH detect_throughput ratio=%.3f ours=%.2f peer=%.2f\n", gbs / kTargetGBs, gbs,
                kTargetGBs);
  }
  if (!measurePeakMemory()) ok = false;
  return ok ? 0 : 1;
}
