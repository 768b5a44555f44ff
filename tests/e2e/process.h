// Running the game binary from tests: with pipes, or on a pseudo-terminal of our own.
#pragma once

#include <sys/resource.h>
#include <sys/types.h>

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace pinfall::e2e {

using namespace std::chrono_literals;

inline const std::string kBinary = PINFALL_BINARY;

// Environment changes for a child: a value sets the variable, nullopt removes it.
using EnvChanges = std::map<std::string, std::optional<std::string>>;

struct Finished {
    int status = -1;  // exit status, or 128 + signal when killed
    std::string out;
    std::string err;
};

// Runs the binary with stdin from /dev/null and stdout and stderr into pipes; waits for its end.
Finished runWithPipes(const std::vector<std::string>& args, const EnvChanges& env = {});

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
};

PtyChild startOnPty(const std::vector<std::string>& args, const PtyOptions& options);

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

}  // namespace pinfall::e2e
