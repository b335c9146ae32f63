// The inspector in a 1 MiB coloured document against the same in a 1 KiB one, the caret
// in a tag in the middle of each: the refresh (analysis, match, 15 rows filled), and the
// rewrite of a tag with 10 attributes (replacement, undo records, re-analysis, repaint).
// Neither may grow with the document.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTableWidget>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "../japanese_pages.h"
#include "editor/qt/html_redit.h"
#include "inspector/qt/inspector.h"

namespace {

constexpr std::size_t kMiB = 1048576;
// The big document: a mebibyte, less the room a rewritten tag needs within the editor's
// maximum length.
constexpr std::size_t kBig = kMiB - 4096;
constexpr int kBurst = 20;

using qmbench::pages;

// The tag, with 10 of its definition's 15 attributes.
const std::string kTag =
    "<TD ALIGN=left VALIGN=top WIDTH=120 HEIGHT=20 BGCOLOR=Red NOWRAP COLSPAN=2 ROWSPAN=1 "
    "CLASS=\"cell\" ID=\"c1\">";

tags::TTag definition() {
  const char* names[] = {"ALIGN", "VALIGN", "WIDTH", "HEIGHT", "BGCOLOR", "NOWRAP", "COLSPAN", "ROWSPAN",
                         "CLASS", "ID", "STYLE", "TITLE", "LANG", "DIR", "AXIS"};
  tags::TTag td;
  td.Name = "TD";
  td.ElemName = "TD";
  td.ColCount = 15;
  for (int i = 0; i < 15; ++i) {
    std::uint8_t kind = i == 4 ? tags::okColor : i == 5 ? tags::okNoValue : i < 2 ? tags::okList : tags::okText;
    td.Cols[i] = {names[i], kind, tags::oqQuoted, "", i < 2 ? "left|center|right|top|bottom" : ""};
  }
  return td;
}

struct Host : inspector::InspectorHost {
  editor::THtmlREdit* editor = nullptr;
  editor::THtmlREdit* currentEditor() override { return editor; }
  void UpdateCutCopy(QObject*) override {}
  inspector::InspectorOptions inspectorOptions() override { return {}; }
};

// A window with the inspector and a document of about `size` bytes, coloured, with the
// tag in its middle and the caret in the tag.
struct Document {
  QWidget window;
  QWidget* panel = new QWidget(&window);
  editor::THtmlREdit* edit = new editor::THtmlREdit(&window);
  tags::LiveTagSet set;
  Host host;
  bool request = false, exitRewrite = true;
  inspector::Inspector* ins;
  std::size_t caret = 0;
  bool flip = false;

  explicit Document(std::size_t size) {
    tags::TTagSet& s = set.get();
    s.PageCount = 1;
    s.TagPages[0].Count = 1;
    s.TagPages[0].Tags[0] = definition();
    window.resize(1000, 700);
    panel->setGeometry(0, 0, 164, 690);
    edit->setGeometry(170, 0, 820, 690);
    host.editor = edit;
    ins = new inspector::Inspector(panel, set, host, request, exitRewrite);
    ins->createRows();
    std::string text = pages(size);
    std::size_t middle = text.find("\r\n", text.size() / 2) + 2;
    text.insert(middle, kTag + "\r\n");
    edit->SetColoring(true);
    edit->SetColoredText(text);
    caret = middle + 10;
    edit->setSelStart(caret);
    window.show();
    QApplication::processEvents();
    edit->viewport()->repaint();
    refresh();
    if (ins->AllSel.TagText != kTag || ins->ProperSg->rowCount() != 15) {
      std::cerr << "the inspector does not show the tag\n";
      std::exit(1);
    }
  }
  void refresh() {
    edit->setSelStart(caret);
    request = true;
    ins->showTagAt(edit);
  }
  // A value of the first row changed and written back, the text repainted.
  void rewrite() {
    flip = !flip;
    ins->RowEditors[0]->setEditText(flip ? QStringLiteral("right") : QStringLiteral("left"));
    ins->RewriteTag(0);
    edit->viewport()->repaint();
  }
};

// Made when first used; gone before the application object.
std::unique_ptr<Document> big, small;
Document& document(std::size_t size) {
  std::unique_ptr<Document>& d = size == kBig ? big : small;
  if (!d) d = std::make_unique<Document>(size);
  return *d;
}

void BM_Refresh(benchmark::State& state) {
  Document& d = document(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) d.refresh();
}
void BM_Rewrite(benchmark::State& state) {
  Document& d = document(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) d.rewrite();
}
BENCHMARK(BM_Refresh)->Arg(1024)->Arg(kBig)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Rewrite)->Arg(1024)->Arg(kBig)->Unit(benchmark::kMicrosecond);

double millis(auto&& body) {
  auto t0 = std::chrono::steady_clock::now();
  body();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// Median times in the 1 MiB and the 1 KiB document, in milliseconds. Bursts in the two
// alternate, so that the load of a shared machine, which drifts, weighs on both alike.
template <typename Step>
std::pair<double, double> medians(Step step) {
  Document* docs[] = {&document(kBig), &document(1024)};
  std::vector<double> times[2];
  for (int burst = 0; burst < 200; ++burst)
    for (int which = 0; which < 2; ++which)
      for (int i = 0; i < kBurst; ++i) times[which].push_back(millis([&] { step(*docs[which]); }));
  auto median = [](std::vector<double>& v) {
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    return v[v.size() / 2];
  };
  return {median(times[0]), median(times[1])};
}

}  // namespace

int main(int argc, char** argv) {
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();

  // Here the peer is the same inspector over a document of 1 KiB.
  auto [refreshBig, refreshSmall] = medians([](Document& d) { d.refresh(); });
  std::printf("BENCH inspector_refresh_1MiB_vs_1KiB ratio=%.3f ours=%.4f peer=%.4f\n",
              refreshBig / refreshSmall, refreshBig, refreshSmall);
  auto [rewriteBig, rewriteSmall] = medians([](Document& d) { d.rewrite(); });
  std::printf("BENCH inspector_rewrite_1MiB_vs_1KiB ratio=%.3f ours=%.4f peer=%.4f\n",
              rewriteBig / rewriteSmall, rewriteBig, rewriteSmall);
  for (Document* d : {&document(kBig), &document(1024)})
    if (d->ins->AllSel.TagText.find("ALIGN=\"") == std::string::npos) {
      std::cerr << "the rewrite did not reach the text\n";
      std::exit(1);
    }
  big.reset();
  small.reset();
  benchmark::Shutdown();
  return 0;
}
