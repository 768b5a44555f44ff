// Curses set-up and teardown, the screen size and the frame shown after each key.
#include "ui/terminal.h"

#include "ui/colors.h"
#include "ui/help_view.h"
#include "ui/naive_redraw.h"
#include "ui/screen_view.h"

namespace pinfall::ui {
namespace {

void drawSizeNotice() {
    werase(stdscr);
    putText(stdscr, sizeNotice(LINES, COLS));
    wnoutrefresh(stdscr);
}

// The help page lies on stdscr, over the whole screen.
void drawHelpScreen(const Game& game) {
    drawHelpPage(stdscr, game);
    wnoutrefresh(stdscr);
}

}  // namespace

Terminal openTerminal() {
    initscr();
    cbreak();
    noecho();
    keypad(stdscr, TRUE);
    set_escdelay(kEscapeDelayMs);
    // The cursor would only blink wherever the last text ended; hidden where the terminal can.
    curs_set(0);
    startColours(colourWanted());
    // wgetch refreshes stdscr first; a stdscr never refreshed would blank the first frame.
    refresh();
    Terminal terminal;
    fitToScreen(terminal);
    return terminal;
}

void closeTerminal(Terminal& terminal) {
    destroyWindows(terminal.windows);
    curs_set(1);
    endwin();
}

void fitToScreen(Terminal& terminal) {
    terminal.tooSmall = LINES < kScreenRows || COLS < kScreenColumns;
    destroyWindows(terminal.windows);
    // The blank stdscr covers what lies outside the windows, such as an old notice.
    werase(stdscr);
    wnoutrefresh(stdscr);
    if (!terminal.tooSmall) terminal.windows = createWindows();
}

void openHelp(Terminal& terminal) {
    terminal.helpOpen = true;
}

void closeHelp(Terminal& terminal) {
    terminal.helpOpen = false;
    // Blank the page on stdscr and have every window copied over it again.
    werase(stdscr);
    wnoutrefresh(stdscr);
    touchWindows(terminal.windows);
}

void repaintFromScratch() {
    clearok(curscr, TRUE);
}

std::string sizeNotice(int rows, int columns) {
    return "pinfall needs a terminal of " + std::to_string(kScreenColumns) + "x" +
           std::to_string(kScreenRows) + "; this one is " + std::to_string(columns) + "x" +
           std::to_string(rows);
}

void showFrame(const Terminal& terminal, const Game& game) {
    if (terminal.tooSmall) {
        drawSizeNotice();
    } else if (terminal.helpOpen) {
        drawHelpScreen(game);
    } else if (kNaiveRedraw) {
        showNaiveFrame(terminal.windows, game);
        return;
    } else {
        drawCurrentScreen(terminal.windows, game);
        queueWindows(terminal.windows);
    }
    doupdate();
}

}  // namespace pinfall::ui
