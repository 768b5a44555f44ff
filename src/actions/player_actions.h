// The handlers behind runPlayerAction, one per action or family of actions.
#pragma once

#include "actions/selection.h"
#include "model/game_state.h"

namespace pinfall {

// Attacks on the targeted Enemy limb.
ActionOutcome grab(Game& game);
ActionOutcome push(Game& game);
ActionOutcome release(Game& game);

// Push Forward, Wrench Backwards, Lift Up, Press Down and Twist.
bool isOwnMove(PlayerAction action);
ActionOutcome runOwnMove(Game& game, PlayerAction action);

// Grip work that needs neither reach nor the action rules.
ActionOutcome resist(Game& game);
ActionOutcome removeAttachedLimb(Game& game);
ActionOutcome holdDownLimb(Game& game);

}  // namespace pinfall
