// The progression that links matches: start-up, a won or lost match, the points a win brings and
// what they buy (power, conditioning), and the next match against a rebuilt Enemy.
#pragma once

#include "model/game_state.h"

namespace pinfall {

inline constexpr int kPointsPerWin = 10;
// What the upgrade screen charges: a point for +1 power to one limb, two for +1 Turn Max.
inline constexpr int kPowerCost = 1;
inline constexpr int kConditioningCost = 2;
inline constexpr int kWinsPerTournament = 10;  // a win that brings the count above this takes it

// Builds and links both wrestlers and the mat and sets the counters: the state at program start.
void startUp(Game& game);

// Builds the Enemy for a new match at the current enemyLevel and remembers that level.
void rebuildEnemy(Game& game);

// Applied by the turn end when the Enemy, or the Player, has been pinned three times.
void winMatch(Game& game);
void loseMatch(Game& game);

// +1 power to the Player's limb `limbId` for 1 upgrade point; nothing without the point.
void buyPower(Game& game, int limbId);

// +1 Turn Max for 2 upgrade points; nothing without them.
void buyConditioning(Game& game);

// The night is over: the Player back at the start, fresh counters and a new Enemy.
void startNextMatch(Game& game);

}  // namespace pinfall
