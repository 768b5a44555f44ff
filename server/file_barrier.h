// The barrier that keeps each game to its own state directory and its own terminal: a Landlock
// ruleset that lets the process read and run the system, read and write its own folder, read the
// folders it is given, use its own terminal and nothing else, so that one player's game can
// neither read nor write another's directory or terminal. Where the kernel's Landlock has them,
// the same ruleset refuses TCP (version 4) and keeps signals and abstract Unix sockets within the
// process (version 6): a game signals neither the server nor another game. Landlock needs no
// privilege; the ruleset is made in the server and set on the child between fork and exec, after
// no-new-privileges.
#pragma once

#include <string>
#include <vector>

namespace pinfall::server {

// The Landlock version this kernel offers, 0 when it has none (too old, or left out).
int fileBarrierVersion();

// What a process may reach: the system's folders read-only always, and beside them these.
struct FileAccess {
    std::vector<std::string> readWrite;  // folders: everything inside them
    std::vector<std::string> readOnly;   // folders or files: to read (and run)
};

// The system's folders a game reads (libraries, terminal descriptions...); a data directory
// beneath one of them would be readable by every game. Of /proc a game reads /proc/locks alone.
const std::vector<std::string>& systemReadOnlyFolders();

// A ruleset for `access` as a descriptor to pass to startInPty, or -1 with `error` saying why.
// The caller closes it once the child has started.
int makeFileBarrier(const FileAccess& access, std::string& error);

// Lets the ruleset's process use the terminal open as `terminal` (its pseudo-terminal), by
// whatever name: false with `error` saying why when the kernel refused.
bool allowTerminal(int ruleset, int terminal, std::string& error);

// In the child, after PR_SET_NO_NEW_PRIVS: restricts the calling process to the ruleset. Only
// async-signal-safe calls; false when the kernel refused.
bool enterFileBarrier(int ruleset);

}  // namespace pinfall::server
