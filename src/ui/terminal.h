// The terminal under the game: the check before curses starts, curses set-up and teardown, and the
// screen size the windows need.
#pragma once

#include <string>

#include "game/game.h"
#include "ui/windows.h"

namespace pinfall::ui {

// Escape arrives as a key after this many milliseconds without a following byte.
inline constexpr int kEscapeDelayMs = 25;

struct Terminal {
    Windows windows;        // open only while the screen is large enough
    bool tooSmall = false;  // the size notice is shown instead of the game
    bool helpOpen = false;  // the help page is shown instead of the game
};

// Why the game cannot run on this terminal, as one line; empty when it can. Starts no curses
// screen and writes nothing to the terminal.
std::string terminalProblem();

// Starts curses, hides the cursor and opens the windows (or notes that the screen is too small
// for them).
Terminal openTerminal();

// Gives the terminal back to the shell: echo and line mode, the cursor shown, the shell's screen.
void closeTerminal(Terminal& terminal);

// After the screen size may have changed: notes whether the game fits and, when it does, opens the
// windows anew at their places (curses shrinks windows that no longer fit).
void fitToScreen(Terminal& terminal);

// The help page covers the screen while it is open; closing it brings the game's screen back.
void openHelp(Terminal& terminal);
void closeHelp(Terminal& terminal);

// Has the next update clear the terminal and paint every character anew, for a screen that
// another program wrote over.
void repaintFromScratch();

// The notice shown instead of the game on a screen smaller than the game needs.
std::string sizeNotice(int rows, int columns);

// Shows the present: the size notice, the help page or the current screen of the game, in one
// update.
void showFrame(const Terminal& terminal, const Game& game);

}  // namespace pinfall::ui
