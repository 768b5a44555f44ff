// The odds of the Player's actions, worked out on a read-only Game by following the Player's way
// through each action's row and counting the rolls that win.
#include "actions/odds.h"

#include <optional>
#include <utility>

#include "actions/action_table.h"
#include "actions/contest.h"
#include "actions/perform.h"
#include "actions/preconditions.h"
#include "actions/rule_check.h"

namespace pinfall {
namespace {

// With exactly 100 equally likely values, the number of winning values is already the percentage,
// so nothing is divided or rounded.
constexpr int kRollValues = 100;

ActionOdds cannot(std::string reason) {
    return ActionOdds{false, 0, std::move(reason)};
}

ActionOdds certain() {
    return ActionOdds{true, kRollValues, ""};
}

// Tries p from 0 to 99 in place of a die and counts the wins, so the game's dice are not advanced.
// If 37 values of p win, percent is 37.
ActionOdds contest(const Roll& roll, const Limb& actor, const Limb& opposing) {
    const std::int64_t offset = contestOffset(actor, opposing);
    int wins = 0;
    for (int p = 0; p < kRollValues; ++p) {
        if (rollWins(roll, offset + p)) ++wins;
    }
    return ActionOdds{true, wins, ""};
}

// The code comes from the row and not from self.selectedAction, because reading the odds records
// no selected action.
std::optional<std::string> ruleBlock(const Wrestler& self, const Limb& own,
                                     const ActionFacts& facts) {
    if (auto conflict = firstRuleConflict(self, own, facts.code)) {
        return conflictText(self, *conflict);
    }
    return std::nullopt;
}

// The side's way through the row, read without doing it: its conditions, its rules (which refuse
// only the Player; the Enemy turns its postures around instead), its roll.
ActionOdds chances(const Wrestler& self, Side side, const ActionFacts& facts, const Limb& own,
                   const Limb* other) {
    // The order matters: an unmet condition is reported before a rule conflict, as in perform, so
    // both give the same first reason.
    const SideWay& way = facts.way(side);
    if (const std::optional<Unmet> unmet = firstUnmet(way.needs, self, &own)) {
        return cannot(unmetReason(side, &own, *unmet));
    }
    if (side == Side::Player && way.rules != RulesAt::Never) {
        if (auto blocked = ruleBlock(self, own, facts)) {
            ActionOdds odds = cannot(*blocked);
            odds.rollsBeforeRules = way.rules == RulesAt::AfterRoll;
            return odds;
        }
    }
    // This has to agree with rolls() in perform.cpp, or the odds shown would differ from what the
    // action does.
    const bool rolls = way.roll.when == RollWhen::Always ||
                       (way.roll.when == RollWhen::WhenGripping && own.attachedTo != nullptr);
    if (!rolls) return certain();
    const Limb* opposing = opposingLimb(facts, self, own, other);
    if (opposing == nullptr) return cannot("nothing to roll against");
    return contest(way.roll, own, *opposing);
}

// With cost 4 and extraCost 2, a gripping limb pays 6 on success and 4 on a lost roll, or 0 on a
// lost roll if the row charges on success. An impossible action leaves both at 0 and fills only
// refusedCost.
void addCosts(ActionOdds& odds, const Limb& own, const ActionFacts& facts) {
    if (!odds.possible) {
        odds.refusedCost = facts.charged == Charged::Always ? facts.cost : 0;
        return;
    }
    const bool gripping = own.attachedTo != nullptr;
    odds.successCost = facts.cost + (gripping ? facts.extraCost : 0);
    odds.failureCost = facts.charged == Charged::OnSuccess ? 0 : facts.cost;
}

}  // namespace

ActionOdds actionOdds(const Game& game, PlayerAction action) {
    return sideOdds(game.player, Side::Player, action, *game.player.usingLimb, game.player.target);
}

ActionOdds sideOdds(const Wrestler& self, Side side, PlayerAction action, const Limb& own,
                    const Limb* other) {
    const ActionFacts& facts = actionFacts(action);
    ActionOdds odds = chances(self, side, facts, own, other);
    addCosts(odds, own, facts);
    return odds;
}

std::vector<PowerEffect> onePointMore(const Limb& limb) {
    // Works on copies, so the caller's limb keeps its flags. A value of 1 in unbraced means not
    // braced; the two limbs then differ by one point of power and nothing else.
    Limb equal = limb;
    equal.unbraced = 1;
    equal.heldDown = 0;
    Limb stronger = equal;
    stronger.power += 1;
    std::vector<PowerEffect> effects;
    for (int index = 0; index < kPlayerActionCount; ++index) {
        // The cast needs the enumerators to run from 0 to kPlayerActionCount - 1 without gaps.
        const auto action = static_cast<PlayerAction>(index);
        const ActionFacts& facts = actionFacts(action);
        const Roll& roll = facts.player.roll;
        if (roll.when == RollWhen::Never || (action == PlayerAction::Grab && !canGrip(limb.id)))
            continue;
        effects.push_back(
            {action, contest(roll, equal, equal).percent, contest(roll, stronger, equal).percent});
    }
    return effects;
}

const char* actionName(PlayerAction action) {
    return actionFacts(action).name;
}

}  // namespace pinfall
