// Starting the real game (or its viewer) in a pseudo-terminal of its own, with limits on what the
// process may use, and the terminal-side calls the server makes on it.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "server_rules.h"

namespace pinfall::server {

struct PtyProcess {
    pid_t pid = -1;
    int master = -1;  // non-blocking, closed on exec
};

// Limits of each game's process.
struct ProcessLimits {
    long cpuSeconds = 3600;
    long memoryBytes = 1024L * 1024 * 1024;
    long openFiles = 64;
    long fileBytes = 512L * 1024 * 1024;
};

// Starts `argv` (argv[0] the binary's path) in a new pseudo-terminal of `size`, in its own
// session, with the limits, no new privileges, behind the file barrier `barrier` (a ruleset of
// makeFileBarrier, or -1 for none), no other descriptors and a small environment
// (TERM=xterm-256color). On failure pid is -1 and `error` says why. A child the kernel will not
// put behind its barrier says so on its terminal and exits 126 instead of running unguarded.
PtyProcess startInPty(const std::vector<std::string>& argv, TerminalSize size,
                      const ProcessLimits& limits, int barrier, std::string& error);

// Sets the pseudo-terminal's size; the kernel tells the process with SIGWINCH.
bool resizePty(int master, TerminalSize size);

}  // namespace pinfall::server
