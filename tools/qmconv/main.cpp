// qmconv: command-line companion of the editor, built from the editor's own code.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <string_view>

#include "command.h"
#include "platform/error.h"
#include "platform/sjis_codec.h"
#include "text/line_list.h"

namespace qmconv {

namespace {
struct Command {
  const char* name;
  int (*run)(const Args&);
  const char* summary;
  // Points at the usage variable and not at its text: the variable is defined in the command's own
  // source file, so its address is a constant expression for kCommands but its value is not.
  const char* const* usage;
};

constexpr Command kCommands[] = {
#define QMCONV_COMMAND(name, summary) {#name, &name##Command, summary, &name##Usage},
#include "commands.def"
#undef QMCONV_COMMAND
};

void printHelp(std::FILE* out) {
  std::fputs("Usage: qmconv COMMAND [ARGUMENTS]\n"
             "The kanji code rules of the Quillmark editor, for whole folders of files.\n\n"
             "Commands:\n",
             out);
  for (const Command& c : kCommands) std::fprintf(out, "  %-10s %s\n", c.name, c.summary);
  for (const Command& c : kCommands) std::fprintf(out, "\n%s", *c.usage);
  std::fputs("\nExit status: 0 on success, 1 when a file could not be read or written,\n"
             "2 for a bad command line.\n",
             out);
}
}  // namespace

// Operands gathered on the way are complete only once this has returned false, so commands read
// operands() after their loop.
bool Options::next() {
  while (next_ < args_.size()) {
    const std::string& a = args_[next_++];
    // The size test makes operands of a lone "-" and of an empty word. Once ended_ is set
    // everything lands here, a second "--" included.
    if (ended_ || a.size() < 2 || a[0] != '-') {
      operands_.push_back(a);
    } else if (a == "--") {
      ended_ = true;
    } else {
      word_ = a;
      eq_ = a.find('=');
      // Without "=", eq_ is npos and the name is the whole word; "--to=utf8" gives the name
      // "--to".
      name_ = a.substr(0, eq_);
      return true;
    }
  }
  return false;
}

std::string Options::value() {
  // "--to=" yields an empty value and does not reach for the next word.
  if (eq_ != std::string::npos) return word_.substr(eq_ + 1);
  if (next_ >= args_.size()) throw UsageError(command_ + ": " + name_ + " needs a value");
  // The word is taken even if it begins with "-", and next() will not see it again. A second call
  // for the same option would swallow another word.
  return args_[next_++];
}

void complain(const std::string& message) { std::fprintf(stderr, "qmconv: %s\n", message.c_str()); }

std::string describe(const std::exception& e) {
  if (auto* f = dynamic_cast<const platform::FileError*>(&e)) return f->path() + ": " + f->osText();
  if (dynamic_cast<const platform::Error*>(&e) || dynamic_cast<const text::IndexError*>(&e))
    return platform::sjisToUtf8(e.what());  // the program's own messages are Shift_JIS
  return e.what();
}

}  // namespace qmconv

int main(int argc, char** argv) {
  using namespace qmconv;
  if (argc < 2) {
    // Help that was not asked for goes to stderr with a failure status, so it does not mix with
    // output a script is collecting.
    printHelp(stderr);
    return kBadUsage;
  }
  std::string_view first = argv[1];
  if (first == "--help" || first == "-h" || first == "help") {
    printHelp(stdout);
    return std::fflush(stdout) == 0 ? kOk : kFailed;
  }
  for (const Command& c : kCommands) {
    if (first != c.name) continue;
    // Options keeps only a reference to these words, so they must live until run returns.
    Args args(argv + 2, argv + argc);
    try {
      int status = c.run(args);
      // Output is buffered, so a full disk may show only at this flush; ferror also catches a
      // write that failed earlier. Without this check a command could return success for output
      // that was lost.
      if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        complain(std::string("cannot write the output: ") + std::strerror(errno));
        return kFailed;
      }
      return status;
    } catch (const UsageError& e) {
      complain(e.what());
      std::fprintf(stderr, "Try 'qmconv %s --help'.\n", c.name);
      return kBadUsage;
    } catch (const std::exception& e) {
      complain(describe(e));
      return kFailed;
    }
  }
  complain("unknown command '" + std::string(first) + "'");
  std::fputs("Try 'qmconv --help'.\n", stderr);
  return kBadUsage;
}
