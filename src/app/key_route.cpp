// One key of the loop, routed.
#include "app/key_route.h"

#include "game/game.h"
#include "ui/terminal/key_filter.h"

namespace pinfall::app {

void routeKey(ui::Terminal& terminal, Game& game, int key) {
    if (ui::filterKey(terminal, key) == ui::KeyRoute::Game) runPass(game, key);
}

}  // namespace pinfall::app
