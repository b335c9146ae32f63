// A document of one very long line, as minified HTML is: loading it coloured with its
// first paint, and a keystroke in the middle of the line with its repaint, with word wrap
// off and on; against QScintilla with its HTML lexer on the same text as UTF-8.
//
// --line-bytes=N sets the length of the line (default: just under 1 MiB).
#include <Qsci/qscilexerhtml.h>
#include <Qsci/qsciscintilla.h>
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <QScrollBar>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "editor/qt/html_redit.h"
#include "platform/sjis_codec.h"

namespace {

std::size_t lineBytes = 1048576 - 64;

std::string readData(const char* name) {
  std::ifstream in(std::string(QM_TEST_DATA) + "/" + name, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Japanese pages with their line breaks taken out, one after another, cut after the last
// '>' that fits: one line of real markup.
const std::string& longLine() {
  static const std::string t = [] {
    std::string all = readData("coloring_homepage.html") + readData("coloring_diary.html") +
                      readData("coloring_shop.html") + readData("coloring_guide.html");
    std::string flat;
    for (std::size_t i = 0; i < all.size(); ++i)
      if (all[i] != '\r' && all[i] != '\n') flat += all[i];
    std::string text;
    while (text.size() < lineBytes) text += flat;
    text.resize(text.rfind('>', lineBytes - 1) + 1);
    return text;
  }();
  return t;
}

const QString& longLineQ() {
  static const QString q = QString::fromStdString(platform::sjisToUtf8(longLine()));
  return q;
}

double millis(auto&& body) {
  auto t0 = std::chrono::steady_clock::now();
  body();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

constexpr QSize kView{1000, 800};

struct Ours {
  editor::THtmlREdit edit;
  explicit Ours(bool wrap) {
    edit.setWordWrap(wrap);
    edit.resize(kView);
    edit.show();
    QApplication::processEvents();
  }
  void load() {
    edit.SetColoredText(longLine());
    edit.viewport()->repaint();
  }
  void placeInMiddle() {
    edit.setSelStart(longLine().size() / 2);
    edit.ensureCaretVisible();
    edit.viewport()->repaint();
  }
  std::size_t length() const { return edit.textLength(); }
  static std::size_t expected() { return longLine().size(); }
  void typeOne() {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QApplication::sendEvent(&edit, &press);
    edit.viewport()->repaint();
  }
  void takeBack(int n) {
    std::size_t caret = edit.selStart();
    edit.select(caret - static_cast<std::size_t>(n), static_cast<std::size_t>(n));
    edit.clearSelection();
  }
};

struct Peer {
  QsciScintilla sci;
  QsciLexerHTML lexer;
  explicit Peer(bool wrap) {
    sci.setUtf8(true);
    sci.setLexer(&lexer);
    sci.setWrapMode(wrap ? QsciScintilla::WrapWord : QsciScintilla::WrapNone);
    sci.resize(kView);
    sci.show();
    QApplication::processEvents();
  }
  void load() {
    sci.setText(longLineQ());
    sci.SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0L, -1L);
    sci.viewport()->repaint();
  }
  void placeInMiddle() {
    long pos = sci.SendScintilla(QsciScintillaBase::SCI_GETLENGTH) / 2;
    pos = sci.SendScintilla(QsciScintillaBase::SCI_POSITIONBEFORE, pos + 1);
    sci.SendScintilla(QsciScintillaBase::SCI_GOTOPOS, pos);
    sci.viewport()->repaint();
  }
  std::size_t length() { return static_cast<std::size_t>(sci.SendScintilla(QsciScintillaBase::SCI_GETLENGTH)); }
  static std::size_t expected() { return static_cast<std::size_t>(longLineQ().toUtf8().size()); }
  void typeOne() {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QApplication::sendEvent(&sci, &press);
    sci.viewport()->repaint();
  }
  void takeBack(int n) {
    for (int i = 0; i < n; ++i) sci.SendScintilla(QsciScintillaBase::SCI_DELETEBACK);
  }
};

// Typing goes on in bursts, taken out again untimed, so that the line keeps its length
// and the text stays below the maximum length.
constexpr int kBurst = 10;

// Between keystrokes, untimed, what a program does while it waits for the next key:
// posted events are handled and work left for idle time (wrapping the rest of the
// line, for both) goes on.
void idle() { QApplication::processEvents(); }

// The median of at least two bursts, more while they take less than a few seconds: the
// peer lays out the whole line at every keystroke.
template <class Editor>
double medianKeystroke(bool wrap, int bursts) {
  Editor e(wrap);
  e.load();
  e.placeInMiddle();
  // Warm-up: the first strokes build what later ones reuse.
  for (int i = 0; i < kBurst; ++i) e.typeOne();
  e.takeBack(kBurst);
  const std::size_t before = e.length();
  std::vector<double> times;
  double spent = 0;
  for (int burst = 0; burst < bursts && (burst < 2 || spent < 3000); ++burst) {
    for (int i = 0; i < kBurst; ++i) {
      times.push_back(millis([&] { e.typeOne(); }));
      spent += times.back();
      idle();
    }
    if (e.length() != before + kBurst) {
      std::cerr << "keystrokes did not reach the text\n";
      std::exit(1);
    }
    e.takeBack(kBurst);
  }
  std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
  return times[times.size() / 2];
}

template <class Editor>
double bestLoad(bool wrap, int rounds) {
  Editor e(wrap);
  double best = 1e300;
  for (int i = 0; i < rounds; ++i) best = std::min(best, millis([&] { e.load(); }));
  if (e.length() != Editor::expected()) {
    std::cerr << "the editor does not hold the line\n";
    std::exit(1);
  }
  return best;
}

void BM_OursLoad(benchmark::State& state) {
  Ours o(state.range(0) != 0);
  for (auto _ : state) o.load();
}
void BM_PeerLoad(benchmark::State& state) {
  Peer p(state.range(0) != 0);
  for (auto _ : state) p.load();
}

template <class Editor>
void keystrokes(benchmark::State& state) {
  Editor e(state.range(0) != 0);
  e.load();
  e.placeInMiddle();
  int typed = 0;
  for (auto _ : state) {
    e.typeOne();
    state.PauseTiming();
    idle();
    if (++typed == kBurst) {
      e.takeBack(kBurst);
      typed = 0;
    }
    state.ResumeTiming();
  }
}
void BM_OursKeystroke(benchmark::State& state) { keystrokes<Ours>(state); }
void BM_PeerKeystroke(benchmark::State& state) { keystrokes<Peer>(state); }

BENCHMARK(BM_OursLoad)->ArgName("wrap")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeerLoad)->ArgName("wrap")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OursKeystroke)->ArgName("wrap")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PeerKeystroke)->ArgName("wrap")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  for (int i = 1; i < argc; ++i)
    if (std::strncmp(argv[i], "--line-bytes=", 13) == 0) {
      lineBytes = std::max<std::size_t>(1024, std::strtoull(argv[i] + 13, nullptr, 10));
      std::copy(argv + i + 1, argv + argc, argv + i);
      --argc;
      --i;
    }
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();

  std::printf("text: one line of %zu bytes of Japanese HTML (%lld characters)\n",
              longLine().size(), static_cast<long long>(longLineQ().size()));
  for (bool wrap : {false, true}) {
    const char* mode = wrap ? "wrap" : "nowrap";
    double ours = bestLoad<Ours>(wrap, 3), peer = bestLoad<Peer>(wrap, 3);
    std::printf("BENCH richedit_long_line_load_%s ratio=%.3f ours=%.1f peer=%.1f\n", mode,
                ours / peer, ours, peer);
    ours = medianKeystroke<Ours>(wrap, 30);
    peer = medianKeystroke<Peer>(wrap, 30);
    std::printf("BENCH richedit_long_line_keystroke_%s ratio=%.3f ours=%.3f peer=%.3f\n", mode,
                ours / peer, ours, peer);
  }
  benchmark::Shutdown();
  return 0;
}
