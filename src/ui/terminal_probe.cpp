// The check of the terminal before curses starts. Kept apart: term.h defines many short macros.
// clang-format off
#include "ui/terminal.h"  // before term.h, whose macros would rewrite its names
#include <term.h>
// clang-format on
#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace pinfall::ui {
namespace {

// A size from the environment as curses reads it: a positive whole number, else none (0).
long sizeFromEnvironment(const char* name) {
    const char* text = std::getenv(name);
    if (text == nullptr || *text == '\0') return 0;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 0);
    return *end == '\0' && value > 0 ? value : 0;
}

// The size curses would start with: the terminal's own, unless LINES or COLUMNS say otherwise.
std::string sizeProblem() {
    winsize size{};
    ioctl(STDOUT_FILENO, TIOCGWINSZ, &size);
    long height = size.ws_row;
    long width = size.ws_col;
    if (const long fromEnvironment = sizeFromEnvironment("LINES")) height = fromEnvironment;
    if (const long fromEnvironment = sizeFromEnvironment("COLUMNS")) width = fromEnvironment;
    if (height <= kMostRows && width <= kMostColumns) return "";
    return "pinfall: this terminal is " + std::to_string(width) + "x" + std::to_string(height) +
           "; pinfall works on terminals of at most " + std::to_string(kMostColumns) + "x" +
           std::to_string(kMostRows);
}

}  // namespace

std::string terminalProblem() {
    if (isatty(STDIN_FILENO) == 0 || isatty(STDOUT_FILENO) == 0) {
        return "pinfall: standard input and output must be a terminal";
    }
    const char* type = std::getenv("TERM");
    if (type == nullptr || *type == '\0') {
        return "pinfall: TERM is not set, so the terminal type is unknown";
    }
    int error = 0;
    // With an error pointer, setupterm reports instead of printing.
    if (setupterm(type, STDOUT_FILENO, &error) != OK) {
        return std::string("pinfall: unknown terminal type '") + type +
               "': run with TERM=xterm-256color, or install the terminal's terminfo (packages "
               "such as ncurses-term or kitty-terminfo)";
    }
    const char* moveCursor = tigetstr("cup");
    const bool canMoveCursor = moveCursor != nullptr && moveCursor != reinterpret_cast<char*>(-1);
    del_curterm(cur_term);
    if (!canMoveCursor) {
        return std::string("pinfall: terminal type '") + type + "' cannot move the cursor";
    }
    return sizeProblem();
}

std::string claimTerminal() {
    const char* name = ttyname(STDIN_FILENO);
    if (name == nullptr) return "";
    // A description of our own: the lock of one inherited from the shell would be shared.
    const int fd = open(name, O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return "";
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) return "";  // held until the process ends
    const bool taken = errno == EWOULDBLOCK;
    close(fd);
    return taken ? "pinfall: another pinfall is already running on this terminal" : "";
}

std::string capabilityText(const char* name) {
    const char* text = tigetstr(name);
    if (text == nullptr || text == reinterpret_cast<char*>(-1)) return "";
    return text;
}

}  // namespace pinfall::ui
