// Grab, Push and Release: the attacks on the Enemy limb the Player targets.
#include "actions/action_table.h"
#include "actions/contest.h"
#include "actions/effects.h"
#include "actions/player_actions.h"
#include "mat/mat.h"
#include "mat/posture.h"

namespace pinfall {
namespace {

bool outOfReach(Wrestler& player) {
    if (inReach(player, *player.opponent)) return false;
    player.message = "Not in range of target!";
    return true;
}

}  // namespace

ActionOutcome grab(Game& game) {
    Wrestler& player = game.player;
    Limb& own = *player.usingLimb;
    Limb& target = *player.target;
    if (outOfReach(player)) return ActionOutcome::Refused;
    if (!canGrip(own.id)) {
        player.message = "You can't grab with " + own.name;
        return ActionOutcome::Refused;
    }
    if (own.attachedTo != nullptr) {
        player.message = "You can't grab " + own.name + " attached to " + own.attachedTo->name;
        return ActionOutcome::Refused;
    }
    const ActionFacts& facts = actionFacts(PlayerAction::Grab);
    player.selectedAction = facts.code;
    if (!rollWins(facts, contestRoll(own, target))) {
        player.message = "Failed to grab " + target.name;
        return ActionOutcome::Failed;
    }
    if (!checkActionRules(player, own)) return ActionOutcome::Refused;
    propagatePosture(player, own);
    player.message =
        "You grabbed " + target.name + " on " + player.opponent->name + " using " + own.name;
    own.attachedTo = &target;
    own.fatigue += 1;
    game.currentTurn += facts.cost;
    return ActionOutcome::Succeeded;
}

ActionOutcome push(Game& game) {
    Wrestler& player = game.player;
    Limb& own = *player.usingLimb;
    Limb& target = *player.target;
    if (outOfReach(player)) return ActionOutcome::Refused;
    if (own.attachedTo != nullptr) {
        player.message = "You can't push " + own.name + " attached to " + own.attachedTo->name;
        return ActionOutcome::Refused;
    }
    const ActionFacts& facts = actionFacts(PlayerAction::Push);
    player.selectedAction = facts.code;
    if (!rollWins(facts, contestRoll(own, target))) {
        player.message = "Failed to push " + target.name;
        return ActionOutcome::Failed;
    }
    if (!checkActionRules(player, own)) return ActionOutcome::Refused;
    player.message =
        "You pushed at " + target.name + " on " + player.opponent->name + " using " + own.name;
    game.currentTurn += facts.cost;
    pushLimb(player, own, *player.opponent, target);
    return ActionOutcome::Succeeded;
}

ActionOutcome release(Game& game) {
    Wrestler& player = game.player;
    Limb& own = *player.usingLimb;
    if (outOfReach(player)) return ActionOutcome::Refused;
    if (own.attachedTo == nullptr) {
        player.message = "You can't release " + own.name + " unattached";
        return ActionOutcome::Refused;
    }
    const ActionFacts& facts = actionFacts(PlayerAction::Release);
    player.selectedAction = facts.code;
    if (!checkActionRules(player, own)) return ActionOutcome::Refused;
    player.message = "You released " + player.target->name + " on " + player.opponent->name +
                     " using " + own.name;
    game.currentTurn += facts.cost;
    own.attachedTo = nullptr;
    propagatePosture(player, own);
    return ActionOutcome::Succeeded;
}

}  // namespace pinfall
