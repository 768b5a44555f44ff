// The turn clock and the pin: when the Player's time is used up, pins are counted, a match may be
// decided, the Enemy takes its turn and the one-turn flags are put back.
#pragma once

#include "game/game.h"

namespace pinfall {

inline constexpr int kPinsToDecide = 3;

// The Back on the mat and bent down.
bool isPinned(const Wrestler& wrestler);

// Adds a pin to each wrestler found pinned, the Enemy first.
void countPins(Game& game);

// True once the Player has spent the time of the turn: the next checkTurnEnd ends it.
bool turnUsedUp(const Game& game);

struct TurnEnd {
    bool ended = false;       // the Player's turn ended and the Enemy took its turn
    bool enemySpoke = false;  // the Enemy's turn wrote its message
};

// Ends the Player's turn when currentTurn has reached turnMax.
TurnEnd checkTurnEnd(Game& game);

}  // namespace pinfall
