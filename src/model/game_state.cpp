// Changes of screen, and the screen and selection state written out.
#include "model/game_state.h"

#include <ostream>
#include <utility>

namespace pinfall {

void showScreen(Game& game, GameScreen screen) {
    if (game.gameScreen == screen) return;
    PassEvent event;
    event.kind = EventKind::ScreenChanged;
    event.from = screenNumber(game.gameScreen);
    event.to = screenNumber(screen);
    game.gameScreen = screen;
    game.events.push_back(std::move(event));
}

std::ostream& operator<<(std::ostream& out, GameScreen screen) {
    return out << screenNumber(screen);
}

std::ostream& operator<<(std::ostream& out, SelectionState state) {
    return out << selectionNumber(state);
}

}  // namespace pinfall
