// The frame shown after each key: the size notice, the help page, the coach page or the current
// screen of the game, in one update.
#pragma once

#include <string>
#include <vector>

#include "model/game_state.h"
#include "ui/terminal/offscreen_terminal.h"
#include "ui/terminal/terminal.h"
#include "ui/views/help_view.h"

namespace pinfall::ui {

// What the replay viewer lays over the game's frame: its status lines at the foot of the corner
// below the mat (under the help hint and the state of the match) and its own help page in place
// of the game's.
struct FrameOverlay {
    std::vector<std::string> status;
    std::vector<HelpLine> helpPage;
};

// Shows the present: the size notice, the help page, the coach page or the current screen of the
// game, in one update, with the overlay when one is given.
void showFrame(const Terminal& terminal, const Game& game, const FrameOverlay* overlay = nullptr);

// The same frame on an off-screen terminal; returns the bytes curses sent for it.
std::string showOffscreenFrame(OffscreenTerminal& screen, const Game& game,
                               const FrameOverlay* overlay = nullptr);

}  // namespace pinfall::ui
