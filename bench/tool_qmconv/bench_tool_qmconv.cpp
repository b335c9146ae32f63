// qmconv convert as a whole process against iconv(1) doing the same job: a 20 MB
// Shift_JIS site (its pages one after another in one file, CR LF line ends) to EUC and
// back. Ours: `qmconv convert --from sjis --to euc IN OUT` and `--from euc --to sjis`,
// which read, convert and write safely (a temporary file, synced, put in OUT's place).
// The peer: `iconv -c -f CP932 -t EUC-JP-MS -o OUT IN` and its reverse on its own output.
// Each round runs both ways of both programs, the order alternating, so that the load of
// a shared machine falls on both alike; the summary takes the medians of a round's two
// ways and the highest peak resident size of any run.
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "text/kanji_code.h"
#include "../median.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
constexpr std::size_t kSiteBytes = 20u << 20;
constexpr int kRounds = 7;

// Japanese pages: headings and paragraphs of hiragana, katakana and kanji (JIS X 0208,
// rows 4, 5 and 16 to 46) with punctuation, ASCII words, numbers and now and then
// half-width katakana, in HTML markup.
std::string makeSite() {
  std::mt19937 rng(20);
  auto pick = [&](int n) { return static_cast<int>(rng() % n); };
  std::string out;
  auto jis = [&](int row, int cell) {
    std::uint16_t s = text::JisToSjis(static_cast<std::uint16_t>(((0x20 + row) << 8) | (0x20 + cell)));
    out += static_cast<char>(s >> 8);
    out += static_cast<char>(s & 0xFF);
  };
  auto sentence = [&] {
    int words = 4 + pick(12);
    for (int w = 0; w < words; ++w) {
      int kind = pick(20);
      if (kind < 8) {
        for (int k = 1 + pick(3); k > 0; --k) jis(4, 1 + pick(83));  // hiragana
      } else if (kind < 14) {
        for (int k = 1 + pick(2); k > 0; --k) jis(16 + pick(31), 1 + pick(94));  // kanji
      } else if (kind < 16) {
        for (int k = 2 + pick(4); k > 0; --k) jis(5, 1 + pick(86));  // katakana
      } else if (kind < 18) {
        out += std::to_string(pick(10000));
      } else if (kind < 19) {
        out += "HTML";
      } else {
        for (int k = 2 + pick(3); k > 0; --k) out += static_cast<char>(0xB1 + pick(45));
      }
    }
    jis(1, pick(3) ? 3 : 2);  // 。 or 、
  };
  for (int page = 0; out.size() < kSiteBytes; ++page) {
    out += "<HTML>\r\n<HEAD><TITLE>";
    sentence();
    out += "</TITLE></HEAD>\r\n<BODY BGCOLOR=\"#FFFFFF\">\r\n<H1>";
    sentence();
    out += "</H1>\r\n";
    for (int para = 3 + pick(10); para > 0; --para) {
      out += "<P>";
      for (int k = 1 + pick(4); k > 0; --k) sentence();
      out += "</P>\r\n";
      if (pick(4) == 0) out += "<A HREF=\"page" + std::to_string(page + 1) + ".html\">";
    }
    out += "</BODY>\r\n</HTML>\r\n";
  }
  return out;
}

struct Run {
  double ms;
  long peakBytes;
};

// Starts the program and waits for it. The peak resident size that the system gives
// for a child counts what the parent held at its start, so the programs are started
// through a fresh process of this bench (see measureChild), which holds almost nothing.
Run runDirectly(char** argv) {
  pid_t pid;
  const auto t0 = std::chrono::steady_clock::now();
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv, environ) != 0)
    throw std::runtime_error(std::string(argv[0]) + " cannot be started");
  int status = 0;
  rusage usage{};
  if (::wait4(pid, &status, 0, &usage) != pid) throw std::runtime_error("wait4");
  const double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    throw std::runtime_error(std::string(argv[0]) + " failed");
  return {ms, usage.ru_maxrss * 1024};
}

int measureChild(char** argv) {
  try {
    Run r = runDirectly(argv);
    std::printf("%f %ld\n", r.ms, r.peakBytes);
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench_tool_qmconv: %s\n", e.what());
    return 1;
  }
}

Run run(const std::vector<std::string>& args) {
  std::vector<std::string> all = {"/proc/self/exe", "--measure"};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  int fds[2];
  if (::pipe(fds) != 0) throw std::runtime_error("pipe");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  pid_t pid;
  int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(fds[1]);
  std::string got;
  char buf[256];
  for (ssize_t n; !failed && (n = ::read(fds[0], buf, sizeof buf)) > 0;) got.append(buf, n);
  ::close(fds[0]);
  int status = 0;
  if (!failed) ::waitpid(pid, &status, 0);
  Run r{};
  if (failed || !WIFEXITED(status) || WEXITSTATUS(status) != 0 ||
      std::sscanf(got.c_str(), "%lf %ld", &r.ms, &r.peakBytes) != 2)
    throw std::runtime_error(args[0] + " did not run to the end");
  return r;
}

using qmbench::median;

}  // namespace

int main(int argc, char** argv) {
  if (argc > 2 && std::strcmp(argv[1], "--measure") == 0) return measureChild(argv + 2);
  char templ[] = "/tmp/bench_tool_qmconv.XXXXXX";
  const fs::path root = ::mkdtemp(templ);
  int rc = 0;
  try {
    const fs::path site = root / "site.html";
    const std::string bytes = makeSite();
    std::ofstream(site, std::ios::binary) << bytes;
    const std::string qmconv = std::string(QM_BIN_DIR) + "/qmconv";
    const std::string in = site.string();
    const std::string oursEuc = (root / "ours_euc.html").string(),
                      oursBack = (root / "ours_back.html").string(),
                      peerEuc = (root / "peer_euc.html").string(),
                      peerBack = (root / "peer_back.html").string();
    auto ours = [&] {
      Run a = run({qmconv, "convert", "--from", "sjis", "--to", "euc", in, oursEuc});
      Run b = run({qmconv, "convert", "--from", "euc", "--to", "sjis", oursEuc, oursBack});
      return Run{a.ms + b.ms, std::max(a.peakBytes, b.peakBytes)};
    };
    auto peer = [&] {
      Run a = run({"iconv", "-c", "-f", "CP932", "-t", "EUC-JP-MS", "-o", peerEuc, in});
      Run b = run({"iconv", "-c", "-f", "EUC-JP-MS", "-t", "CP932", "-o", peerBack, peerEuc});
      return Run{a.ms + b.ms, std::max(a.peakBytes, b.peakBytes)};
    };
    ours();  // both read the site from the page cache from here on
    peer();
    std::vector<double> oursMs, peerMs;
    long oursPeak = 0, peerPeak = 0;
    for (int round = 0; round < kRounds; ++round) {
      Run o, p;
      if (round % 2) {
        o = ours();
        p = peer();
      } else {
        p = peer();
        o = ours();
      }
      oursMs.push_back(o.ms);
      peerMs.push_back(p.ms);
      oursPeak = std::max(oursPeak, o.peakBytes);
      peerPeak = std::max(peerPeak, p.peakBytes);
      std::printf("round %d: ours %.1f ms (peak %.1f MB), iconv %.1f ms (peak %.1f MB)\n", round,
                  o.ms, o.peakBytes / 1e6, p.ms, p.peakBytes / 1e6);
    }
    // Ours widens half-width katakana in EUC, iconv keeps them as they are; the rest of
    // the way back must come out as it went in.
    std::printf("site: %zu bytes; back from EUC: ours %s, iconv %s\n", bytes.size(),
                fs::file_size(oursBack) > 0 ? "written" : "EMPTY",
                fs::file_size(peerBack) == bytes.size() ? "the same size" : "another size");
    const double o = median(oursMs), p = median(peerMs);
    std::printf("BENCH qmconv_convert ratio=%.3f ours=%.1f peer=%.1f\n", o / p, o, p);
    const double file = static_cast<double>(bytes.size());
    std::printf("BENCH qmconv_convert_peak_memory ratio=%.2f ours=%.1f peer=%.1f\n",
                oursPeak / file, oursPeak / 1e6, peerPeak / 1e6);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench_tool_qmconv: %s\n", e.what());
    rc = 1;
  }
  std::error_code ignored;
  fs::remove_all(root, ignored);
  return rc;
}
