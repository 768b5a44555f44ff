// The odds of the Player's actions, worked out on a read-only Game by following each action's
// checks in its own order and counting the rolls that win.
#include "actions/odds.h"

#include <optional>
#include <utility>

#include "actions/action_table.h"
#include "actions/contest.h"
#include "actions/player_actions.h"
#include "actions/preconditions.h"
#include "actions/rule_check.h"

namespace pinfall {
namespace {

constexpr int kRollValues = 100;

ActionOdds cannot(std::string reason) {
    return ActionOdds{false, 0, std::move(reason)};
}

ActionOdds certain() {
    return ActionOdds{true, kRollValues, ""};
}

ActionOdds contest(const ActionFacts& facts, const Limb& actor, const Limb& opposing) {
    const std::int64_t offset = contestOffset(actor, opposing);
    int wins = 0;
    for (int p = 0; p < kRollValues; ++p) {
        if (rollWins(facts, offset + p)) ++wins;
    }
    return ActionOdds{true, wins, ""};
}

std::optional<std::string> ruleBlock(const Wrestler& player, const ActionFacts& facts) {
    if (auto conflict = firstRuleConflict(player, *player.usingLimb, facts.code)) {
        return conflictText(player, *conflict);
    }
    return std::nullopt;
}

// The limb the action's roll is made against: the target, the limb the own limb grips (Hold Down
// Limb), or the Enemy limb gripping the own limb (Resist, Remove Attached Limb).
const Limb& opposingLimb(const Wrestler& player, PlayerAction action) {
    const Limb& own = *player.usingLimb;
    switch (action) {
        case PlayerAction::HoldDownLimb:
            return *own.attachedTo;
        case PlayerAction::Resist:
        case PlayerAction::RemoveAttachedLimb:
            return *findGripOn(own, std::as_const(*player.opponent));
        default:
            return *player.target;
    }
}

// Resist, Remove Attached Limb and Hold Down Limb work on grips without the action rules.
bool checksRules(PlayerAction action) {
    return action != PlayerAction::Resist && action != PlayerAction::RemoveAttachedLimb &&
           action != PlayerAction::HoldDownLimb;
}

// Grab and Push roll first and check the action rules only after a won roll.
bool rollsBeforeRules(PlayerAction action) {
    return action == PlayerAction::Grab || action == PlayerAction::Push;
}

ActionOdds chances(const Game& game, PlayerAction action, const ActionFacts& facts) {
    const Wrestler& player = game.player;
    if (const std::optional<Unmet> unmet = firstUnmet(game, action)) {
        return cannot(unmetReason(player, *unmet));
    }
    if (checksRules(action)) {
        if (auto blocked = ruleBlock(player, facts)) {
            ActionOdds odds = cannot(*blocked);
            odds.rollsBeforeRules = rollsBeforeRules(action);
            return odds;
        }
    }
    // An own move of a limb that grips nothing can't fail.
    const bool freeMove = isOwnMove(action) && player.usingLimb->attachedTo == nullptr;
    if (!facts.rolls || freeMove) return certain();
    return contest(facts, *player.usingLimb, opposingLimb(player, action));
}

void addCosts(ActionOdds& odds, const Game& game, const ActionFacts& facts) {
    if (!odds.possible) {
        odds.refusedCost = facts.charged == Charged::Always ? facts.cost : 0;
        return;
    }
    const bool gripping = game.player.usingLimb->attachedTo != nullptr;
    odds.successCost = facts.cost + (gripping ? facts.extraCost : 0);
    odds.failureCost = facts.charged == Charged::OnSuccess ? 0 : facts.cost;
}

}  // namespace

ActionOdds actionOdds(const Game& game, PlayerAction action) {
    const ActionFacts& facts = actionFacts(action);
    ActionOdds odds = chances(game, action, facts);
    addCosts(odds, game, facts);
    return odds;
}

std::vector<PowerEffect> onePointMore(const Limb& limb) {
    Limb equal = limb;
    equal.unbraced = 1;
    equal.heldDown = 0;
    Limb stronger = equal;
    stronger.power += 1;
    std::vector<PowerEffect> effects;
    for (int index = 0; index < kPlayerActionCount; ++index) {
        const auto action = static_cast<PlayerAction>(index);
        const ActionFacts& facts = actionFacts(action);
        if (!facts.rolls || (action == PlayerAction::Grab && !canGrip(limb.id))) continue;
        effects.push_back({action, contest(facts, equal, equal).percent,
                           contest(facts, stronger, equal).percent});
    }
    return effects;
}

const char* actionName(PlayerAction action) {
    return actionFacts(action).name;
}

}  // namespace pinfall
