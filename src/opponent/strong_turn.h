// The strong opponent's turn: it looks ahead over its own moves and plays the best one through
// perform, again and again while its turn has time, with the same reach, rolls, rules and
// messages as the classic Enemy and the Player.
#pragma once

#include "model/dice.h"
#include "model/grid.h"
#include "model/wrestler.h"
#include "opponent/lookahead.h"

namespace pinfall {

// The time of the strong Enemy's turn, counted as the Player's is: a move may start while some is
// left. Moves that cost nothing when they fail make the number of moves a turn bounded too.
inline constexpr int kStrongTurnTime = 10;
inline constexpr int kMostStrongMoves = 6;

// How far the strong Enemy of a level looks ahead, and how many moves it may try in a whole turn.
SearchLimits strongLimits(int level);

// The chance, in percent, that the strong Enemy of a level plays its second best move instead of
// its best; 0 from the level where it no longer errs.
int strongSlipPercent(int level);

// One whole turn of the strong Enemy of `level`, drawing from `dice` only for its contest rolls and
// its slips, in the order it makes them. Changes the two wrestlers and nothing else. Returns
// whether the turn said something.
bool runStrongEnemyTurn(Wrestler& enemy, Wrestler& player, const Mat& mat, Dice& dice, int level);

}  // namespace pinfall
