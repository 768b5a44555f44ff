// Changes of screen, the opponents' names, and the screen and selection state written out.
#include "model/game_state.h"

#include <ostream>
#include <utility>

namespace pinfall {

void showScreen(Game& game, GameScreen screen) {
    if (game.gameScreen == screen) return;
    // Filled before gameScreen is overwritten, since `from` needs the old screen.
    PassEvent event;
    event.kind = EventKind::ScreenChanged;
    event.from = screenNumber(game.gameScreen);
    event.to = screenNumber(screen);
    game.gameScreen = screen;
    game.events.push_back(std::move(event));
}

const char* opponentName(Opponent opponent) {
    // Any value other than Strong reads as "classic".
    return opponent == Opponent::Strong ? "strong" : "classic";
}

std::optional<Opponent> opponentNamed(std::string_view name) {
    // Searching through opponentName keeps both directions in step. The match is exact, so
    // "Strong" finds nothing; a new Opponent must be added to this list to be found.
    for (Opponent opponent : {Opponent::Classic, Opponent::Strong}) {
        if (name == opponentName(opponent)) return opponent;
    }
    return std::nullopt;
}

std::ostream& operator<<(std::ostream& out, GameScreen screen) {
    return out << screenNumber(screen);
}

std::ostream& operator<<(std::ostream& out, SelectionState state) {
    return out << selectionNumber(state);
}

}  // namespace pinfall
