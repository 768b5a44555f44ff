// The terminal's say over a key before the game sees it.
#pragma once

#include "game/game.h"
#include "ui/terminal/terminal.h"

namespace pinfall::ui {

enum class KeyRoute {
    Game,      // hand the key to the game
    Terminal,  // taken by the terminal layer: the game never sees it
};

// A change of screen size and Ctrl-R (Ctrl-L arrives as Ctrl-R) are the terminal's; while the
// screen is too small every key is dropped. '?' opens the help page and Tab the coach page; while
// one is open any key only closes it.
KeyRoute filterKey(Terminal& terminal, int key);

// One key of the loop: through the filter, then to the game when the filter lets it pass.
void routeKey(Terminal& terminal, Game& game, int key);

}  // namespace pinfall::ui
