// The chance of each of the Player's actions in the present position, or why it can't be done:
// what a coach would tell the player before a key is pressed. Reading the odds changes nothing
// and draws no dice.
#pragma once

#include <string>
#include <vector>

#include "model/game_state.h"

namespace pinfall {

struct ActionOdds {
    bool possible = false;
    int percent = 0;     // of the 100 equally likely rolls, how many succeed; 0 when not possible
    std::string reason;  // why not, when not possible ("out of reach", "Right Arm is Back", ...)
    // The time it takes: when possible, on success and when the roll goes against it; when not,
    // what the refusal costs all the same (0 for most).
    int successCost = 0;
    int failureCost = 0;
    int refusedCost = 0;
    // Not possible by the action rules, but the roll is made before they are checked: a lost roll
    // says the action failed, a won one is then refused (Grab and Push).
    bool rollsBeforeRules = false;
};

// Odds of one action with the Player's current target and own limb.
ActionOdds actionOdds(const Game& game, PlayerAction action);

// Odds of one action done by either wrestler (`self`, on `side`) with its limb `own` aimed at the
// opponent's `other` (none where the action aims at nothing), by that side's way through the row.
// The Enemy's way is never refused by the action rules: it turns its postures around instead.
ActionOdds sideOdds(const Wrestler& self, Side side, PlayerAction action, const Limb& own,
                    const Limb* other);

// What one more point of power does to the chance of one action of a limb.
struct PowerEffect {
    PlayerAction action;
    int percentNow = 0;
    int percentWithOneMore = 0;
};

// For each action the limb can roll for (no Release; no Grab with the Core, Back or Hips), its
// chance against an equal limb (same power, same fatigue, no flags) now and with one more point of
// power.
std::vector<PowerEffect> onePointMore(const Limb& limb);

// The action's name as the action menu shows it ("Grab", ..., "Hold Down Limb").
const char* actionName(PlayerAction action);

}  // namespace pinfall
