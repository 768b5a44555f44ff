// The turn clock and the pin: when the Player's time is used up, pins are counted and the clock
// says whether a match is decided; after that the Enemy takes its turn and the one-turn flags are
// put back.
#pragma once

#include "model/game_state.h"

namespace pinfall {

inline constexpr int kPinsToDecide = 3;

// The Back on the mat and bent down.
bool isPinned(const Wrestler& wrestler);

// Adds a pin to each wrestler found pinned, the Enemy first.
void countPins(Game& game);

// True once the Player has spent the time of the turn: the next checkTurnEnd ends it.
bool turnUsedUp(const Game& game);

// What the end of the Player's turn decided.
struct TurnEnd {
    bool ended = false;            // currentTurn has reached turnMax
    bool enemyPinnedOut = false;   // the Enemy has been pinned three times: the match is won
    bool playerPinnedOut = false;  // the Player has been pinned three times: the match is lost
};

// When currentTurn has reached turnMax, counts the pins and says whether a match is decided;
// otherwise changes nothing.
TurnEnd checkTurnEnd(Game& game);

// The rest of a turn end, once a decided match has been applied: the Enemy's turn, the one-turn
// flags put back and the clock at zero. Returns whether the Enemy's turn wrote its message.
bool passTurnToEnemy(Game& game);

}  // namespace pinfall
