// The chance of each of the Player's actions in the present position, or why it can't be done:
// what a coach would tell the player before a key is pressed. Reading the odds changes nothing
// and draws no dice.
#pragma once

#include <string>

#include "actions/selection.h"
#include "game/game.h"

namespace pinfall {

struct ActionOdds {
    bool possible = false;
    int percent = 0;     // of the 100 equally likely rolls, how many succeed; 0 when not possible
    std::string reason;  // why not, when not possible ("out of reach", "Right Arm is Back", ...)
};

// Odds of one action with the Player's current target and own limb.
ActionOdds actionOdds(const Game& game, PlayerAction action);

// The action's name as the action menu shows it ("Grab", ..., "Hold Down Limb").
const char* actionName(PlayerAction action);

}  // namespace pinfall
