// Whole-text colouring of 1 MiB of Japanese HTML (RTF generation, load, first paint)
// against QScintilla's HTML lexer doing setText, full styling and first paint of the same
// text; the cost of a keystroke (a letter, and Enter) in a 1 MiB document against the same
// in QScintilla and against our own 1 KiB one; and the memory a loaded document takes per
// byte, ours and the peer's, each in a process of its own.
#include <Qsci/qscilexerhtml.h>
#include <Qsci/qsciscintilla.h>
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <QApplication>
#include <QKeyEvent>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "../child_process.h"
#include "editor/qt/html_redit.h"
#include "platform/sjis_codec.h"

namespace {

constexpr std::size_t kMiB = 1048576;

std::string readData(const char* name) {
  std::ifstream in(std::string(QM_TEST_DATA) + "/" + name, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The Japanese pages one after another.
const std::string& allPages() {
  static const std::string all = readData("coloring_homepage.html") + readData("coloring_diary.html") +
                                 readData("coloring_shop.html") + readData("coloring_guide.html");
  return all;
}

// The pages over and over, cut at the last line break that fits in `size`.
std::string pages(std::size_t size) {
  const std::string& all = allPages();
  std::string text;
  while (text.size() < size) text += all;
  text.resize(text.rfind("\r\n", size - 2) + 2);
  return text;
}

const std::string& mebibyte() {
  static const std::string t = pages(kMiB);
  return t;
}

const QString& mebibyteQ() {
  static const QString q = QString::fromStdString(platform::sjisToUtf8(mebibyte()));
  return q;
}

double millis(auto&& body) {
  auto t0 = std::chrono::steady_clock::now();
  body();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

struct Ours {
  editor::THtmlREdit edit;
  explicit Ours(QSize size = {1000, 800}) {
    edit.resize(size);
    edit.show();
    QApplication::processEvents();
  }
  void load(const std::string& text) {
    edit.SetColoredText(text);
    edit.viewport()->repaint();
  }
};

struct Peer {
  QsciScintilla sci;
  QsciLexerHTML lexer;
  Peer() {
    sci.setUtf8(true);
    sci.setLexer(&lexer);
    sci.resize(1000, 800);
    sci.show();
    QApplication::processEvents();
  }
  void load(const QString& text) {
    sci.setText(text);
    sci.SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0L, -1L);
    sci.viewport()->repaint();
  }
};

Ours& ours() {
  static Ours* o = new Ours;
  return *o;
}
Peer& peer() {
  static Peer* p = new Peer;
  return *p;
}

void BM_OursSetColoredText(benchmark::State& state) {
  for (auto _ : state) ours().load(mebibyte());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * mebibyte().size()));
}

void BM_PeerSetTextAndStyle(benchmark::State& state) {
  for (auto _ : state) peer().load(mebibyteQ());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * mebibyte().size()));
}

// A key typed: a letter, or Enter, which also moves every line after it.
struct Stroke {
  Qt::Key key;
  const char* text;
  std::size_t bytes;  // what it puts into the text
};
constexpr Stroke kLetter{Qt::Key_A, "a", 1};
constexpr Stroke kEnter{Qt::Key_Return, "\r", 2};

// One key typed, then the repaint and what else the key left for the event loop: left
// waiting, such events pile up and slow every later one.
void typeOne(editor::THtmlREdit& e, const Stroke& s = kLetter) {
  QKeyEvent press(QEvent::KeyPress, s.key, Qt::NoModifier, QString::fromLatin1(s.text));
  QApplication::sendEvent(&e, &press);
  e.viewport()->repaint();
  QApplication::processEvents();
}

// Both documents are typed into on the same line of the same page with the same lines
// in view: line 10 of the first page (an IMG tag with Japanese ALT text), of the first
// copy of the pages in the 1 KiB document and of the middle copy in the 1 MiB one. Only
// the size of the document differs.
constexpr std::size_t kTypedLine = 10;

void placeOnTypedLine(editor::THtmlREdit& e) {
  const std::string& all = allPages();
  const auto linesPerCopy = static_cast<std::size_t>(std::count(all.begin(), all.end(), '\n'));
  const std::size_t copy = e.textLength() / all.size() / 2;
  const std::size_t top = copy * linesPerCopy;
  e.scrollToLine(top);
  e.setSelStart(e.lineIndex(top + kTypedLine) + 3);
  e.viewport()->repaint();
  if (e.firstVisibleLine() != top) {
    std::cerr << "the typed line is not where it should be\n";
    std::exit(1);
  }
}

// A view that 1 KiB of the pages (18 lines) fills as well as 1 MiB does, so that both
// paint the same lines.
constexpr QSize kTypingView{800, 300};

// Typing goes on in bursts of ten characters, taken out again untimed, so that the line
// typed into keeps its length and the text stays below the maximum length.
constexpr int kBurst = 10;

struct Typing {
  Ours o{kTypingView};
  Stroke stroke;
  std::size_t start = 0;
  Typing(std::size_t size, const Stroke& s) : stroke(s) {
    // No scroll bars: their repaint after Enter is Qt's, and it differs with the size
    // of the handle (large over 1 KiB, the least over 1 MiB) and with whether a line
    // wider than the view shows the horizontal one (only the 1 MiB document has one).
    o.edit.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    o.edit.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    o.load(pages(size - 64));
    placeOnTypedLine(o.edit);
    start = o.edit.selStart();
    // Warm-up: the first strokes lay out what later ones reuse.
    for (int i = 0; i < kBurst; ++i) type();
    takeBack();
  }
  void type() { typeOne(o.edit, stroke); }
  void takeBack() {
    o.edit.select(start, kBurst * stroke.bytes);
    o.edit.clearSelection();
  }
};

void keystrokes(benchmark::State& state, const Stroke& stroke) {
  Typing t(static_cast<std::size_t>(state.range(0)), stroke);
  int typed = 0;
  for (auto _ : state) {
    t.type();
    if (++typed == kBurst) {
      state.PauseTiming();
      t.takeBack();
      typed = 0;
      state.ResumeTiming();
    }
  }
}

BENCHMARK(BM_OursSetColoredText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeerSetTextAndStyle)->Unit(benchmark::kMillisecond);
void BM_Keystroke(benchmark::State& state) { keystrokes(state, kLetter); }
void BM_Enter(benchmark::State& state) { keystrokes(state, kEnter); }

BENCHMARK(BM_Keystroke)->Arg(1024)->Arg(kMiB)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Enter)->Arg(1024)->Arg(kMiB)->Unit(benchmark::kMicrosecond);

// Median times of a keystroke with its repaint in the 1 MiB and the 1 KiB document, in
// milliseconds. Bursts in the two alternate, so that the load of a shared machine, which
// drifts, weighs on both alike.
struct Medians {
  double big, small;
};
Medians keystrokes(const Stroke& stroke) {
  Typing big(kMiB, stroke), small(1024, stroke);
  std::vector<double> times[2];
  for (int burst = 0; burst < 300; ++burst) {
    int which = 0;
    for (Typing* t : {&big, &small}) {
      const std::size_t before = t->o.edit.textLength();
      for (int i = 0; i < kBurst; ++i) times[which].push_back(millis([&] { t->type(); }));
      if (t->o.edit.textLength() != before + kBurst * stroke.bytes) {
        std::cerr << "keystrokes did not reach the text\n";
        std::exit(1);
      }
      t->takeBack();
      ++which;
    }
  }
  auto median = [](std::vector<double>& v) {
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    return v[v.size() / 2];
  };
  return {median(times[0]), median(times[1])};
}

// The same keystrokes in QScintilla holding the same 1 MiB, on the same line with the
// same lines in view, in a view of the same size without scroll bars.
struct PeerTyping {
  Peer p;
  int start = 0;
  PeerTyping() {
    p.sci.resize(kTypingView);
    p.sci.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    p.sci.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    p.load(QString::fromStdString(platform::sjisToUtf8(pages(kMiB - 64))));
    const std::string& all = allPages();
    const auto linesPerCopy = static_cast<int>(std::count(all.begin(), all.end(), '\n'));
    const int copy = static_cast<int>(p.sci.length() / platform::sjisToUtf8(all).size() / 2);
    const int top = copy * linesPerCopy;
    p.sci.setFirstVisibleLine(top);
    p.sci.setCursorPosition(top + static_cast<int>(kTypedLine), 3);
    start = static_cast<int>(p.sci.SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS));
    p.sci.viewport()->repaint();
    if (p.sci.firstVisibleLine() != top) {
      std::cerr << "the peer's typed line is not where it should be\n";
      std::exit(1);
    }
    for (int i = 0; i < kBurst; ++i) type();
    takeBack();
  }
  void type() {
    QKeyEvent press(QEvent::KeyPress, kLetter.key, Qt::NoModifier, QString::fromLatin1(kLetter.text));
    QApplication::sendEvent(&p.sci, &press);
    p.sci.viewport()->repaint();
    QApplication::processEvents();
  }
  void takeBack() {
    p.sci.SendScintilla(QsciScintillaBase::SCI_DELETERANGE, static_cast<unsigned long>(start),
                        static_cast<long>(kBurst * kLetter.bytes));
    p.sci.SendScintilla(QsciScintillaBase::SCI_GOTOPOS, static_cast<unsigned long>(start));
    QApplication::processEvents();
  }
};

// Median times of a letter typed into the middle of 1 MiB, ours and the peer's, in
// bursts that alternate between the two.
Medians keystrokesAgainstPeer() {
  Typing o(kMiB, kLetter);
  PeerTyping peer;
  std::vector<double> times[2];
  for (int burst = 0; burst < 300; ++burst) {
    const std::size_t before = o.o.edit.textLength();
    const int peerBefore = peer.p.sci.length();
    for (int i = 0; i < kBurst; ++i) times[0].push_back(millis([&] { o.type(); }));
    for (int i = 0; i < kBurst; ++i) times[1].push_back(millis([&] { peer.type(); }));
    if (o.o.edit.textLength() != before + kBurst || peer.p.sci.length() != peerBefore + kBurst) {
      std::cerr << "keystrokes did not reach the text\n";
      std::exit(1);
    }
    o.takeBack();
    peer.takeBack();
  }
  auto median = [](std::vector<double>& v) {
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    return v[v.size() / 2];
  };
  return {median(times[0]), median(times[1])};
}

std::size_t heapInUse() {
  struct mallinfo2 m = mallinfo2();
  return m.uordblks + m.hblkhd;
}

// In a fresh process: what a control holding the 1 MiB takes per byte above the same
// control holding the empty text, for the first document of the process and for a
// second one. The first also pays for what the process keeps of the fonts once it has
// drawn the text (glyph images, shaping tables and plans), which later documents share.
int memoryChild(const char* which) {
  const std::string& text = mebibyte();
  const QString& textQ = mebibyteQ();
  const bool ours = std::string_view(which) == "ours";
  double perByte[2];
  for (double& out : perByte) {
    std::size_t empty, full;
    if (ours) {
      auto o = std::make_unique<Ours>();
      o->load("");
      empty = heapInUse();
      o->load(text);
      full = heapInUse();
      if (o->edit.text() != text) {
        std::cerr << "the control does not hold the text\n";
        return 1;
      }
    } else {
      auto p = std::make_unique<Peer>();
      p->load(QString());
      empty = heapInUse();
      p->load(textQ);
      full = heapInUse();
      if (static_cast<std::size_t>(p->sci.length()) != platform::sjisToUtf8(text).size()) {
        std::cerr << "the peer does not hold the text\n";
        return 1;
      }
    }
    out = double(full - empty) / double(text.size());
  }
  std::printf("%.4f %.4f\n", perByte[0], perByte[1]);
  return 0;
}

struct PerByte {
  double first = 0, further = 0;
};
PerByte memoryOf(const char* which) {
  std::optional<std::string> got = qmbench::runSelf({"bench_colouring", "--memory-of", which});
  PerByte m;
  if (!got || std::sscanf(got->c_str(), "%lf %lf", &m.first, &m.further) != 2) {
    std::cerr << "measuring the memory of " << which << " failed\n";
    std::exit(1);
  }
  return m;
}

}  // namespace

int main(int argc, char** argv) {
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  if (argc == 3 && std::string_view(argv[1]) == "--memory-of") return memoryChild(argv[2]);
  benchmark::Initialize(&argc, argv);

  // Memory first, each side in a process of its own, so that neither draws with fonts
  // the other made ready.
  const std::string& text = mebibyte();
  const QString& textQ = mebibyteQ();
  const PerByte oursMemory = memoryOf("ours"), peerMemory = memoryOf("peer");

  benchmark::RunSpecifiedBenchmarks();

  double oursMs = 1e300, peerMs = 1e300;
  for (int round = 0; round < 5; ++round) {
    oursMs = std::min(oursMs, millis([&] { ours().load(text); }));
    peerMs = std::min(peerMs, millis([&] { peer().load(textQ); }));
  }
  std::printf("text: %zu bytes of Japanese HTML (%lld characters)\n", text.size(),
              static_cast<long long>(textQ.size()));
  std::printf("BENCH colouring_set_colored_text ratio=%.3f ours=%.1f peer=%.1f\n",
              oursMs / peerMs, oursMs, peerMs);
  Medians against = keystrokesAgainstPeer();
  std::printf("BENCH colouring_keystroke_vs_qscintilla ratio=%.3f ours=%.3f peer=%.3f\n",
              against.big / against.small, against.big, against.small);
  // Here the peer is our own control holding 1 KiB: the cost must not grow with the text.
  Medians letter = keystrokes(kLetter), enter = keystrokes(kEnter);
  std::printf("BENCH colouring_keystroke_1MiB_vs_1KiB ratio=%.3f ours=%.3f peer=%.3f\n",
              letter.big / letter.small, letter.big, letter.small);
  std::printf("BENCH colouring_enter_1MiB_vs_1KiB ratio=%.3f ours=%.3f peer=%.3f\n",
              enter.big / enter.small, enter.big, enter.small);
  std::printf("memory after loading, per document byte: the first document of a process ours %.2f, "
              "peer %.2f; a further one ours %.2f, peer %.2f\n",
              oursMemory.first, peerMemory.first, oursMemory.further, peerMemory.further);
  // The row holds the first document, fonts' caches and all, as a user's first tab pays
  // them; what each further tab costs is printed beside it.
  std::printf("BENCH colouring_memory_per_byte ratio=%.3f ours=%.2f peer=%.2f\n",
              oursMemory.first / peerMemory.first, oursMemory.first, peerMemory.first);
  std::printf("BENCH colouring_memory_per_byte_further_document ratio=%.3f ours=%.2f peer=%.2f\n",
              oursMemory.further / peerMemory.further, oursMemory.further, peerMemory.further);
  benchmark::Shutdown();
  return 0;
}
