#pragma once
// What the subcommands of qmconv share.
#include <cstddef>
#include <stdexcept>
#include <string>
#include <utility>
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

// A command's words, one option at a time. A word that does not begin with "-" (a lone
// "-" among them) and every word after "--" is an operand, kept in order.
class Options {
 public:
  Options(std::string command, const Args& args) : command_(std::move(command)), args_(args) {}
  // Moves to the next option, putting operands aside on the way; false at the end.
  bool next();
  const std::string& word() const { return word_; }  // the option as written
  const std::string& name() const { return name_; }  // the word up to any "="
  bool isHelp() const { return word_ == "--help" || word_ == "-h"; }
  // The option's value: after its "=", or the word after it (UsageError when none is).
  std::string value();
  const Args& operands() const { return operands_; }

 private:
  std::string command_;
  const Args& args_;
  std::size_t next_ = 0;  // the word after the current option
  bool ended_ = false;    // "--" was seen
  std::string word_, name_;
  std::size_t eq_ = std::string::npos;
  Args operands_;
};

// One message line on stderr, "qmconv: " first.
void complain(const std::string& message);

// The message of an exception from the program's own code, in UTF-8; for a file that
// could not be read or written, its path and the system's reason.
std::string describe(const std::exception& e);

}  // namespace qmconv
