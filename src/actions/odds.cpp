// The odds of the Player's actions, worked out on a read-only Game by following each action's
// checks in its own order and counting the rolls that win.
#include "actions/odds.h"

#include <optional>
#include <utility>

#include "actions/action_table.h"
#include "actions/contest.h"
#include "actions/player_actions.h"
#include "actions/rule_check.h"
#include "mat/mat.h"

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

ActionOdds attackOdds(const Game& game, PlayerAction action, const ActionFacts& facts) {
    const Wrestler& player = game.player;
    const Limb& own = *player.usingLimb;
    if (!inReach(player, *player.opponent)) return cannot("out of reach");
    if (action == PlayerAction::Grab && !canGrip(own.id)) {
        return cannot("can't grab with the " + own.name);
    }
    const bool gripping = own.attachedTo != nullptr;
    if (action == PlayerAction::Release && !gripping) return cannot("not gripping anything");
    if (action != PlayerAction::Release && gripping) {
        return cannot("already gripping " + own.attachedTo->name);
    }
    if (auto blocked = ruleBlock(player, facts)) return cannot(*blocked);
    if (!facts.rolls) return certain();
    return contest(facts, own, *player.target);
}

ActionOdds ownMoveOdds(const Game& game, const ActionFacts& facts) {
    const Wrestler& player = game.player;
    if (auto blocked = ruleBlock(player, facts)) return cannot(*blocked);
    const Limb& own = *player.usingLimb;
    if (own.attachedTo == nullptr) return certain();
    return contest(facts, own, *player.target);
}

ActionOdds holdOdds(const Game& game, PlayerAction action, const ActionFacts& facts) {
    const Wrestler& player = game.player;
    const Limb& own = *player.usingLimb;
    if (action == PlayerAction::HoldDownLimb) {
        if (own.attachedTo == nullptr) return cannot("not gripping anything");
        return contest(facts, own, *own.attachedTo);
    }
    const Limb* gripping = findGripOn(own, std::as_const(*player.opponent));
    if (gripping == nullptr) return cannot("nothing grips this limb");
    return contest(facts, own, *gripping);
}

ActionOdds chances(const Game& game, PlayerAction action, const ActionFacts& facts) {
    if (isOwnMove(action)) return ownMoveOdds(game, facts);
    switch (action) {
        case PlayerAction::Grab:
        case PlayerAction::Push:
        case PlayerAction::Release:
            return attackOdds(game, action, facts);
        default:
            return holdOdds(game, action, facts);
    }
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
