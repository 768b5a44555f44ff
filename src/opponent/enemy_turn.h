// The Enemy's turn: it takes stock, may tire, runs its standing sections and acts by its mode.
#pragma once

#include <string>
#include <utility>

#include "model/dice.h"
#include "model/grid.h"
#include "model/wrestler.h"
#include "opponent/enemy_ai.h"

namespace pinfall {

// One whole Enemy turn, drawing from `dice`. Changes the two wrestlers and nothing else. Returns
// whether the turn said something (wrote the Enemy's message, perhaps the same text as before).
bool runEnemyTurn(Wrestler& enemy, Wrestler& player, const Mat& mat, Dice& dice);

// Runs `turn`, one whole Enemy turn of either opponent, and returns whether it said something. A
// turn that reports nothing leaves the last turn's text in place: the text is set aside while the
// turn runs, so that an empty one afterwards shows the turn said nothing.
template <typename Turn>
bool turnSpoke(Wrestler& enemy, const Turn& turn) {
    std::string previous = std::move(enemy.message);
    enemy.message.clear();
    turn();
    if (!enemy.message.empty()) return true;
    enemy.message = std::move(previous);
    return false;
}

// The sections every turn runs, whatever the mode, in this order.
void tireIntoRest(EnemyTurn& turn);
void twistBackUp(EnemyTurn& turn);
void holdDownGrip(EnemyTurn& turn);
void liftGroundedLimbs(EnemyTurn& turn);

}  // namespace pinfall
