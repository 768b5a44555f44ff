// The handlers behind runPlayerAction, one per action or family of actions.
#pragma once

#include "actions/selection.h"
#include "game/game.h"

namespace pinfall {

// Attacks on the targeted Enemy limb.
void grab(Game& game);
void push(Game& game);
void release(Game& game);

// Push Forward, Wrench Backwards, Lift Up, Press Down and Twist.
bool isOwnMove(PlayerAction action);
void runOwnMove(Game& game, PlayerAction action);

// Grip work that needs neither reach nor the action rules.
void resist(Game& game);
void removeAttachedLimb(Game& game);
void holdDownLimb(Game& game);

}  // namespace pinfall
