// Each conversion of the Edit menu on a 1 MiB selection of Japanese pages (the rewrite,
// its undo records and the colouring of what goes in) against SetColoredText of the same
// text in the same editor.
#include <benchmark/benchmark.h>

#include <QApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/qt/text_commands.h"
#include "editor/qt/html_redit.h"

namespace {

using app::TextTransformation;

constexpr std::size_t kMiB = 1048576;
constexpr int kRounds = 9;

std::string readData(const char* name) {
  std::ifstream in(std::string(QM_TEST_DATA) + "/" + name, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The Japanese pages (tags, comments, references, half-width katakana) over and over, cut
// at the last line break within a mebibyte.
const std::string& pages() {
  static const std::string text = [] {
    const std::string all = readData("coloring_homepage.html") + readData("coloring_diary.html") +
                            readData("coloring_shop.html") + readData("coloring_guide.html");
    std::string t;
    while (t.size() < kMiB) t += all;
    t.resize(t.rfind("\r\n", kMiB - 2) + 2);
    return t;
  }();
  return text;
}

const struct {
  const char* name;
  TextTransformation kind;
} kKinds[] = {
    {"lower_case", TextTransformation::LowerCase},
    {"upper_case", TextTransformation::UpperCase},
    {"full_width_kana", TextTransformation::FullWidthKana},
    {"remove_tags", TextTransformation::RemoveTags},
    {"keep_only_tags", TextTransformation::KeepOnlyTags},
    {"escape_angle_brackets", TextTransformation::EscapeAngleBrackets},
    {"paragraph_tags", TextTransformation::ParagraphTags},
    {"line_break_tags", TextTransformation::LineBreakTags},
};

// A shown editor that colours every insertion, as with the setting OnceUpdate. Its
// maximum length leaves room for the conversions that lengthen a whole mebibyte.
struct Editor {
  QWidget window;
  editor::THtmlREdit* edit = new editor::THtmlREdit(&window);
  Editor() {
    window.resize(1000, 700);
    edit->setGeometry(0, 0, 990, 690);
    edit->SetColoring(true);
    edit->OnceUpdate = true;
    edit->SetUndoBufferSize(1024);
    edit->setMaxLength(4 * kMiB);
    window.show();
    QApplication::processEvents();
  }
  void load() { edit->SetColoredText(pages()); }
  // The whole text selected, no records: what the command finds.
  void prepare() {
    load();
    edit->ClearUndo();
    edit->select(0, pages().size());
  }
};

std::unique_ptr<Editor> shared;
Editor& editorInUse() {
  if (!shared) shared = std::make_unique<Editor>();
  return *shared;
}

void BM_SetColoredText(benchmark::State& state) {
  Editor& e = editorInUse();
  for (auto _ : state) e.load();
}
void BM_Transform(benchmark::State& state) {
  Editor& e = editorInUse();
  const TextTransformation kind = kKinds[state.range(0)].kind;
  state.SetLabel(kKinds[state.range(0)].name);
  for (auto _ : state) {
    state.PauseTiming();
    e.prepare();
    state.ResumeTiming();
    app::transformSelection(*e.edit, kind);
  }
}
BENCHMARK(BM_SetColoredText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Transform)->DenseRange(0, 7)->Unit(benchmark::kMillisecond);

double millis(auto&& body) {
  auto t0 = std::chrono::steady_clock::now();
  body();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

double median(std::vector<double> v) {
  std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();

  Editor& e = editorInUse();
  int failures = 0;
  for (const auto& k : kKinds) {
    // Peer and ours alternate, so that the drifting load of a shared machine weighs on both.
    std::vector<double> ours, peer;
    for (int round = 0; round < kRounds; ++round) {
      peer.push_back(millis([&] { e.load(); }));
      e.prepare();
      ours.push_back(millis([&] { app::transformSelection(*e.edit, k.kind); }));
      if (round == 0 && (e.edit->text() != app::transformText(k.kind, pages()) ||
                         e.edit->UndoState() != editor::TUndoState::NothingToRedo)) {
        std::cerr << k.name << ": the selection was not rewritten as one undo step\n";
        ++failures;
      }
    }
    const double o = median(ours), p = median(peer);
    std::printf("BENCH transform_%s_1MiB ratio=%.3f ours=%.2f peer=%.2f\n", k.name, o / p, o, p);
  }
  shared.reset();
  benchmark::Shutdown();
  return failures ? 1 : 0;
}
