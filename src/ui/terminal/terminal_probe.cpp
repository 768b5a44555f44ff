// The check of the terminal before curses starts. Kept apart: term.h defines many short macros.
// clang-format off
#include "ui/terminal/shown_text.h"
#include "ui/terminal/terminal.h"  // before term.h, whose macros would rewrite its names
#include <term.h>
// clang-format on
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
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

bool isCharacterDevice(const std::string& path, dev_t device) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISCHR(info.st_mode) && info.st_rdev == device;
}

// The device number of the terminal on standard input. Opened as /dev/tty, standard input is the
// controlling terminal under a name every terminal shares: the terminal itself tells its number.
dev_t terminalDevice() {
    unsigned int number = 0;
    if (ioctl(STDIN_FILENO, TIOCGDEV, &number) == 0) return makedev(major(number), minor(number));
    struct stat info {};
    return fstat(STDIN_FILENO, &info) == 0 ? info.st_rdev : 0;
}

// A device node of the terminal on standard input, found by its number whatever name it was
// opened by: the one lock every game on this terminal takes, whether started on /dev/tty or on
// the terminal's own name. Empty when there is none.
std::string terminalNode() {
    const dev_t device = terminalDevice();
    if (device == 0) return "";
    if (const char* name = ttyname(STDIN_FILENO);
        name != nullptr && isCharacterDevice(name, device)) {
        return name;
    }
    for (const std::string dir : {"/dev/pts", "/dev"}) {
        DIR* listing = opendir(dir.c_str());
        if (listing == nullptr) continue;
        std::string found;
        while (const dirent* entry = readdir(listing)) {
            const std::string path = dir + "/" + entry->d_name;
            if (isCharacterDevice(path, device)) {
                found = path;
                break;
            }
        }
        closedir(listing);
        if (!found.empty()) return found;
    }
    return "";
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
        return "pinfall: unknown terminal type '" + shownText(type) +
               "': run with TERM=xterm-256color, or install the terminal's terminfo (packages "
               "such as ncurses-term or kitty-terminfo)";
    }
    const char* moveCursor = tigetstr("cup");
    const bool canMoveCursor = moveCursor != nullptr && moveCursor != reinterpret_cast<char*>(-1);
    del_curterm(cur_term);
    if (!canMoveCursor) {
        return "pinfall: terminal type '" + shownText(type) + "' cannot move the cursor";
    }
    return sizeProblem();
}

std::string claimTerminal() {
    const std::string node = terminalNode();
    if (node.empty()) return "";
    // A description of our own: the lock of one inherited from the shell would be shared.
    const int fd = open(node.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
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
