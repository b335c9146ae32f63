#pragma once
// The conversation with a browser as the desktop offers it. No message passes between
// programs here: a browser is open to us while a process of its executable runs, and it
// is asked to show a file by running its executable once more with the file's URL, which
// Firefox and Chromium both hand to the instance already running.
#include <functional>
#include <string>

#include "platform/dde_client.h"

namespace preview {

// How long opening waits for the browser it started to be there.
inline constexpr int kBrowserWaitMs = 10000;

// The file URL of the data a reload sends: a bare path, or the quoted "file:" form.
std::string urlOfData(const std::string& data);

class BrowserConversation : public platform::DdeClient {
 public:
  // `whileWaiting` runs between the looks for a browser being started.
  explicit BrowserConversation(std::function<void()> whileWaiting = {},
                               int waitMs = kBrowserWaitMs);

  // The browser is the program of the command line.
  void setServiceApplication(const std::string& commandLine) override;
  void setLink(const std::string& service, const std::string& topic) override;
  // True when the browser runs; otherwise the command line is started, and opening
  // waits for the browser to be there.
  bool openLink() override;
  void executeMacro(const std::string& data) override;
  void closeLink() override;

 private:
  std::function<void()> whileWaiting_;
  int waitMs_;
  std::string serviceApplication_;
  std::string program_;  // the browser's executable while open, in the OS encoding
};

}  // namespace preview
