// Find and replace all in a 1 MiB Japanese document, through the main window's own
// commands (the find dialog's find button, the replace dialog's replace-all button),
// against QScintilla's findFirst and its loop of findFirst, replace and findNext on the
// same text. Both sides end with the view repainted.
#include <Qsci/qsciscintilla.h>
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "../japanese_pages.h"
#include "app/qt/main_window.h"
#include "editor/qt/find_dialogs.h"
#include "platform/qt/modal.h"
#include "platform/qt/sjis_qt.h"
#include "platform/sjis_codec.h"

namespace {

using qmbench::pages;

constexpr std::size_t kMiB = 1048576;
constexpr int kReplacements = 2000;

// A word that occurs once, 4 KiB before the end, set off by blanks so that it is a whole
// word for both sides.
const std::string kOnce = "Quillmark_marker";
// The pages are asked for 18 bytes short of 1 MiB (16 for the marker, 2 for its blanks), so the
// text with the marker put in is at most 1 MiB.
std::string findText() {
  std::string text = pages(kMiB - kOnce.size() - 2);
  // rfind takes the last line break that starts at or before 4096 bytes from the end, and + 2
  // steps over CR LF, so the marker opens a line. In a text of 1,000,000 bytes the search goes
  // back from offset 995,904.
  text.insert(text.rfind("\r\n", text.size() - 4096) + 2, " " + kOnce + " ");
  return text;
}

// The marker at the start of kReplacements lines spread over the text.
const std::string& kMark = platform::sj("置換対象");
const std::string& kReplaced = platform::sj("置換済み");
std::string replaceText() {
  // A mark is 4 double-byte characters, 8 bytes in Shift_JIS, so 2000 of them need 16,000 bytes.
  // The pages give up that much beforehand to keep the marked text within 1 MiB.
  std::string base = pages(kMiB - kReplacements * kMark.size());
  std::vector<std::size_t> starts;
  for (std::size_t p = base.find("\r\n"); p != std::string::npos; p = base.find("\r\n", p + 2))
    starts.push_back(p + 2);
  std::string text;
  std::size_t from = 0;
  for (int i = 0; i < kReplacements; ++i) {
    // Picks line starts at even steps through the list: with 30,000 starts, i = 1 takes index 15
    // and i = 1999 takes index 29,985. The multiplication must come before the division, since i /
    // kReplacements alone would be 0 each time.
    std::size_t at = starts[starts.size() * i / kReplacements];
    text.append(base, from, at - from);
    text += kMark;
    from = at;
  }
  // What follows the last mark; without it the text would end there.
  text.append(base, from);
  return text;
}

QString q(const std::string& sjis) { return platform::toQString(sjis); }

// The steady clock does not jump when the system time is set, and the double duration keeps
// fractions of a millisecond.
double millis(auto&& body) {
  auto t0 = std::chrono::steady_clock::now();
  body();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// Our side, driven through the real main form. The form takes a reference to program, so program
// must stay declared before it: members are built in this order and destroyed in reverse.
struct Ours {
  platform::ScopedScriptedModal modal;
  app::ProgramState program;
  app::THTMLMainForm form{program};
  editor::THtmlREdit* e;
  Ours() {
    form.resize(1000, 800);
    form.show();
    // The New1 command has to run before CurrentEditor is read, because load, find and replaceAll
    // all work on the editor remembered here.
    form.New1->trigger();
    e = form.documents().CurrentEditor;
    QApplication::processEvents();
  }
  void load(const std::string& text) {
    e->SetColoredText(text);
    // Drops the undo records of earlier rounds, so that a replacement starts from the same state
    // each time.
    e->ClearUndo();
    e->setSelStart(0);
    e->setFocus();
    e->viewport()->repaint();
  }
  bool find(const std::string& what, bool matchCase, bool wholeWord) {
    // A hit leaves the selection near the end of the text. Going back to the top makes each search
    // cross nearly the whole document again.
    e->setSelStart(0);
    editor::TFindDialog* d = form.FindDialog1();
    d->FindEdit->setText(q(what));
    d->MatchCaseCheck->setChecked(matchCase);
    d->WholeWordCheck->setChecked(wholeWord);
    d->FindNextbtn->click();
    e->viewport()->repaint();
    // A hit shows as a selection as long as the word, with no message recorded. Only replaceAll
    // empties the messages, so this result is meaningful before the first replacement.
    return e->selLength() == what.size() && modal->messages.empty();
  }
  void replaceAll() {
    editor::TFindDialog* d = form.ReplaceDialog1();
    d->FindEdit->setText(q(kMark));
    d->ReplaceEdit->setText(q(kReplaced));
    d->MatchCaseCheck->setChecked(true);
    modal->messages.clear();
    // The answers for the messages that replace-all brings up, Yes first and then Ok. They are set
    // anew for each run.
    modal->messageAnswers = {platform::AnswerYes, platform::AnswerOk};
    d->ReplaceAllbtn->click();
    e->viewport()->repaint();
  }
};

struct Peer {
  QsciScintilla sci;
  Peer() {
    sci.setUtf8(true);
    sci.resize(1000, 800);
    sci.show();
    QApplication::processEvents();
  }
  void load(const QString& text) {
    sci.setText(text);
    sci.setCursorPosition(0, 0);
    sci.viewport()->repaint();
  }
  bool find(const QString& what, bool matchCase, bool wholeWord) {
    bool found = sci.findFirst(what, false, matchCase, wholeWord, false, true, 0, 0);
    sci.viewport()->repaint();
    return found;
  }
  int replaceAll() {
    int n = 0;
    // With wrapping off, findNext fails after the last mark and ends the loop. replace acts on the
    // match just found, so each pass needs a successful search before it.
    if (sci.findFirst(q(kMark), false, true, false, false, true, 0, 0)) {
      do {
        sci.replace(q(kReplaced));
        ++n;
      } while (sci.findNext());
    }
    sci.viewport()->repaint();
    return n;
  }
};

// Set in main once the QApplication exists, as widgets cannot be made earlier. The benchmark
// functions use them without a check.
Ours* ours;
Peer* peer;
std::string onceText, markText;
QString onceQ, markQ;

struct FindCase {
  const char* name;
  bool matchCase, wholeWord;
};
// The benchmarks pick a row by its index, so DenseRange(0, 2) below must follow when rows are
// added or removed.
constexpr FindCase kFinds[] = {
    {"find_case_sensitive", true, false},
    {"find_case_blind", false, false},
    {"find_whole_word", false, true},
};

void BM_OursFind(benchmark::State& state) {
  const FindCase& c = kFinds[state.range(0)];
  for (auto _ : state) ours->find(kOnce, c.matchCase, c.wholeWord);
}
void BM_PeerFind(benchmark::State& state) {
  const FindCase& c = kFinds[state.range(0)];
  for (auto _ : state) peer->find(QString::fromStdString(kOnce), c.matchCase, c.wholeWord);
}
void BM_OursReplaceAll(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    // A run leaves no marks behind, so the marked text is loaded again before each one, with the
    // timer stopped.
    ours->load(markText);
    state.ResumeTiming();
    ours->replaceAll();
  }
}
void BM_PeerReplaceAll(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    peer->load(markQ);
    state.ResumeTiming();
    peer->replaceAll();
  }
}
// The find benchmarks are registered ahead of the replacing ones and so run while both sides still
// hold the text with the marker, loaded in main.
BENCHMARK(BM_OursFind)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeerFind)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
// The peer takes seconds for one loop: few rounds.
BENCHMARK(BM_OursReplaceAll)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeerReplaceAll)->Iterations(1)->Unit(benchmark::kMillisecond);

void fail(const char* what) {
  std::cerr << what << "\n";
  std::exit(1);
}

}  // namespace

int main(int argc, char** argv) {
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // The window reads and writes its settings and program folder: a fresh one each run.
  char home[] = "/tmp/qm_bench_editing_XXXXXX";
  // mkdtemp writes the chosen name over the X's, which is why home is a writable array; the
  // settings paths and the cleanup use it afterwards.
  if (!::mkdtemp(home)) fail("no temporary folder");
  ::setenv("QUILLMARK_HOME", (std::string(home) + "/").c_str(), 1);
  ::setenv("XDG_CONFIG_HOME", home, 1);
  // Qt chooses its platform plugin while this object is built, so the environment must be ready by
  // now.
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);

  onceText = findText();
  markText = replaceText();
  onceQ = q(onceText);
  markQ = q(markText);
  ours = new Ours;
  peer = new Peer;

  // Both sides must do the work: the word found, every mark replaced.
  ours->load(onceText);
  peer->load(onceQ);
  // The timed finds ignore their results, so this pass is where a search that finds nothing would
  // stop the program.
  for (const FindCase& c : kFinds)
    if (!ours->find(kOnce, c.matchCase, c.wholeWord) ||
        !peer->find(QString::fromStdString(kOnce), c.matchCase, c.wholeWord))
      fail("the word was not found");

  benchmark::RunSpecifiedBenchmarks();

  // The replacing benchmarks leave the other text in both editors.
  ours->load(onceText);
  peer->load(onceQ);
  std::printf("find: %zu bytes, the word once at %zu\n", onceText.size(), onceText.find(kOnce));
  for (const FindCase& c : kFinds) {
    // Starts above any real time, so the first round always replaces it. The fastest of 20 rounds
    // counts, as other load on the machine can only add time. A ratio below 1 means ours is
    // faster: 1.5 ms against 3 ms gives 0.500.
    double o = 1e300, p = 1e300;
    for (int round = 0; round < 20; ++round) {
      o = std::min(o, millis([&] { ours->find(kOnce, c.matchCase, c.wholeWord); }));
      p = std::min(p, millis([&] { peer->find(QString::fromStdString(kOnce), c.matchCase, c.wholeWord); }));
    }
    std::printf("BENCH %s ratio=%.3f ours=%.3f peer=%.3f\n", c.name, o / p, o, p);
  }

  double o = 1e300, p = 1e300;
  for (int round = 0; round < 3; ++round) {
    ours->load(markText);
    o = std::min(o, millis([&] { ours->replaceAll(); }));
    std::string after(ours->e->text());
    int replaced = 0;
    for (std::size_t at = after.find(kReplaced); at != std::string::npos; at = after.find(kReplaced, at + 1))
      ++replaced;
    // Counting the new words and looking for leftover marks together rule out both a missed mark
    // and a doubled replacement.
    if (replaced != kReplacements || after.find(kMark) != std::string::npos)
      fail("ours did not replace every mark");
    peer->load(markQ);
    int n = 0;
    // The count leaves the timed body through the captured n, so that the check stays outside the
    // measurement.
    p = std::min(p, millis([&] { n = peer->replaceAll(); }));
    if (n != kReplacements) fail("the peer did not replace every mark");
  }
  // Every replacement is one undo step.
  ours->form.Undobtn->click();
  if (std::string(ours->e->text()).find(kMark) == std::string::npos) fail("ours has no undo step");
  std::printf("replace all: %zu bytes, %d marks\n", markText.size(), kReplacements);
  std::printf("BENCH replace_all_2000 ratio=%.3f ours=%.1f peer=%.1f\n", o / p, o, p);
  benchmark::Shutdown();
  // The folder goes at the very end, and a failed removal makes the exit status 1.
  std::string cleanup = std::string("rm -rf '") + home + "'";
  return std::system(cleanup.c_str()) == 0 ? 0 : 1;
}
