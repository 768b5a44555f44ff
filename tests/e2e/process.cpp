// Child processes for the end-to-end tests.
#include "process.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <thread>

#include "support/temp_dir.h"

namespace pinfall::e2e {
namespace {

using Clock = std::chrono::steady_clock;

// Runs in the forked child only and does not come back: either execv replaces the process or it
// ends with 127, which the parent then sees as the status.
[[noreturn]] void execBinary(const std::vector<std::string>& args, const EnvChanges& env) {
    for (const auto& [name, value] : env) {
        if (value) {
            setenv(name.c_str(), value->c_str(), 1);
        } else {
            unsetenv(name.c_str());
        }
    }
    // execv wants pointers to non-const characters and a null pointer at the end. The strings
    // belong to `kBinary` and `args`, which outlive the call.
    std::vector<char*> argv{const_cast<char*>(kBinary.c_str())};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execv(kBinary.c_str(), argv.data());
    // _exit rather than exit, so that the child does not run the test process's exit handlers or
    // flush its copied stdio buffers a second time.
    _exit(127);
}

// Folds both kinds of ending into one number, as a shell does: exit(1) gives 1, death by SIGTERM
// (15) gives 143.
int statusOf(int waitStatus) {
    if (WIFEXITED(waitStatus)) return WEXITSTATUS(waitStatus);
    if (WIFSIGNALED(waitStatus)) return 128 + WTERMSIG(waitStatus);
    return -1;
}

// Reads one chunk when fd is readable within the timeout; false at end of file, error or timeout.
bool readChunk(int fd, std::string& into, std::chrono::milliseconds timeout) {
    pollfd p{fd, POLLIN, 0};
    // A closed writer also wakes poll, through POLLHUP, so the end of the stream is seen by the
    // read below and does not cost the whole timeout.
    if (poll(&p, 1, static_cast<int>(timeout.count())) <= 0) return false;
    char buffer[4096];
    const ssize_t n = read(fd, buffer, sizeof buffer);
    // Zero is the end of a pipe. A pseudo-terminal's master fails with EIO on Linux once the other
    // side is closed, so an error counts as the end too.
    if (n <= 0) return false;
    into.append(buffer, static_cast<std::size_t>(n));
    return true;
}

// Never negative, because poll takes a negative timeout as "wait for ever". Past the deadline it
// gives 0 ms, which still picks up data that is already there.
std::chrono::milliseconds left(Clock::time_point deadline) {
    const auto rest =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return rest.count() > 0 ? rest : 0ms;
}

}  // namespace

Finished runWithPipes(const std::vector<std::string>& args, const EnvChanges& env,
                      const std::string& stdoutPath) {
    int out[2];
    int err[2];
    if (pipe(out) != 0 || pipe(err) != 0) return {};
    const pid_t pid = fork();
    if (pid == 0) {
        const int null = open("/dev/null", O_RDONLY);
        dup2(null, STDIN_FILENO);
        if (stdoutPath.empty()) {
            dup2(out[1], STDOUT_FILENO);
        } else if (stdoutPath != kClosedOutput) {
            // Opened without O_CREAT, so the path must exist already, as /dev/full does.
            const int file = open(stdoutPath.c_str(), O_WRONLY);
            dup2(file, STDOUT_FILENO);
            close(file);
        }
        dup2(err[1], STDERR_FILENO);
        for (int fd : {null, out[0], out[1], err[0], err[1]}) close(fd);
        if (stdoutPath == kClosedOutput) close(STDOUT_FILENO);
        execBinary(args, env);
    }
    // The parent has to give up its write ends: while it held them, the pipes would have no end of
    // file and each readAll would run into its timeout.
    close(out[1]);
    close(err[1]);
    Finished finished;
    finished.out = readAll(out[0]);
    finished.err = readAll(err[0]);
    close(out[0]);
    close(err[0]);
    finished.status = reap(pid, 5s).status.value_or(-1);
    return finished;
}

Finished runOnTerminal(const std::string& ttyPath, const std::vector<std::string>& args) {
    int err[2];
    if (pipe(err) != 0) return {};
    const pid_t pid = fork();
    if (pid == 0) {
        // O_NOCTTY keeps the borrowed terminal from becoming the controlling terminal of the
        // child.
        const int tty = open(ttyPath.c_str(), O_RDWR | O_NOCTTY);
        dup2(tty, STDIN_FILENO);
        dup2(tty, STDOUT_FILENO);
        dup2(err[1], STDERR_FILENO);
        for (int fd : {tty, err[0], err[1]}) close(fd);
        execBinary(args, {});
    }
    close(err[1]);
    Finished finished;
    finished.err = readAll(err[0]);
    close(err[0]);
    finished.status = reap(pid, 5s).status.value_or(-1);
    return finished;
}

PtyChild startOnPty(const std::vector<std::string>& args, const PtyOptions& options) {
    int err[2] = {-1, -1};
    if (options.separateStderr && pipe(err) != 0) return {};
    winsize size{};
    size.ws_row = static_cast<unsigned short>(options.rows);
    size.ws_col = static_cast<unsigned short>(options.columns);
    PtyChild child;
    // The child gets the terminal as stdin, stdout, stderr and controlling terminal, with its size
    // set before the game starts. A separate stderr therefore has to be put in place after this
    // call.
    child.pid = forkpty(&child.master, nullptr, nullptr, &size);
    if (child.pid == 0) {
        if (options.separateStderr) {
            dup2(err[1], STDERR_FILENO);
            close(err[0]);
            close(err[1]);
        }
        if (options.nonBlockingInput) {
            // The flag belongs to the open terminal and not to the process, so it is still set
            // after execv.
            fcntl(STDIN_FILENO, F_SETFL, fcntl(STDIN_FILENO, F_GETFL) | O_NONBLOCK);
        }
        if (options.blockHangUp) {
            sigset_t set;
            sigemptyset(&set);
            sigaddset(&set, SIGHUP);
            // A signal mask survives execv, so the game starts with SIGHUP blocked and notices a
            // hang-up by its failing read.
            sigprocmask(SIG_BLOCK, &set, nullptr);
        }
        execBinary(args, options.env);
    }
    if (options.separateStderr) {
        close(err[1]);
        child.errPipe = err[0];
    }
    return child;
}

Finished runOnPty(const std::vector<std::string>& args, PtyOptions options) {
    options.separateStderr = true;
    const PtyChild child = startOnPty(args, options);
    if (child.pid <= 0) return {};
    Finished finished;
    finished.err = readAll(child.errPipe);
    finished.out = readAll(child.master);
    finished.status = reap(child.pid, 5s).status.value_or(-1);
    // The master is closed only after the child is reaped, since closing it hangs up the terminal
    // and could change how the game ends.
    close(child.master);
    close(child.errPipe);
    return finished;
}

std::string readUntil(int fd, const std::string& text, std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    std::string seen;
    // Searches everything read so far, so a text split over two chunks is found. The loop also
    // stops at the end or the deadline; the caller must check that the text is in the result.
    while (seen.find(text) == std::string::npos && readChunk(fd, seen, left(deadline))) {
    }
    return seen;
}

std::string readAll(int fd, std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    std::string seen;
    while (readChunk(fd, seen, left(deadline))) {
    }
    return seen;
}

Reaped reap(pid_t pid, std::chrono::milliseconds timeout) {
    const auto start = Clock::now();
    Reaped reaped;
    for (;;) {
        int waitStatus = 0;
        rusage usage{};
        // wait4 reaps like waitpid and also reports the CPU time of this one child. With WNOHANG
        // it returns 0 while the child runs.
        if (wait4(pid, &waitStatus, WNOHANG, &usage) == pid) {
            reaped.status = statusOf(waitStatus);
            // User and system time together, e.g. 0 s and 150000 µs give 0.15.
            reaped.cpuSeconds =
                static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
            break;
        }
        if (Clock::now() - start > timeout) {
            kill(pid, SIGKILL);
            // Can block without a timeout because SIGKILL cannot be caught or ignored. The status
            // stays empty, which tells the caller that the child did not end by itself.
            waitpid(pid, nullptr, 0);
            break;
        }
        std::this_thread::sleep_for(5ms);
    }
    reaped.elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
    return reaped;
}

ChildGuard::~ChildGuard() {
    // waitpid gives 0 only while the child still runs. A child that has just ended is reaped by
    // this very call, and one reaped earlier gives -1, so neither is sent a signal.
    if (pid <= 0 || waitpid(pid, nullptr, WNOHANG) != 0) return;
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

namespace {

std::size_t keyLines(const std::string& journal) {
    std::size_t found = 0;
    // The newline in the pattern ties the match to the start of a line, so "h\nk 49\nk 50\n"
    // counts 2. The first line, which is the header, cannot match.
    for (std::size_t at = 0; (at = journal.find("\nk ", at)) != std::string::npos; ++at) ++found;
    return found;
}

}  // namespace

std::size_t journaledKeys(const std::string& path) {
    return keyLines(test::readWholeFile(path));
}

std::string waitForJournaledKeys(const std::string& path, std::size_t keys,
                                 std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    for (;;) {
        std::string text = test::readWholeFile(path);
        // The file is read before the deadline is checked, so even a zero timeout returns its
        // present text. On a timeout the caller gets a journal with fewer keys than it asked for.
        if (keyLines(text) >= keys || Clock::now() >= deadline) return text;
        std::this_thread::sleep_for(10ms);
    }
}

}  // namespace pinfall::e2e
