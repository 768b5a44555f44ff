// Curses set-up and teardown, the screen size and the notice shown when the game does not fit.
#include "ui/terminal/terminal.h"

#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <initializer_list>
#include <new>

#include "ui/terminal/colors.h"
#include "ui/terminal/signals.h"
#include "ui/terminal/text_wrap.h"

namespace pinfall::ui {
namespace {

// Mouse reporting in all its forms and bracketed paste, which another program may have left on.
constexpr char kReportsOff[] =
    "\033[?1000l\033[?1002l\033[?1003l\033[?1005l\033[?1006l\033[?1015l\033[?2004l";

std::string capabilities(std::initializer_list<const char*> names) {
    std::string bytes;
    for (const char* name : names) bytes += capabilityText(name);
    return bytes;
}

void writeBytes(const std::string& bytes) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = write(STDOUT_FILENO, bytes.data() + written, bytes.size() - written);
        if (n <= 0 && errno != EINTR) return;
        if (n > 0) written += static_cast<std::size_t>(n);
    }
}

// Private modes are sent only to terminals that speak ECMA-48 control sequences, which ignore
// the modes they do not know.
void turnReportsOff() {
    if (capabilityText("cup").starts_with("\033[")) writeBytes(kReportsOff);
}

// Ctrl-S and Ctrl-Q become ordinary keys: a frozen output would hold the game.
void turnFlowControlOff() {
    termios modes{};
    if (tcgetattr(STDIN_FILENO, &modes) != 0) return;
    modes.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF);
    tcsetattr(STDIN_FILENO, TCSANOW, &modes);
    // Curses puts these modes back whenever it takes the terminal again.
    def_prog_mode();
}

// Sends the cursor's state again: curses skips a change to the state it believes is already set.
void resendCursorState() {
    const int visibility = curs_set(1);
    if (visibility != ERR) curs_set(visibility);
}

}  // namespace

Terminal openTerminal() {
    termios shellModes{};
    tcgetattr(STDIN_FILENO, &shellModes);
    initscr();
    cbreak();
    noecho();
    keypad(stdscr, TRUE);
    // Keys are read without blocking; the loop waits for input and signals together.
    nodelay(stdscr, TRUE);
    turnFlowControlOff();
    set_escdelay(kEscapeDelayMs);
    // The cursor would only blink wherever the last text ended; hidden where the terminal can,
    // and never moved back into place after a frame (every window has leaveok too).
    curs_set(0);
    leaveok(stdscr, TRUE);
    prepareTerminalRestore(shellModes, capabilities({"sgr0", "cnorm", "rmkx", "rmcup"}));
    setTerminalTaken(true);
    turnReportsOff();
    startColours(colourWanted());
    {
        OutputGuard output;
        // wgetch refreshes stdscr first; a stdscr never refreshed would blank the first frame.
        refresh();
    }
    Terminal terminal;
    fitToScreen(terminal);
    return terminal;
}

void closeTerminal(Terminal& terminal) {
    destroyWindows(terminal.windows);
    {
        OutputGuard output;
        curs_set(1);
        endwin();
    }
    setTerminalTaken(false);
}

void fitToScreen(Terminal& terminal) {
    terminal.tooSmall = LINES < kCompactRows || COLS < kCompactColumns;
    Windows fresh;
    if (!terminal.tooSmall && !terminal.tooLarge) {
        fresh = createWindows();
        if (fresh.matWindow == nullptr) throw std::bad_alloc();
    }
    destroyWindows(terminal.windows);
    terminal.windows = fresh;
    // The blank stdscr covers what lies outside the windows, such as an old notice.
    werase(stdscr);
    wnoutrefresh(stdscr);
}

void followScreenSize(Terminal& terminal) {
    winsize size{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) {
        return;
    }
    terminal.rows = size.ws_row;
    terminal.columns = size.ws_col;
    terminal.tooLarge = terminal.rows > kMostRows || terminal.columns > kMostColumns;
    const int rows = std::min(terminal.rows, kMostRows);
    const int columns = std::min(terminal.columns, kMostColumns);
    if ((rows != LINES || columns != COLS) && resize_term(rows, columns) == ERR) {
        throw std::bad_alloc();
    }
    fitToScreen(terminal);
    repaintFromScratch();
}

void suspendTerminal(Terminal& terminal) {
    // Curses' own way back after endwin would hand it the new size unchecked: leave and come back
    // by hand instead.
    restoreTerminalNow();
    stopForSuspend();
    reset_prog_mode();
    writeBytes(capabilities({"smcup", "smkx"}));
    setTerminalTaken(true);
    turnReportsOff();
    resendCursorState();
    followScreenSize(terminal);
    repaintFromScratch();
}

void openHelp(Terminal& terminal) {
    terminal.helpOpen = true;
    terminal.page = 0;
}

void openCoach(Terminal& terminal) {
    terminal.coachOpen = true;
    terminal.page = 0;
}

void closeHelp(Terminal& terminal) {
    terminal.helpOpen = false;
    terminal.coachOpen = false;
    // Blank the page on stdscr and have every window copied over it again.
    werase(stdscr);
    wnoutrefresh(stdscr);
    touchWindows(terminal.windows);
}

void repaintFromScratch() {
    clearok(curscr, TRUE);
}

std::string sizeNotice(int rows, int columns) {
    return "pinfall needs a terminal of at least " + std::to_string(kCompactColumns) + "x" +
           std::to_string(kCompactRows) + "; this one is " + std::to_string(columns) + "x" +
           std::to_string(rows);
}

std::string tooLargeNotice(int rows, int columns) {
    return "pinfall works on terminals of at most " + std::to_string(kMostColumns) + "x" +
           std::to_string(kMostRows) + "; this one is " + std::to_string(columns) + "x" +
           std::to_string(rows);
}

void drawSizeNotice(const Terminal& terminal) {
    werase(stdscr);
    const std::string notice = terminal.tooLarge ? tooLargeNotice(terminal.rows, terminal.columns)
                                                 : sizeNotice(LINES, COLS);
    // Broken at blanks, so that a narrow screen keeps its words whole.
    int row = 0;
    for (const std::string& text : {notice, std::string(kSizeNoticeWayOut)}) {
        for (const std::string& line : wrapText(text, static_cast<std::size_t>(COLS))) {
            mvwaddnstr(stdscr, row++, 0, line.c_str(), COLS);
        }
    }
    wnoutrefresh(stdscr);
}

}  // namespace pinfall::ui
