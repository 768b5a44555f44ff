// forkpty with resource limits, the file barrier and a clean descriptor table for each game and
// each viewer.
#include "game_process.h"

#include <fcntl.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

#include "file_barrier.h"

namespace pinfall::server {

namespace {

winsize windowOf(TerminalSize size) {
    winsize window{};
    window.ws_col = static_cast<unsigned short>(size.columns);
    window.ws_row = static_cast<unsigned short>(size.rows);
    return window;
}

// In the child, before exec: only async-signal-safe calls.
[[noreturn]] void execLimited(const std::vector<char*>& args, const ProcessLimits& limits,
                              int barrier) {
    auto limit = [](int resource, long value) {
        rlimit r{static_cast<rlim_t>(value), static_cast<rlim_t>(value)};
        setrlimit(resource, &r);
    };
    limit(RLIMIT_CPU, limits.cpuSeconds);
    limit(RLIMIT_AS, limits.memoryBytes);
    limit(RLIMIT_NOFILE, limits.openFiles);
    limit(RLIMIT_FSIZE, limits.fileBytes);
    limit(RLIMIT_CORE, 0);
    prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0);
    if (barrier >= 0 && !enterFileBarrier(barrier)) {
        static const char message[] = "pinfall-server: the game cannot be kept to its folder\r\n";
        [[maybe_unused]] auto written = write(STDOUT_FILENO, message, sizeof message - 1);
        _exit(126);
    }
    signal(SIGPIPE, SIG_DFL);  // the server ignores it; the game expects the default
    for (int fd = 3; fd < 1024; ++fd) close(fd);
    static char term[] = "TERM=xterm-256color";
    static char lang[] = "LANG=C.UTF-8";
    char* env[] = {term, lang, nullptr};
    execve(args[0], args.data(), env);
    _exit(127);
}

}  // namespace

PtyProcess startInPty(const std::vector<std::string>& argv, TerminalSize size,
                      const ProcessLimits& limits, int barrier, std::string& error) {
    std::vector<char*> args;
    for (const auto& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    winsize window = windowOf(size);
    PtyProcess process;
    process.pid = forkpty(&process.master, nullptr, nullptr, &window);
    if (process.pid == 0) execLimited(args, limits, barrier);
    if (process.pid < 0) {
        error = std::string("forkpty: ") + std::strerror(errno);
        return PtyProcess{};
    }
    fcntl(process.master, F_SETFD, FD_CLOEXEC);
    fcntl(process.master, F_SETFL, fcntl(process.master, F_GETFL) | O_NONBLOCK);
    return process;
}

bool resizePty(int master, TerminalSize size) {
    winsize window = windowOf(size);
    return ioctl(master, TIOCSWINSZ, &window) == 0;
}

}  // namespace pinfall::server
