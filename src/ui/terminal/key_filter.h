// The terminal's say over a key before the game sees it.
#pragma once

#include "ui/terminal/terminal.h"

namespace pinfall::ui {

// The keys that open the help page and the coach page over the game.
inline constexpr int kHelpKey = '?';
inline constexpr int kCoachKey = '\t';
// Flips the compact layout's limb list between the two wrestlers where only one has room.
inline constexpr int kLimbListKey = 'w';
// Turns the help or coach page to its next page (after the last, back to the first).
inline constexpr int kNextPageKey = ' ';
// Leaves the game while the size notice stands, as Ctrl-C does.
inline constexpr int kLeaveAtNoticeKey = 'q';

enum class KeyRoute {
    Game,      // hand the key to the game
    Terminal,  // taken by the terminal layer: the game never sees it
    Leave,     // q under the size notice: the game ends, its run kept to be continued
};

// A change of screen size and Ctrl-R (Ctrl-L arrives as Ctrl-R) are the terminal's; while the
// screen is too small every key is dropped but q, which leaves. '?' opens the help page and Tab
// the coach page; while one is open Space turns its page and any other key closes it. w flips the
// compact layout's limb list.
KeyRoute filterKey(Terminal& terminal, int key);

}  // namespace pinfall::ui
