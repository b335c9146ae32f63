// Start-up to the main window shown: the editor with the tag set that ships and with a
// full set (20 pages of 20 tags, each with its picture and 15 attribute definitions),
// against a bare Qt Widgets program that shows an empty window of the same size; and
// with the empty set of a first start, which shows what the window costs by itself. All
// are whole processes in a virtual X server of the bench's own (Xvfb, black root); the
// time runs from starting the process to the moment the centre of its first window
// shows its first frame. Ours and the peer start alternately within each iteration, so
// that the load of a shared machine falls on both alike; the summary takes medians.
// These are the starts of every day, with the settings and the program's files there
// from an untimed first start. The very first start is timed on its own: the shipped
// set beside the program, as installed, but no settings, key file or Temp folder yet,
// all of which that start writes.
#include <benchmark/benchmark.h>
#include <xcb/xcb.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "tags/tag_file.h"
#include "../median.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kRuns = 9;

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A virtual X server and a connection that sees every top-level window being mapped.
class VirtualDisplay {
 public:
  VirtualDisplay() {
    int fds[2];
    if (::pipe(fds) != 0) throw std::runtime_error("pipe");
    std::string fd = std::to_string(fds[1]);
    std::vector<const char*> argv = {"Xvfb", "-displayfd", fd.c_str(), "-screen", "0",
                                     "1280x1024x24", "-br", "-nolisten", "tcp", nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    if (posix_spawnp(&xvfb_, "Xvfb", &actions, nullptr, const_cast<char**>(argv.data()), environ))
      throw std::runtime_error("Xvfb cannot be started");
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    char number[32] = {};
    ssize_t n = ::read(fds[0], number, sizeof number - 1);
    ::close(fds[0]);
    if (n <= 0) throw std::runtime_error("Xvfb gave no display");
    name_ = ":" + std::string(number, std::strcspn(number, "\n"));
    c_ = xcb_connect(name_.c_str(), nullptr);
    if (xcb_connection_has_error(c_)) throw std::runtime_error("no connection to " + name_);
    root_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c_, root_, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(c_);
  }
  ~VirtualDisplay() {
    xcb_disconnect(c_);
    ::kill(xvfb_, SIGTERM);
    ::waitpid(xvfb_, nullptr, 0);
  }
  const std::string& name() const { return name_; }

  // Milliseconds from starting the program to its first window's first frame.
  double timeStart(const std::string& program, const std::vector<std::string>& env) {
    while (xcb_generic_event_t* e = xcb_poll_for_event(c_)) std::free(e);  // an earlier run's
    std::vector<std::string> all = env;
    for (char** e = environ; *e; ++e) all.emplace_back(*e);  // the first of a name counts
    std::vector<char*> envp;
    for (std::string& e : all) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string name = program;
    char* argv[] = {name.data(), nullptr};
    pid_t pid;
    const Clock::time_point t0 = Clock::now();
    posix_spawn_file_actions_t quiet;  // Qt's notes on the environment are no results
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    int failed = posix_spawn(&pid, program.c_str(), &quiet, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&quiet);
    if (failed) throw std::runtime_error(program + " cannot be started");
    xcb_window_t window = waitForMappedWindow(pid);
    waitForFirstFrame(window);
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    return ms;
  }

 private:
  xcb_window_t waitForMappedWindow(pid_t pid) {
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(30);
    pollfd fd{xcb_get_file_descriptor(c_), POLLIN, 0};
    while (Clock::now() < deadline) {
      while (xcb_generic_event_t* e = xcb_poll_for_event(c_)) {
        bool mapped = (e->response_type & 0x7F) == XCB_MAP_NOTIFY;
        xcb_window_t w = reinterpret_cast<xcb_map_notify_event_t*>(e)->window;
        std::free(e);
        if (mapped) return w;
      }
      if (::waitpid(pid, nullptr, WNOHANG) == pid) throw std::runtime_error("the program ended");
      ::poll(&fd, 1, 5);
    }
    throw std::runtime_error("no window within 30 s");
  }

  // Before its first frame a window shows the black root through it.
  void waitForFirstFrame(xcb_window_t window) {
    xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(c_, xcb_get_geometry(c_, window), nullptr);
    if (!g) throw std::runtime_error("the window went away");
    std::int16_t x = g->width / 2, y = g->height / 2;
    std::free(g);
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(30);
    while (Clock::now() < deadline) {
      xcb_get_image_reply_t* image = xcb_get_image_reply(
          c_, xcb_get_image(c_, XCB_IMAGE_FORMAT_Z_PIXMAP, window, x, y, 1, 1, ~0u), nullptr);
      std::uint32_t pixel = 0;
      if (image && xcb_get_image_data_length(image) >= 4)
        std::memcpy(&pixel, xcb_get_image_data(image), 4);
      std::free(image);
      if ((pixel & 0xFFFFFF) != 0) return;
      ::usleep(500);
    }
    throw std::runtime_error("no frame within 30 s");
  }

  pid_t xvfb_ = 0;
  std::string name_;
  xcb_connection_t* c_ = nullptr;
  xcb_window_t root_ = 0;
};

// A program folder and a configuration folder for one kind of start.
struct Folders {
  fs::path home, config;
};

Folders makeFolders(const fs::path& root, const std::string& name) {
  Folders f{root / name / "home", root / name / "config"};
  fs::create_directories(f.home / "Image");
  fs::create_directories(f.config);
  return f;
}

// Every slot filled: 20 pages of 20 shown tags, each with 15 attribute definitions and
// its own picture (the shipped pictures, copied under the tag's own name).
void writeFullSet(const fs::path& home) {
  std::vector<std::string> pictures;
  for (const auto& e : fs::directory_iterator(fs::path(QM_ASSETS) / "Image"))
    pictures.push_back(readFile(e.path()));
  std::sort(pictures.begin(), pictures.end());
  auto set = std::make_unique<tags::TTagSet>();
  set->PageCount = tags::kMaxPages;
  for (int p = 0; p < tags::kMaxPages; ++p) {
    tags::TPage& page = set->TagPages[p];
    page.Name = "Page" + std::to_string(p);
    page.Count = tags::kMaxTags;
    for (int t = 0; t < tags::kMaxTags; ++t) {
      tags::TTag& tag = page.Tags[t];
      std::string n = std::to_string(p * tags::kMaxTags + t);
      tag.Name = "Tag" + n;
      tag.Define = "<T" + n + ">";
      tag.ElemName = "T" + n;
      tag.Format = "<T" + n + " A=\"\">|</T" + n + ">";
      tag.Image = "t" + n + ".png";
      tag.Hint = "Hint of tag " + n;
      tag.ColCount = tags::kMaxCols;
      for (int c = 0; c < tags::kMaxCols; ++c)
        tag.Cols[c] = {"A" + std::to_string(c), tags::okList, tags::oqQuoted, "hint", "a|b|c"};
      std::ofstream(home / "Image" / tag.Image, std::ios::binary)
          << pictures[(p * tags::kMaxTags + t) % pictures.size()];
    }
  }
  tags::WriteTagFile(*set, home.string() + "/", "Quilmar.tag");
}

struct Samples {
  std::vector<double> ours, peer;
};
Samples shippedSamples, fullSamples, emptySamples, firstSamples;

std::unique_ptr<VirtualDisplay> display;
// The empty set (the tag file of a first start) shows what the window costs without tags.
Folders shipped, full, empty, peer, first;
const std::string kQuillmark = std::string(QM_BIN_DIR) + "/quillmark";
const std::string kPeer = std::string(QM_BIN_DIR) + "/startup_peer_window";

std::vector<std::string> envFor(const Folders& f) {
  return {"DISPLAY=" + display->name(), "QT_QPA_PLATFORM=xcb",
          "QUILLMARK_HOME=" + f.home.string() + "/", "XDG_CONFIG_HOME=" + f.config.string()};
}

void installShippedSet(const Folders& f) {
  fs::copy_file(fs::path(QM_ASSETS) / "Quilmar.tag", f.home / "Quilmar.tag",
                fs::copy_options::overwrite_existing);
  fs::copy(fs::path(QM_ASSETS) / "Image", f.home / "Image", fs::copy_options::overwrite_existing);
}

// Takes away what a first start leaves behind.
void forgetFirstStart() {
  fs::remove_all(first.config);
  fs::create_directories(first.config);
  fs::remove(first.home / "Default.key");
  fs::remove_all(first.home / "Temp");
}

void runStarts(benchmark::State& state, const Folders& ours, Samples& samples,
               void (*beforeOurs)() = nullptr) {
  int i = 0;
  for (auto _ : state) {
    if (beforeOurs) beforeOurs();
    double o, p;
    if (i++ % 2 == 0) {
      p = display->timeStart(kPeer, envFor(peer));
      o = display->timeStart(kQuillmark, envFor(ours));
    } else {
      o = display->timeStart(kQuillmark, envFor(ours));
      p = display->timeStart(kPeer, envFor(peer));
    }
    samples.ours.push_back(o);
    samples.peer.push_back(p);
    state.SetIterationTime(o / 1000);
    state.counters["peer_ms"] = p;
  }
}

void BM_StartupShippedSet(benchmark::State& state) { runStarts(state, shipped, shippedSamples); }
void BM_StartupFullSet(benchmark::State& state) { runStarts(state, full, fullSamples); }
void BM_StartupEmptySet(benchmark::State& state) { runStarts(state, empty, emptySamples); }
void BM_StartupFirstStart(benchmark::State& state) {
  runStarts(state, first, firstSamples, forgetFirstStart);
}
BENCHMARK(BM_StartupShippedSet)->Iterations(kRuns)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartupFullSet)->Iterations(kRuns)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartupEmptySet)->Iterations(kRuns)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartupFirstStart)->Iterations(kRuns)->UseManualTime()->Unit(benchmark::kMillisecond);

using qmbench::median;

void summary(const char* name, const Samples& s) {
  double ours = median(s.ours), peer = median(s.peer);
  std::printf("BENCH %s ratio=%.3f ours=%.1f peer=%.1f\n", name, ours / peer, ours, peer);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  char templ[] = "/tmp/bench_startup.XXXXXX";
  const fs::path root = ::mkdtemp(templ);
  int rc = 0;
  try {
    display = std::make_unique<VirtualDisplay>();
    shipped = makeFolders(root, "shipped");
    installShippedSet(shipped);
    first = makeFolders(root, "first");
    installShippedSet(first);
    full = makeFolders(root, "full");
    writeFullSet(full.home);
    empty = makeFolders(root, "empty");
    peer = makeFolders(root, "peer");
    // The first start writes the settings and the program's files; the ones timed read them.
    for (const Folders* f : {&shipped, &full, &empty}) display->timeStart(kQuillmark, envFor(*f));
    display->timeStart(kPeer, envFor(peer));
    benchmark::RunSpecifiedBenchmarks();
    summary("startup_shipped_tag_set", shippedSamples);
    summary("startup_full_tag_set", fullSamples);
    summary("startup_empty_tag_set", emptySamples);
    // The row of the program folder that holds only what a first start leaves there.
    summary("startup", emptySamples);
    summary("startup_first_start", firstSamples);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench_startup: %s\n", e.what());
    rc = 1;
  }
  display.reset();
  std::error_code ignored;
  fs::remove_all(root, ignored);
  benchmark::Shutdown();
  return rc;
}
