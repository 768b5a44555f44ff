// The Enemy's turn: it takes stock, may tire, runs its standing sections and acts by its mode.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "model/dice.h"
#include "model/grid.h"
#include "model/wrestler.h"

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

// One step toward the Player, along x then along y; never into a wall.
void approachPlayer(Wrestler& enemy, const Wrestler& player, const Mat& mat);

// Off a shared cell to the first free cell of y+1, y-1, x+1, x-1.
void stepOffPlayer(Wrestler& enemy, const Mat& mat);

// One element of a non-empty list, every element equally likely.
template <typename T>
const T& drawOne(Dice& dice, const std::vector<T>& list) {
    return list[dice::pickIndex(dice, list.size())];
}

}  // namespace pinfall
