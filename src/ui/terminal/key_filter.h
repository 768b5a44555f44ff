// The terminal's say over a key before the game sees it.
#pragma once

#include "ui/terminal/terminal.h"

namespace pinfall::ui {

// The keys that open the help page and the coach page over the game.
inline constexpr int kHelpKey = '?';
inline constexpr int kCoachKey = '\t';

enum class KeyRoute {
    Game,      // hand the key to the game
    Terminal,  // taken by the terminal layer: the game never sees it
};

// A change of screen size and Ctrl-R (Ctrl-L arrives as Ctrl-R) are the terminal's; while the
// screen is too small every key is dropped. '?' opens the help page and Tab the coach page; while
// one is open any key only closes it.
KeyRoute filterKey(Terminal& terminal, int key);

}  // namespace pinfall::ui
