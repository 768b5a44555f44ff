// The dispatch of the Player's eleven actions.
#include "actions/player_actions.h"

namespace pinfall {

void runPlayerAction(Game& game, PlayerAction action) {
    if (isOwnMove(action)) {
        runOwnMove(game, action);
        return;
    }
    switch (action) {
        case PlayerAction::Grab:
            grab(game);
            break;
        case PlayerAction::Push:
            push(game);
            break;
        case PlayerAction::Release:
            release(game);
            break;
        case PlayerAction::Resist:
            resist(game);
            break;
        case PlayerAction::RemoveAttachedLimb:
            removeAttachedLimb(game);
            break;
        case PlayerAction::HoldDownLimb:
            holdDownLimb(game);
            break;
        default:
            break;
    }
}

}  // namespace pinfall
