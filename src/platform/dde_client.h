#pragma once
// The client end of a conversation in which the program asks another, running program
// (a browser) to do something: the program opens the conversation, sends a command text
// and closes it again. Commands talk to this interface, so that tests can put a scripted
// client in the place of the real one.
#include <string>

namespace platform {

class DdeClient {
 public:
  virtual ~DdeClient() = default;
  // The command line that starts the server when none answers.
  virtual void setServiceApplication(const std::string& commandLine) = 0;
  // Names the server and the topic of the next conversation. A conversation still open
  // is closed; nothing is connected yet.
  virtual void setLink(const std::string& service, const std::string& topic) = 0;
  // Connects, starting the service application first when no server answers; true
  // once there is a conversation. A failure shows no message.
  virtual bool openLink() = 0;
  // Sends a command text without waiting for the answer; without a conversation,
  // nothing is sent.
  virtual void executeMacro(const std::string& data) = 0;
  virtual void closeLink() = 0;
};

}  // namespace platform
