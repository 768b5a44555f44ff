// The signals the game answers. The ending signals (every signal whose default action ends the
// process: SIGINT, SIGTERM, SIGHUP, SIGXCPU, the real-time ones and the rest), a suspend (SIGTSTP)
// and a new window size (SIGWINCH) only raise flags that the loop reads; the fatal ones (SIGSEGV,
// SIGBUS, SIGFPE, SIGILL, SIGABRT) and an uncaught exception give the terminal back at once and
// then end the process as the signal would. SIGXFSZ raised by the game's own write past the
// file-size limit is no ending signal: the write fails instead, as on a full disk.
#pragma once

#include <termios.h>

#include <string>

namespace pinfall::ui {

// Installs every handler, without SA_RESTART, so a blocking call is interrupted. An ending signal
// that was ignored when the game started stays ignored.
void installSignalHandlers();

// For work without the terminal (a file written from a journal): a write past the file-size limit
// fails with EFBIG instead of ending the process, so it is said and undone as on a full disk.
// SIGXFSZ sent by anyone else still ends the process.
void failWritesPastFileSizeLimit();

// The first ending signal caught so far, or 0.
int caughtSignal();

// Ends the process by `signal` with its default action, as if no handler had been installed: the
// shell that started the game sees that the signal ended it (a loop stops at the first Ctrl-C).
// Returns only if the signal did not end the process.
void endBySignal(int signal);

// Whether a suspend was asked for (Ctrl-Z), or a new window size noted, since the last call.
bool takeSuspendRequest();
bool takeResizeNote();

enum class InputWait {
    Ready,        // standard input has something to read
    Interrupted,  // a signal arrived, or one was already waiting to be handled
    Gone,         // the terminal hung up or failed: nothing will ever be read
    Other,        // the other descriptor waited on can be read
    TimedOut,     // neither within the time given
};

// Waits until standard input can be read or a signal arrives, for at most `timeoutMs`
// milliseconds when it is not negative. The signals are blocked between the check of their flags
// and the wait, so one that lands in between still ends the wait. With `otherFd`, also until that
// descriptor can be read (standard input first when both can).
InputWait waitForInputOrSignal(int timeoutMs = -1, int otherFd = -1);

// A terminal wakes its readers when it hangs up and sends SIGHUP only after: waits a moment
// (0.1 s at most) for an ending signal, so that the game ends by it.
void awaitHangUpSignal();

// Stops the process as a default SIGTSTP would; returns once it is continued. Without job
// control the stop does not happen and it returns at once.
void stopForSuspend();

// What the last-resort restore needs, prepared while curses runs: the shell's terminal modes and
// the bytes that leave the alternate screen, show the cursor and turn keypad mode off.
void prepareTerminalRestore(const termios& shellModes, const std::string& leaveBytes);

// Whether the game holds the terminal (curses modes set): only then does a crash restore it.
void setTerminalTaken(bool taken);

// Gives the terminal back with async-signal-safe calls only: the shell's modes through tcsetattr
// and the prepared bytes through write. Does nothing unless the game holds the terminal.
void restoreTerminalNow();

// Writes what `fd` takes at once, without waiting: a terminal that reads no more must not hold the
// game once a signal has ended it. The descriptor's flags are put back after.
void writeWithoutWaiting(int fd, const std::string& text);

// While one lives, output to the terminal is under way: an ending signal that arrives then gives
// the terminal back at once and sends the rest of the output nowhere, so that a write the
// terminal never takes cannot hold the game.
class OutputGuard {
  public:
    OutputGuard();
    ~OutputGuard();
    OutputGuard(const OutputGuard&) = delete;
    OutputGuard& operator=(const OutputGuard&) = delete;
};

}  // namespace pinfall::ui
