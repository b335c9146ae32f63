/*
 * Stands in for a DDE conversation with process checks and program starts. openLink makes sure the
 * browser runs and stores its executable in program_; a non-empty program_ is what "open" means to
 * the other methods. executeMacro then runs that executable with a URL, and closeLink merely
 * forgets it, leaving the browser running.
 */
#include "preview/browser_conversation.h"

#include <chrono>
#include <thread>

#include "platform/paths.h"
#include "platform/processes.h"
#include "support/start_program.h"

namespace preview {

std::string urlOfData(const std::string& data) {
  std::string path = data;
  if (path.size() >= 2 && path.front() == '"' && path.back() == '"')
    path = path.substr(1, path.size() - 2);
  if (path.compare(0, 5, "file:") == 0) {
    path.erase(0, 5);
    // "file://host/path": the host is this machine.
    if (path.compare(0, 2, "//") == 0) {
      std::size_t slash = path.find('/', 2);
      path.erase(0, slash == std::string::npos ? path.size() : slash);
    }
  }
  return platform::fileUrl(path);
}

BrowserConversation::BrowserConversation(std::function<void()> whileWaiting, int waitMs)
    : whileWaiting_(std::move(whileWaiting)), waitMs_(waitMs) {}

void BrowserConversation::setServiceApplication(const std::string& commandLine) {
  serviceApplication_ = commandLine;
}

// A browser has one conversation for all services and topics.
void BrowserConversation::setLink(const std::string&, const std::string&) { closeLink(); }

bool BrowserConversation::openLink() {
  if (!program_.empty()) return true;
  auto command = support::splitCommandLine(platform::toOsPath(serviceApplication_));
  if (!command) return false;
  if (!platform::programRunning(command->program)) {
    // Shown minimised and not activated, were that ours to say under X.
    if (support::StartProgram(serviceApplication_, 6) == 0) return false;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs_);
    for (;;) {
      // Looked at before the deadline, so a browser that is up counts even when the time has just
      // run out.
      if (platform::programRunning(command->program)) break;
      if (std::chrono::steady_clock::now() >= deadline) return false;
      if (whileWaiting_) whileWaiting_();
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }
  program_ = command->program;
  return true;
}

void BrowserConversation::executeMacro(const std::string& data) {
  if (program_.empty()) return;
  // The first argument is the program's own name; the switches of the command line are used only
  // when openLink starts the browser.
  support::spawnDetached(program_, {program_, urlOfData(data)}, 0);
}

void BrowserConversation::closeLink() { program_.clear(); }

}  // namespace preview
