// Changes of screen.
#include "model/game_state.h"

#include <utility>

namespace pinfall {

void showScreen(Game& game, GameScreen screen) {
    if (game.gameScreen == screen) return;
    PassEvent event;
    event.kind = EventKind::ScreenChanged;
    event.from = game.gameScreen;
    event.to = screen;
    game.gameScreen = screen;
    game.events.push_back(std::move(event));
}

}  // namespace pinfall
