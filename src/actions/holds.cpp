// Resist, Remove Attached Limb and Hold Down Limb: work on grips, with no reach test and no
// action rules. They charge their time whatever the outcome.
#include "actions/action_table.h"
#include "actions/contest.h"
#include "actions/player_actions.h"

namespace pinfall {

void resist(Game& game) {
    Wrestler& player = game.player;
    Limb& own = *player.usingLimb;
    const ActionFacts& facts = actionFacts(PlayerAction::Resist);
    game.currentTurn += facts.cost;
    player.selectedAction = facts.code;
    const Limb* gripping = findGripOn(own, *player.opponent);
    if (gripping == nullptr) {
        player.message = "Can't resist on at limb because it's not being grabbed by anything!";
        return;
    }
    if (!rollWins(facts, contestRoll(own, *gripping))) {
        player.message = "Failed to resist at " + own.name;
        return;
    }
    own.unbraced = 0;
    player.message = "Resisting at " + own.name;
    own.fatigue += 3;
}

void removeAttachedLimb(Game& game) {
    Wrestler& player = game.player;
    Limb& own = *player.usingLimb;
    const ActionFacts& facts = actionFacts(PlayerAction::RemoveAttachedLimb);
    player.selectedAction = facts.code;
    Limb* gripping = findGripOn(own, *player.opponent);
    game.currentTurn += facts.cost;
    if (gripping == nullptr) {
        player.message = "Nothing to remove not being grabbed by anything at that limb";
        return;
    }
    if (!rollWins(facts, contestRoll(own, *gripping))) {
        player.message = "You failed to remove " + gripping->name + " from your " + own.name;
        return;
    }
    gripping->attachedTo = nullptr;
    player.message = "You removed " + gripping->name + " from your " + own.name;
}

void holdDownLimb(Game& game) {
    Wrestler& player = game.player;
    Limb& own = *player.usingLimb;
    const ActionFacts& facts = actionFacts(PlayerAction::HoldDownLimb);
    game.currentTurn += facts.cost;
    player.selectedAction = facts.code;
    if (own.attachedTo == nullptr) {
        player.message = "Nothing to hold down not grabbing anything";
        return;
    }
    Limb& gripped = *own.attachedTo;
    if (!rollWins(facts, contestRoll(own, gripped))) {
        player.message = "Failed to hold down " + gripped.name;
        return;
    }
    gripped.heldDown = 1;
    own.unbraced = 0;
    gripped.fatigue += 3;
    own.fatigue += 2;
    player.message = "You are holding down " + gripped.name + " with " + own.name;
}

}  // namespace pinfall
