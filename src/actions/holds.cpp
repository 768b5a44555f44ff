// Resist, Remove Attached Limb and Hold Down Limb: work on grips, with no reach test and no
// action rules. They charge their time whatever the outcome.
#include "actions/action_table.h"
#include "actions/contest.h"
#include "actions/effects.h"
#include "actions/player_actions.h"
#include "actions/preconditions.h"
#include "model/limb_changes.h"

namespace pinfall {

// The cost and the action code are set before the grip is checked, so a refusal and a lost roll
// take the same time as a success.
ActionOutcome resist(Game& game) {
    Wrestler& player = game.player;
    Limb& own = *player.usingLimb;
    const ActionFacts& facts = actionFacts(PlayerAction::Resist);
    game.currentTurn += facts.cost;
    player.selectedAction = facts.code;
    if (firstUnmet(game, PlayerAction::Resist)) {
        player.message = "Can't resist on at limb because it's not being grabbed by anything!";
        return ActionOutcome::Refused;
    }
    // firstUnmet has just ruled out a limb that nothing grips, so the result is dereferenced below
    // without a null check; the roll has to stay after that test.
    const Limb* gripping = findGripOn(own, *player.opponent);
    if (!rollWins(facts, contestRoll(game.dice, own, *gripping))) {
        player.message = "Failed to resist at " + own.name;
        return ActionOutcome::Failed;
    }
    setBraced(player, own, true);
    player.message = "Resisting at " + own.name;
    // Only a won roll gets this far, so a refused or failed try adds none of these 3 points; a
    // limb with fatigue 5 here ends at 8.
    own.fatigue += 3;
    return ActionOutcome::Succeeded;
}

ActionOutcome removeAttachedLimb(Game& game) {
    Wrestler& player = game.player;
    Limb& own = *player.usingLimb;
    const ActionFacts& facts = actionFacts(PlayerAction::RemoveAttachedLimb);
    player.selectedAction = facts.code;
    game.currentTurn += facts.cost;
    if (firstUnmet(game, PlayerAction::RemoveAttachedLimb)) {
        player.message = "Nothing to remove not being grabbed by anything at that limb";
        return ActionOutcome::Refused;
    }
    Limb* gripping = findGripOn(own, *player.opponent);
    if (!rollWins(facts, contestRoll(game.dice, own, *gripping))) {
        player.message = "You failed to remove " + gripping->name + " from your " + own.name;
        return ActionOutcome::Failed;
    }
    // The grip belongs to the opponent's limb, so the opponent is passed as its owner, and the
    // null pointer means that limb now grips nothing.
    setGrip(*player.opponent, *gripping, nullptr, Cause::Removed);
    player.message = "You removed " + gripping->name + " from your " + own.name;
    return ActionOutcome::Succeeded;
}

ActionOutcome holdDownLimb(Game& game) {
    Wrestler& player = game.player;
    Limb& own = *player.usingLimb;
    const ActionFacts& facts = actionFacts(PlayerAction::HoldDownLimb);
    game.currentTurn += facts.cost;
    player.selectedAction = facts.code;
    if (firstUnmet(game, PlayerAction::HoldDownLimb)) {
        player.message = "Nothing to hold down not grabbing anything";
        return ActionOutcome::Refused;
    }
    // The limb held down is the one the own limb grips, whatever player.target points to. The
    // check above has to pass first, because attachedTo is null for a limb that grips nothing.
    Limb& gripped = *own.attachedTo;
    if (!rollWins(facts, contestRoll(game.dice, own, gripped))) {
        player.message = "Failed to hold down " + gripped.name;
        return ActionOutcome::Failed;
    }
    holdDownGripped(player, own, gripped);
    player.message = "You are holding down " + gripped.name + " with " + own.name;
    return ActionOutcome::Succeeded;
}

}  // namespace pinfall
