// Signal handlers, the wait for input or a signal, and the last-resort restore of the terminal.
#include "ui/terminal/signals.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <initializer_list>
#include <iterator>
#include <vector>

namespace pinfall::ui {
namespace {

// Every signal whose default action ends the process and that no fault of the game's own raises:
// each ends the game the same way, through the loop.
constexpr int kEndingSignals[] = {SIGINT,  SIGTERM, SIGHUP,  SIGQUIT, SIGPIPE,   SIGUSR1,
                                  SIGUSR2, SIGALRM, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF,
                                  SIGPWR,  SIGSYS,  SIGTRAP, SIGIO,   SIGSTKFLT};
constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// The ending signals with the real-time ones, whose default action ends the process too.
std::vector<int> endingSignals() {
    std::vector<int> signals(std::begin(kEndingSignals), std::end(kEndingSignals));
    for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) signals.push_back(signal);
    return signals;
}

volatile std::sig_atomic_t caught = 0;
volatile std::sig_atomic_t suspendAsked = 0;
volatile std::sig_atomic_t resizeNoted = 0;
volatile std::sig_atomic_t terminalTaken = 0;
volatile std::sig_atomic_t writingOutput = 0;

// Filled before terminalTaken is set and never changed while it is set.
termios savedShellModes{};
char leaveBytes[256];
std::size_t leaveByteCount = 0;

void setDisposition(int signal, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;
    sigaction(signal, &action, nullptr);
}

// Ends the process by the signal's own default action, so the status (and a core dump) stay true.
void dieBySignal(int signal) {
    setDisposition(signal, SIG_DFL);
    raise(signal);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    sigprocmask(SIG_UNBLOCK, &only, nullptr);
}

// Output under way may wait forever on a terminal that reads no more: give the terminal back now
// and send the rest of the output nowhere, so the write ends and the loop sees the flag.
void abandonOutput() {
    restoreTerminalNow();
    const int null = open("/dev/null", O_WRONLY);
    if (null < 0) return;
    dup2(null, STDOUT_FILENO);
    close(null);
}

// Writes without blocking, then puts back the file flags, which the shell shares;
// async-signal-safe.
void writeBytesWithoutWaiting(int fd, const char* bytes, std::size_t count) {
    const int flags = fcntl(fd, F_GETFL);
    if (flags != -1) fcntl(fd, F_SETFL, flags | O_NONBLOCK);
    std::size_t written = 0;
    while (written < count) {
        const ssize_t n = write(fd, bytes + written, count - written);
        if (n <= 0) break;
        written += static_cast<std::size_t>(n);
    }
    if (flags != -1) fcntl(fd, F_SETFL, flags);
}

extern "C" void noteEndingSignal(int signal) {
    if (caught == 0) caught = signal;
    if (writingOutput != 0) abandonOutput();
}

// A write past the file-size limit raises SIGXFSZ in the writing process itself, and the write
// then fails with EFBIG: the journal says so as it says a full disk. Sent by anyone else, the
// signal ends the game.
extern "C" void noteFileSizeSignal(int signal, siginfo_t* info, void*) {
    if (info != nullptr && info->si_code == SI_USER && info->si_pid == getpid()) return;
    noteEndingSignal(signal);
}

// Without a terminal and a loop, SIGXFSZ sent by anyone else ends the process at once.
extern "C" void failFileSizeWrite(int signal, siginfo_t* info, void*) {
    if (info != nullptr && info->si_code == SI_USER && info->si_pid == getpid()) return;
    dieBySignal(signal);
}

extern "C" void noteSuspend(int) {
    suspendAsked = 1;
}

extern "C" void noteResize(int) {
    resizeNoted = 1;
}

extern "C" void restoreAndDie(int signal) {
    restoreTerminalNow();
    dieBySignal(signal);
}

[[noreturn]] void restoreAndAbort() {
    restoreTerminalNow();
    std::abort();
}

bool ignoredAtStart(int signal) {
    struct sigaction current {};
    sigaction(signal, nullptr, &current);
    return current.sa_handler == SIG_IGN;
}

void setFileSizeHandler(void (*handler)(int, siginfo_t*, void*)) {
    if (ignoredAtStart(SIGXFSZ)) return;
    struct sigaction action {};
    action.sa_sigaction = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_SIGINFO;
    sigaction(SIGXFSZ, &action, nullptr);
}

sigset_t handledSignals() {
    static const sigset_t handled = [] {
        sigset_t set;
        sigemptyset(&set);
        for (int signal : endingSignals()) sigaddset(&set, signal);
        sigaddset(&set, SIGTSTP);
        sigaddset(&set, SIGWINCH);
        return set;
    }();
    return handled;
}

}  // namespace

void installSignalHandlers() {
    for (int signal : endingSignals()) {
        if (!ignoredAtStart(signal)) setDisposition(signal, noteEndingSignal);
    }
    setFileSizeHandler(noteFileSizeSignal);
    // Set before curses starts, so that curses installs no handlers of its own for these.
    setDisposition(SIGTSTP, noteSuspend);
    setDisposition(SIGWINCH, noteResize);
    for (int signal : kFatalSignals) setDisposition(signal, restoreAndDie);
    std::set_terminate(restoreAndAbort);
}

void failWritesPastFileSizeLimit() {
    setFileSizeHandler(failFileSizeWrite);
}

int caughtSignal() {
    return caught;
}

void endBySignal(int signal) {
    dieBySignal(signal);
}

bool takeSuspendRequest() {
    const bool asked = suspendAsked != 0;
    suspendAsked = 0;
    return asked;
}

bool takeResizeNote() {
    const bool noted = resizeNoted != 0;
    resizeNoted = 0;
    return noted;
}

InputWait waitForInputOrSignal(int timeoutMs, int otherFd) {
    const sigset_t handled = handledSignals();
    sigset_t before;
    sigprocmask(SIG_BLOCK, &handled, &before);
    InputWait result = InputWait::Interrupted;
    if (caught == 0 && suspendAsked == 0 && resizeNoted == 0) {
        pollfd inputs[2] = {{STDIN_FILENO, POLLIN, 0}, {otherFd, POLLIN, 0}};
        const pollfd& input = inputs[0];
        const timespec timeout{timeoutMs / 1000, (timeoutMs % 1000) * 1'000'000L};
        const int ready =
            ppoll(inputs, otherFd < 0 ? 1 : 2, timeoutMs < 0 ? nullptr : &timeout, &before);
        // A hung-up terminal also reads as readable, at end of file for ever.
        if (ready > 0 && input.revents == 0) {
            result = InputWait::Other;
        } else if (ready > 0) {
            const bool gone = (input.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
            result = gone ? InputWait::Gone : InputWait::Ready;
        } else if (ready == 0) {
            result = InputWait::TimedOut;
        } else if (errno != EINTR) {
            result = InputWait::Gone;
        }
    }
    sigprocmask(SIG_SETMASK, &before, nullptr);
    return result;
}

void awaitHangUpSignal() {
    constexpr timespec kHangUpSignalWait{0, 100'000'000};
    if (caught == 0) ppoll(nullptr, 0, &kHangUpSignalWait, nullptr);
}

void stopForSuspend() {
    setDisposition(SIGTSTP, SIG_DFL);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &only, nullptr);
    raise(SIGTSTP);
    setDisposition(SIGTSTP, noteSuspend);
    suspendAsked = 0;
}

void prepareTerminalRestore(const termios& shellModes, const std::string& bytes) {
    terminalTaken = 0;
    savedShellModes = shellModes;
    leaveByteCount = std::min(bytes.size(), sizeof leaveBytes);
    std::memcpy(leaveBytes, bytes.data(), leaveByteCount);
}

void setTerminalTaken(bool taken) {
    terminalTaken = taken ? 1 : 0;
}

void restoreTerminalNow() {
    if (terminalTaken == 0) return;
    terminalTaken = 0;
    tcsetattr(STDIN_FILENO, TCSANOW, &savedShellModes);
    // A terminal that reads no more output must not hold the process here.
    writeBytesWithoutWaiting(STDOUT_FILENO, leaveBytes, leaveByteCount);
}

void writeWithoutWaiting(int fd, const std::string& text) {
    writeBytesWithoutWaiting(fd, text.data(), text.size());
}

OutputGuard::OutputGuard() {
    writingOutput = 1;
}

OutputGuard::~OutputGuard() {
    writingOutput = 0;
}

}  // namespace pinfall::ui
