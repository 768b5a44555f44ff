// One key of the loop, routed.
#include "app/key_route.h"

#include "game/game.h"
#include "ui/terminal/key_filter.h"

namespace pinfall::ui {

void routeKey(Terminal& terminal, Game& game, int key) {
    if (filterKey(terminal, key) == KeyRoute::Game) runPass(game, key);
}

}  // namespace pinfall::ui
