// Grab, Push and Release: the attacks on the Enemy limb the Player targets.
#include <string>

#include "actions/action_table.h"
#include "actions/contest.h"
#include "actions/effects.h"
#include "actions/player_actions.h"
#include "actions/preconditions.h"
#include "mat/posture.h"
#include "model/limb_changes.h"

namespace pinfall {
namespace {

// The Player's message when an attack is refused before its roll.
std::string refusalText(PlayerAction action, Unmet unmet, const Limb& own) {
    switch (unmet) {
        case Unmet::OutOfReach:
            return "Not in range of target!";
        case Unmet::CannotGrip:
            return "You can't grab with " + own.name;
        case Unmet::AlreadyGripping:
            // The other limb's name is read through attachedTo, so this case relies on the own
            // limb really gripping something.
            return std::string(action == PlayerAction::Grab ? "You can't grab "
                                                            : "You can't push ") +
                   own.name + " attached to " + own.attachedTo->name;
        case Unmet::NotGripping:
            return "You can't release " + own.name + " unattached";
        // None of the rows for Grab, Push and Release lists this condition, so it has no text of
        // its own and ends in the empty string.
        case Unmet::NotGripped:
            break;
    }
    return "";
}

// Touches the message only when a condition is unmet. On true the caller must stop at once, before
// it records the action, rolls or charges time.
bool refused(Game& game, PlayerAction action) {
    const std::optional<Unmet> unmet = firstUnmet(game, action);
    if (!unmet) return false;
    game.player.message = refusalText(action, *unmet, *game.player.usingLimb);
    return true;
}

}  // namespace

// Conditions, roll and action rules follow in that order, and each can end the grab before a grip
// is made. Time is charged only on success, but a lost roll against a braced target still tires
// the own limb, because contestRoll adds that fatigue itself.
ActionOutcome grab(Game& game) {
    Wrestler& player = game.player;
    Limb& own = *player.usingLimb;
    Limb& target = *player.target;
    if (refused(game, PlayerAction::Grab)) return ActionOutcome::Refused;
    const ActionFacts& facts = actionFacts(PlayerAction::Grab);
    // Must come before checkActionRules, which finds its rule by selectedAction. The code stays
    // recorded even when the roll or the rules then stop the grab.
    player.selectedAction = facts.code;
    // The Player's row wins at 80 or less, so low results are good: with an offset of 10, draws up
    // to 70 succeed and 71 to 99 fail.
    if (!rollWins(facts, contestRoll(game.dice, own, target))) {
        player.message = "Failed to grab " + target.name;
        return ActionOutcome::Failed;
    }
    if (!checkActionRules(player, own)) return ActionOutcome::Refused;
    // Spreads while the limb is still free, as the row's BeforeEffect says; release spreads only
    // after its grip is gone.
    propagatePosture(player, own);
    player.message =
        "You grabbed " + target.name + " on " + player.opponent->name + " using " + own.name;
    setGrip(player, own, &target, Cause::None);
    own.fatigue += 1;
    game.currentTurn += facts.cost;
    return ActionOutcome::Succeeded;
}

// Runs through the same steps as grab, but has no propagatePosture call of its own because
// pushLimb already spreads the postures of both limbs.
ActionOutcome push(Game& game) {
    Wrestler& player = game.player;
    Limb& own = *player.usingLimb;
    Limb& target = *player.target;
    if (refused(game, PlayerAction::Push)) return ActionOutcome::Refused;
    const ActionFacts& facts = actionFacts(PlayerAction::Push);
    player.selectedAction = facts.code;
    if (!rollWins(facts, contestRoll(game.dice, own, target))) {
        player.message = "Failed to push " + target.name;
        return ActionOutcome::Failed;
    }
    if (!checkActionRules(player, own)) return ActionOutcome::Refused;
    // Written after the rules check, which leaves "Action not found" in the message when it allows
    // an action without a rule; this text replaces it.
    player.message =
        "You pushed at " + target.name + " on " + player.opponent->name + " using " + own.name;
    game.currentTurn += facts.cost;
    pushLimb(player, own, *player.opponent, target);
    return ActionOutcome::Succeeded;
}

// The row has no roll, so once the conditions and the action rules are passed the release
// succeeds.
ActionOutcome release(Game& game) {
    Wrestler& player = game.player;
    Limb& own = *player.usingLimb;
    if (refused(game, PlayerAction::Release)) return ActionOutcome::Refused;
    const ActionFacts& facts = actionFacts(PlayerAction::Release);
    player.selectedAction = facts.code;
    if (!checkActionRules(player, own)) return ActionOutcome::Refused;
    player.message = "You released " + player.target->name + " on " + player.opponent->name +
                     " using " + own.name;
    game.currentTurn += facts.cost;
    setGrip(player, own, nullptr, Cause::Released);
    propagatePosture(player, own);
    return ActionOutcome::Succeeded;
}

}  // namespace pinfall
