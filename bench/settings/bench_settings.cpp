// Reading a large settings file: our registry key against QSettings' INI reader on the
// same file. Every start and every history addition reads the whole file, so a store
// that has grown (a runaway tool, a hand edit gone wrong) must still read in linear time.
// The store: 4 MB, 90,000 values, most of them paths with Japanese in them (UTF-8), in
// one big section and 30,000 small ones. Ours and the peer read it in turn, round after
// round, so that the load of a shared machine falls on both alike; the summary takes
// medians.
#include <benchmark/benchmark.h>

#include <QSettings>
#include <QString>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/registry.h"
#include "../median.h"

namespace {

constexpr int kBigValues = 60000;
constexpr int kSections = 30000;  // one value each
constexpr int kRounds = 15;

std::string makeStore() {
  std::string dir = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp");
  std::string path = dir + "/bench_settings_" + std::to_string(::getpid()) + ".ini";
  std::ofstream out(path, std::ios::binary);
  out << "[Big]\n";
  for (int i = 0; i < kBigValues; ++i)
    out << "Value" << i << "=/home/user/ホームページ/site" << i % 97 << "/page" << i << ".html\n";
  for (int i = 0; i < kSections; ++i) out << "[S" << i << "]\nA=見出し" << i << "\n";
  return path;
}

const std::string& store() {
  static const std::string path = makeStore();
  return path;
}

void readWithOurs() {
  platform::RegistryKey key(store());
  benchmark::DoNotOptimize(key.readString("S29999", "A"));
}

// QSettings keeps every file it has parsed for the life of the process, so each read
// goes through a fresh name (a hard link) to make it parse the file again.
void readWithQSettings() {
  static int serial = 0;
  std::string name = store() + "." + std::to_string(++serial);
  ::link(store().c_str(), name.c_str());
  {
    QSettings settings(QString::fromStdString(name), QSettings::IniFormat);
    benchmark::DoNotOptimize(settings.value(QStringLiteral("S29999/A")));
  }
  std::remove(name.c_str());
}

void BM_Ours(benchmark::State& state) {
  for (auto _ : state) readWithOurs();
}
void BM_QSettings(benchmark::State& state) {
  for (auto _ : state) readWithQSettings();
}
BENCHMARK(BM_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QSettings)->Unit(benchmark::kMillisecond);

template <class F>
double millis(F&& body) {
  auto t0 = std::chrono::steady_clock::now();
  body();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

using qmbench::median;

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  std::ifstream sized(store(), std::ios::binary | std::ios::ate);
  std::printf("store: %lld bytes, %d values\n", static_cast<long long>(sized.tellg()),
              kBigValues + kSections);
  benchmark::RunSpecifiedBenchmarks();
  std::vector<double> ours, peer;
  for (int round = 0; round < kRounds; ++round) {
    if (round % 2) {
      ours.push_back(millis(readWithOurs));
      peer.push_back(millis(readWithQSettings));
    } else {
      peer.push_back(millis(readWithQSettings));
      ours.push_back(millis(readWithOurs));
    }
  }
  double o = median(ours), p = median(peer);
  std::printf("BENCH settings_read ratio=%.3f ours=%.1f peer=%.1f\n", o / p, o, p);
  std::remove(store().c_str());
  benchmark::Shutdown();
  return 0;
}
