// The dispatch of the Player's eleven actions.
#include "actions/player_actions.h"

#include <utility>

#include "actions/action_table.h"
#include "actions/preconditions.h"
#include "actions/rule_check.h"
#include "model/limb_changes.h"

namespace pinfall {
namespace {

ActionOutcome dispatch(Game& game, PlayerAction action) {
    // Own moves are taken out first because five actions share one handler; the switch covers the
    // other six, and any other value returns None without changing the game.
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

// Why a refused action was refused, read from the checks it failed: a refusal changes no limb.
std::string refusalReason(const Game& game, PlayerAction action) {
    const Wrestler& player = game.player;
    // Conditions are asked before rules, so an action that fails both is explained by its unmet
    // condition. This runs after the handler and relies on the refusal having left the limbs as
    // they were.
    if (const std::optional<Unmet> unmet = firstUnmet(game, action)) {
        return unmetReason(player, *unmet);
    }
    const auto conflict = firstRuleConflict(player, *player.usingLimb, actionFacts(action).code);
    return conflict ? conflictText(player, *conflict) : std::string();
}

}  // namespace

ActionOutcome runPlayerAction(Game& game, PlayerAction action) {
    // The handlers charge time at different points, so the event takes the difference: a turn
    // going from 20 to 23 gives 3, and a refusal that cost nothing gives 0.
    const int turnBefore = game.currentTurn;
    const ActionOutcome outcome = dispatch(game, action);
    PassEvent event;
    event.action = action;
    event.limb = game.player.usingLimb->id;
    event.other = game.player.target->id;
    event.outcome = outcome;
    event.timeCharged = game.currentTurn - turnBefore;
    if (outcome == ActionOutcome::Refused) event.text = refusalReason(game, action);
    noteEvent(game.player, std::move(event));
    return outcome;
}

}  // namespace pinfall
