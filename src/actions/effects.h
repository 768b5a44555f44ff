// What a push, a hold down and a move of a gripping limb do to the limbs, the same whichever
// wrestler makes them. Each side keeps its own checks, rolls, messages, costs and extra fatigue.
#pragma once

#include "model/player_action.h"
#include "model/wrestler.h"

namespace pinfall {

// The pushing limb faces forwards and bends up, the pushed one turns its back and tires by
// kPushedFatigue; both postures spread through their body groups.
void pushLimb(Wrestler& pusher, Limb& pushing, Wrestler& pushed, Limb& target);

// The held limb is held down for the turn and tires by kHeldDownFatigue; the holding limb braces
// and tires by kHoldingFatigue.
void holdDownGripped(Wrestler& holder, Limb& holding, Limb& held);

// A gripping limb makes `move` (Push Forward, Wrench Backwards, Lift Up, Press Down or Twist; any
// other changes nothing) and carries the gripped limb with it: both take the move's change
// of posture, the gripped limb tires by the move's amount, and both postures spread.
void moveGrippedLimb(PlayerAction move, Wrestler& mover, Limb& gripping, Wrestler& other,
                     Limb& gripped);

// The change of posture `move` makes to a limb that grips nothing; it does not spread.
void turnFreeLimb(PlayerAction move, Wrestler& mover, Limb& limb);

// The fatigue `move` adds to the limb a gripping limb carries with it; 0 for an action that is not
// a move of a gripping limb.
int grippedFatigue(PlayerAction move);

}  // namespace pinfall
