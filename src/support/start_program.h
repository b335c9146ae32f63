#pragma once
// Starting programs: a command line is split into the program and its arguments
// without any shell, the program runs detached (it outlives us and is never our zombie)
// and we learn whether its exec succeeded.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace support {

// The program and arguments a command line stands for. `program` is what to exec (a
// path found by the resolver); `argv` starts with the program as it was written.
struct CommandLine {
  std::string program;
  std::vector<std::string> argv;
};

// Maps a name as written to the executable file it names, or nullopt.
using ExecutableResolver = std::function<std::optional<std::string>(const std::string&)>;

// The executable file `name` names: a name with a '/' is taken as it stands (relative to
// the current folder), a bare name is looked up along PATH. Regular files with execute
// permission only.
std::optional<std::string> resolveExecutable(const std::string& name);

// When the whole trimmed line names an executable, it is the program, without arguments.
// Otherwise the line is split at blanks outside double quotes (the quotes themselves are
// dropped) and the longest leading run of words that names an executable is the
// program, so an unquoted path with blanks still works; the other words are its
// arguments. nullopt when no run names an executable. Works on the OS encoding (UTF-8).
std::optional<CommandLine> splitCommandLine(const std::string& line,
                                            const ExecutableResolver& resolve = resolveExecutable);

// Starts argv[0] (an executable path) with the arguments argv, in a new session, with
// our environment and current folder and no descriptors but 0, 1 and 2. Waits at most
// `execWaitMs` for the exec to succeed (0: not at all). Returns the new process id, or
// 0 when the process could not be made or its exec failed within the wait.
std::uint32_t spawnDetached(const std::string& path, const std::vector<std::string>& argv,
                            int execWaitMs);

// Starts the program of a Shift_JIS command line and returns its process id, 0 when it
// could not be started. Waits until the program's exec has succeeded, at most
// kStartWaitMs. ShowMode (0 to 6: hidden, normal, minimised, maximised, normal not
// activated, default, minimised not activated) cannot be passed on under X: a new
// client's first window is its own and its window manager's, which is normal.
std::uint32_t StartProgram(const std::string& commandLine, int ShowMode);

constexpr int kStartWaitMs = 10000;

}  // namespace support
