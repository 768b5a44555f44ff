// One key of the game's loop: the terminal's say first, then the pass.
#pragma once

#include "model/game_state.h"
#include "ui/terminal/terminal.h"

namespace pinfall::app {

// Through the terminal's key filter, then to the game when the filter lets it pass.
void routeKey(ui::Terminal& terminal, Game& game, int key);

}  // namespace pinfall::app
