// The terminal's say over a key before the game sees it.
#pragma once

#include "ui/terminal.h"

namespace pinfall::ui {

enum class KeyRoute {
    Game,      // hand the key to the game
    Terminal,  // taken by the terminal layer: the game never sees it
};

// A change of screen size is the terminal's; while the screen is too small every key is dropped.
KeyRoute filterKey(Terminal& terminal, int key);

}  // namespace pinfall::ui
