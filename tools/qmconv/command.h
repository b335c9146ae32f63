#pragma once
// What the subcommands of qmconv share.
#include <stdexcept>
#include <string>
#include <vector>

namespace qmconv {

using Args = std::vector<std::string>;

// Each command: `int nameCommand(const Args& args)` gets the words after its name and
// returns the exit status; `nameUsage` is its part of --help.
#define QMCONV_COMMAND(name, summary)  \
  int name##Command(const Args& args); \
  extern const char* const name##Usage;
#include "commands.def"
#undef QMCONV_COMMAND

// Exit statuses.
constexpr int kOk = 0;
constexpr int kFailed = 1;    // a file could not be read or written
constexpr int kBadUsage = 2;  // an unknown option, a missing argument

// Thrown by a command for a bad command line; main prints it with the usage hint.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One message line on stderr, "qmconv: " first.
void complain(const std::string& message);

// The message of an exception from the program's own code, in UTF-8; for a file that
// could not be read or written, its path and the system's reason.
std::string describe(const std::exception& e);

}  // namespace qmconv
