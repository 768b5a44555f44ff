// A second Game in the same state as the first: the replay viewer keeps such copies while it plays
// forward so that going back starts near where it goes. The Game cannot be copied by assignment
// (its wrestlers point at each other's limbs), so the copy points its own wrestlers at its own.
#pragma once

#include "model/game_state.h"
#include "model/wrestler.h"

namespace pinfall {

// Makes `to` hold the state of `from`: every field, its dice included, with grips, aims and the
// opponents pointing into `to` where they pointed into `from`.
void copyGame(const Game& from, Game& to);

// Makes `toPlayer` and `toEnemy` hold the state of `player` and `enemy`, their grips, aims and
// opponents pointing at each other. The copies tell no pass of their changes.
void copyWrestlers(const Wrestler& player, const Wrestler& enemy, Wrestler& toPlayer,
                   Wrestler& toEnemy);

}  // namespace pinfall
