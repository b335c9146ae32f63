// Reading a large settings file: our registry key against QSettings' INI reader on the
// same file. Every start and every history addition reads the whole file, so a store
// that has grown (a runaway tool, a hand edit gone wrong) must still read in linear time.
#include <benchmark/benchmark.h>

#include <QSettings>
#include <QString>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <unistd.h>
#include <string>

#include "platform/registry.h"

namespace {

std::string makeStore(int values, int sections) {
  std::string dir = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp");
  std::string path = dir + "/bench_settings_" + std::to_string(values) + ".ini";
  std::ofstream out(path, std::ios::binary);
  out << "[Big]\n";
  for (int i = 0; i < values; ++i) out << "Value" << i << "=some text " << i << "\n";
  for (int i = 0; i < sections; ++i) out << "[S" << i << "]\nA=1\n";
  return path;
}

const std::string& store() {
  static const std::string path = makeStore(60000, 30000);
  return path;
}

void BM_Ours(benchmark::State& state) {
  for (auto _ : state) {
    platform::RegistryKey key(store());
    benchmark::DoNotOptimize(key.readString("S29999", "A"));
  }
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

void BM_QSettings(benchmark::State& state) {
  for (auto _ : state) readWithQSettings();
}

BENCHMARK(BM_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QSettings)->Unit(benchmark::kMillisecond);

template <class F>
double bestMillis(F&& body) {
  double best = 1e300;
  for (int round = 0; round < 5; ++round) {
    auto t0 = std::chrono::steady_clock::now();
    body();
    best = std::min(best, std::chrono::duration<double, std::milli>(
                              std::chrono::steady_clock::now() - t0).count());
  }
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  double ours = bestMillis([] {
    platform::RegistryKey key(store());
    benchmark::DoNotOptimize(key.readString("S29999", "A"));
  });
  double peer = bestMillis(readWithQSettings);
  std::printf("BENCH settings_read_large ratio=%.3f ours=%.1f peer=%.1f\n", ours / peer, ours, peer);
  std::remove(store().c_str());
  benchmark::Shutdown();
  return 0;
}
