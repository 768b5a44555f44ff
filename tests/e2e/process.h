// Running the game binary from tests: with pipes, or on a pseudo-terminal of our own.
#pragma once

#include <sys/resource.h>
#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace pinfall::e2e {

using namespace std::chrono_literals;

inline const std::string kBinary = PINFALL_BINARY;

// Whether the game under test is built with the sanitizers. A test that hangs up or kills the game
// runs only against the plain build: the leak check at exit can deadlock under a hang-up.
#ifdef PINFALL_SANITIZED_BINARY
inline constexpr bool kSanitizedBinary = true;
#else
inline constexpr bool kSanitizedBinary = false;
#endif
#define SKIP_UNLESS_PLAIN_BUILD() \
    if (kSanitizedBinary) GTEST_SKIP() << "hangs up or kills the game: run in the plain build"

// Environment changes for a child: a value sets the variable, nullopt removes it.
using EnvChanges = std::map<std::string, std::optional<std::string>>;

struct Finished {
    int status = -1;  // exit status, or 128 + signal when killed
    std::string out;
    std::string err;
};

// Runs the binary with stdin from /dev/null and stdout and stderr into pipes; waits for its end.
// With `stdoutPath`, stdout goes to that file instead (nothing is read into `out`), or is closed
// with kClosedOutput.
inline const std::string kClosedOutput = "<closed>";
Finished runWithPipes(const std::vector<std::string>& args, const EnvChanges& env = {},
                      const std::string& stdoutPath = "");

// The binary running on a pseudo-terminal whose master side the test holds.
struct PtyChild {
    pid_t pid = -1;
    int master = -1;
    int errPipe = -1;  // stderr, when started with a separate stderr; -1 otherwise
};

struct PtyOptions {
    EnvChanges env;
    int rows = 30;
    int columns = 120;
    bool separateStderr = false;
    bool blockHangUp = false;  // start with SIGHUP blocked, so only the read fails on a hang-up
    bool nonBlockingInput = false;  // start with O_NONBLOCK set on the terminal
};

PtyChild startOnPty(const std::vector<std::string>& args, const PtyOptions& options);

// Runs the binary on a pseudo-terminal of its own with stderr apart, for a game that ends by
// itself; `out` is what it wrote to the terminal. Waits 5 s at most.
Finished runOnPty(const std::vector<std::string>& args, PtyOptions options);

// Runs the binary with standard input and output on the terminal at `ttyPath` and stderr into a
// pipe; waits for its end (5 s at most).
Finished runOnTerminal(const std::string& ttyPath, const std::vector<std::string>& args);

// Reads the master side until `text` has been seen; returns everything read.
std::string readUntil(int fd, const std::string& text, std::chrono::milliseconds timeout = 5s);

// Reads what is left until end of file or error.
std::string readAll(int fd, std::chrono::milliseconds timeout = 5s);

struct Reaped {
    std::optional<int> status;  // exit status or 128 + signal; empty when it did not end in time
    std::chrono::milliseconds elapsed{};
    double cpuSeconds = 0;
};

// Waits for the child to end, polling, for at most `timeout`; kills it when it does not.
Reaped reap(pid_t pid, std::chrono::milliseconds timeout);

// The game's journal at `path` once it holds `keys` key lines, or as it is after `timeout`. The
// game writes a key's line before it draws the key's screen, but it knows a lone Escape for a key
// only after the terminal's escape delay: a test that reads the journal right after its keys waits
// here.
// The number of key lines in the journal at `path` (0 when there is no such file).
std::size_t journaledKeys(const std::string& path);

std::string waitForJournaledKeys(const std::string& path, std::size_t keys,
                                 std::chrono::milliseconds timeout = 10s);

// Kills and reaps a child that is still running when the guard goes, so that a test that stops
// early leaves no process behind.
struct ChildGuard {
    pid_t pid;
    ~ChildGuard();
};

}  // namespace pinfall::e2e
