// openpty and fork with resource limits, another user where the server is root, the file barrier,
// the socket filter and a clean descriptor table for each game and each viewer.
#include "game_process.h"

#include <fcntl.h>
#include <grp.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <utmp.h>

#include <cerrno>
#include <csignal>
#include <cstring>

#include "file_barrier.h"
#include "socket_filter.h"

namespace pinfall::server {

namespace {

winsize windowOf(TerminalSize size) {
    winsize window{};
    window.ws_col = static_cast<unsigned short>(size.columns);
    window.ws_row = static_cast<unsigned short>(size.rows);
    return window;
}

// In the child: says on its terminal why it will not run, and ends.
template <std::size_t Size>
[[noreturn]] void refuse(const char (&message)[Size]) {
    [[maybe_unused]] auto written = write(STDOUT_FILENO, message, Size - 1);
    _exit(126);
}

void limit(int resource, long value) {
    rlimit r{static_cast<rlim_t>(value), static_cast<rlim_t>(value)};
    setrlimit(resource, &r);
}

// Every descriptor above the terminal's three: the server's sockets, terminals and files, however
// many it holds. Where close_range is missing (before Linux 5.9), one by one up to the limit.
void closeAllButTerminal(rlim_t descriptorLimit) {
    if (syscall(SYS_close_range, 3U, ~0U, 0U) == 0) return;
    for (rlim_t fd = 3; fd < descriptorLimit; ++fd) close(static_cast<int>(fd));
}

// In the child, before exec: only async-signal-safe calls. The order matters: the user before
// RLIMIT_NPROC (the kernel counts the new user's processes at the change), no new privileges
// before the barrier and the filter, and the ruleset's descriptor open until the barrier is set.
[[noreturn]] void execLimited(const std::vector<char*>& args, const ProcessLimits& limits,
                              int barrier, const char* workDir) {
    rlimit descriptors{};
    getrlimit(RLIMIT_NOFILE, &descriptors);
    limit(RLIMIT_CPU, limits.cpuSeconds);
    limit(RLIMIT_AS, limits.memoryBytes);
    limit(RLIMIT_FSIZE, limits.fileBytes);
    limit(RLIMIT_CORE, 0);
    if (limits.runAs) {
        gid_t group = limits.runAs->gid;
        if (setgroups(1, &group) != 0 || setgid(group) != 0 || setuid(limits.runAs->uid) != 0)
            refuse("pinfall-server: the game cannot run as its user\r\n");
    }
    limit(RLIMIT_NPROC, limits.processes);
    if (workDir != nullptr && chdir(workDir) != 0)
        refuse("pinfall-server: the game cannot enter its folder\r\n");
    prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0);
    if (barrier >= 0 && !enterFileBarrier(barrier))
        refuse("pinfall-server: the game cannot be kept to its folder\r\n");
    if (limits.refuseSockets && !enterSocketFilter())
        refuse("pinfall-server: the game cannot be kept off the network\r\n");
    signal(SIGPIPE, SIG_DFL);  // the server ignores it; the game expects the default
    closeAllButTerminal(descriptors.rlim_cur);
    limit(RLIMIT_NOFILE, limits.openFiles);
    static char term[] = "TERM=xterm-256color";
    static char lang[] = "LANG=C.UTF-8";
    char* env[] = {term, lang, nullptr};
    execve(args[0], args.data(), env);
    _exit(127);
}

}  // namespace

PtyProcess startInPty(const std::vector<std::string>& argv, TerminalSize size,
                      const ProcessLimits& limits, int barrier, std::string& error,
                      const std::string& workDir) {
    std::vector<char*> args;
    for (const auto& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    winsize window = windowOf(size);
    int master = -1, terminal = -1;
    if (openpty(&master, &terminal, nullptr, nullptr, &window) != 0) {
        error = std::string("openpty: ") + std::strerror(errno);
        return PtyProcess{};
    }
    fcntl(master, F_SETFD, FD_CLOEXEC);
    fcntl(terminal, F_SETFD, FD_CLOEXEC);
    // The child may use this terminal and no other.
    if (barrier >= 0 && !allowTerminal(barrier, terminal, error)) {
        close(master);
        close(terminal);
        return PtyProcess{};
    }
    PtyProcess process;
    process.pid = fork();
    if (process.pid == 0) {
        if (login_tty(terminal) != 0) _exit(126);
        execLimited(args, limits, barrier, workDir.empty() ? nullptr : workDir.c_str());
    }
    int forkError = errno;
    close(terminal);
    if (process.pid < 0) {
        close(master);
        error = std::string("fork: ") + std::strerror(forkError);
        return PtyProcess{};
    }
    process.master = master;
    fcntl(process.master, F_SETFL, fcntl(process.master, F_GETFL) | O_NONBLOCK);
    return process;
}

bool resizePty(int master, TerminalSize size) {
    winsize window = windowOf(size);
    return ioctl(master, TIOCSWINSZ, &window) == 0;
}

}  // namespace pinfall::server
