// The screens between matches and the progression that links matches: wins, losses, points,
// conditioning, the next Enemy's level and the tournament.
#pragma once

#include <string>
#include <vector>

#include "game/game.h"

namespace pinfall {

inline constexpr int kPointsPerWin = 10;
inline constexpr int kWinsPerTournament = 10;  // a win that brings the count above this takes it

// Handles a key on one of the screens between matches (every screen but Match).
void handleScreenKey(Game& game, GameScreen screen, int key);

// The text a between-match screen prints into the status window, piece by piece; pieces hold
// their own line feeds.
std::vector<std::string> screenText(const Game& game, GameScreen screen);

// Applied by the turn clock when the Enemy, or the Player, has been pinned three times.
void winMatch(Game& game);
void loseMatch(Game& game);

}  // namespace pinfall
