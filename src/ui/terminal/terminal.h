// The terminal under the game: the check before curses starts, curses set-up and teardown, and the
// screen size the windows need.
#pragma once

#include <string>

#include "ui/terminal/windows.h"

namespace pinfall::ui {

// Escape arrives as a key after this many milliseconds without a following byte.
inline constexpr int kEscapeDelayMs = 25;

// The largest terminal the game takes: curses is never handed a larger size. Far beyond any real
// screen, and small enough that curses' own copies of the screen stay a few tens of megabytes.
inline constexpr int kMostRows = 1000;
inline constexpr int kMostColumns = 1000;

struct Terminal {
    Windows windows;        // open only while the screen is large enough
    bool tooSmall = false;  // the size notice is shown instead of the game
    bool tooLarge = false;  // the terminal is beyond kMostRows x kMostColumns: a notice instead
    int rows = 0;           // the terminal's own size, noted when it is too large
    int columns = 0;
    bool helpOpen = false;   // the help page is shown instead of the game
    bool coachOpen = false;  // the coach page is shown instead of the game
    int page = 0;            // the page of the help or coach page shown, counted from 0
    // Where the compact layout has room for one wrestler's limbs only: the Enemy's are shown.
    bool enemyLimbsShown = false;
};

// A size notice stands instead of the game: no window is open and no key reaches the game.
inline bool sizeNoticeShown(const Terminal& terminal) {
    return terminal.tooSmall || terminal.tooLarge;
}

// Why the game cannot run on this terminal, as one line; empty when it can. Starts no curses
// screen and writes nothing to the terminal.
std::string terminalProblem();

// Claims the terminal for this game for as long as the process lives; one line saying why not
// when another game already runs on it, empty otherwise.
std::string claimTerminal();

// A terminal capability's string from the terminal description in use; empty when it has none.
std::string capabilityText(const char* name);

// Starts curses, hides the cursor and opens the windows (or notes that the screen is too small
// for them).
Terminal openTerminal();

// Gives the terminal back to the shell: echo and line mode, the cursor shown, the shell's screen.
void closeTerminal(Terminal& terminal);

// After the screen size may have changed: notes whether the game fits and, when it does, opens the
// windows anew at their places (curses shrinks windows that no longer fit). The new windows are
// made before the old ones go; when curses cannot make them the old ones stay and std::bad_alloc
// is thrown.
void fitToScreen(Terminal& terminal);

// After a change of window size: reads the terminal's size, hands curses that size (never more
// than kMostRows x kMostColumns), fits the windows and has the next update paint everything.
void followScreenSize(Terminal& terminal);

// Ctrl-Z: gives the terminal back to the shell, stops, and on continuing takes it again at its
// present size; the next update paints everything.
void suspendTerminal(Terminal& terminal);

// The help page covers the screen while it is open, from its first page; closing it brings the
// game's screen back.
void openHelp(Terminal& terminal);
// The coach page covers the screen in the same way; closeHelp closes either page.
void openCoach(Terminal& terminal);
void closeHelp(Terminal& terminal);

// Has the next update clear the terminal and paint every character anew, for a screen that
// another program wrote over.
void repaintFromScratch();

// How to leave while a size notice stands, on the rows below it: Ctrl-C and q, with the run kept
// to be continued.
inline constexpr const char* kSizeNoticeWayOut = "Ctrl-C leaves; the run is kept. q leaves too.";

// The notice shown instead of the game on a screen smaller than the game needs.
std::string sizeNotice(int rows, int columns);

// The notice shown instead of the game on a terminal larger than kMostRows x kMostColumns.
std::string tooLargeNotice(int rows, int columns);

// Draws the size notice that stands instead of the game on stdscr, with the way out below it, and
// queues it for the next update.
void drawSizeNotice(const Terminal& terminal);

}  // namespace pinfall::ui
