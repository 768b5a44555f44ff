// The dispatch of the Player's eleven actions.
#include "actions/player_actions.h"

namespace pinfall {

ActionOutcome runPlayerAction(Game& game, PlayerAction action) {
    if (isOwnMove(action)) return runOwnMove(game, action);
    switch (action) {
        case PlayerAction::Grab:
            return grab(game);
        case PlayerAction::Push:
            return push(game);
        case PlayerAction::Release:
            return release(game);
        case PlayerAction::Resist:
            return resist(game);
        case PlayerAction::RemoveAttachedLimb:
            return removeAttachedLimb(game);
        case PlayerAction::HoldDownLimb:
            return holdDownLimb(game);
        default:
            return ActionOutcome::None;
    }
}

}  // namespace pinfall
