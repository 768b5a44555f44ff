// Starting the real game (or its viewer) in a pseudo-terminal of its own, with limits on what the
// process may use, and the terminal-side calls the server makes on it.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

#include "server_rules.h"

namespace pinfall::server {

struct PtyProcess {
    pid_t pid = -1;
    int master = -1;  // non-blocking, closed on exec
};

// A user to run as: the games' own, when the server was started as root.
struct UserIds {
    uid_t uid = 0;
    gid_t gid = 0;
};

// Limits of each game's process.
struct ProcessLimits {
    long cpuSeconds = 3600;
    long memoryBytes = 1024L * 1024 * 1024;
    long openFiles = 64;
    long fileBytes = 512L * 1024 * 1024;
    // RLIMIT_NPROC: the game starts no process or thread. The kernel counts all the processes
    // of the user, so any other number would depend on how many games run.
    long processes = 0;
    bool refuseSockets = true;     // the socket filter (where socketFilterAvailable)
    std::optional<UserIds> runAs;  // the user, group and only group; none: the server's own
};

// Starts `argv` (argv[0] the binary's path) in a new pseudo-terminal of `size`, in its own
// session, with the limits, as `limits.runAs`, no new privileges, behind the file barrier
// `barrier` (a ruleset of makeFileBarrier, or -1 for none) which is given this terminal alone,
// behind the socket filter, with no descriptor but its terminal's and a small environment
// (TERM=xterm-256color). On failure pid is -1 and `error` says why. A child the kernel will not
// put behind its barrier or its filter, or not let change its user, says so on its terminal and
// exits 126 instead of running unguarded.
// With `workDir` the process starts in that folder (argv[0] must then be an absolute path).
PtyProcess startInPty(const std::vector<std::string>& argv, TerminalSize size,
                      const ProcessLimits& limits, int barrier, std::string& error,
                      const std::string& workDir = "");

// Sets the pseudo-terminal's size; the kernel tells the process with SIGWINCH.
bool resizePty(int master, TerminalSize size);

}  // namespace pinfall::server
