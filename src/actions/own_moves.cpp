// Push Forward, Wrench Backwards, Lift Up, Press Down and Twist: one skeleton, one row of values
// per move. A move of a gripping limb carries the gripped Enemy limb with it after a roll.
#include <array>

#include "actions/action_table.h"
#include "actions/contest.h"
#include "actions/effects.h"
#include "actions/player_actions.h"
#include "mat/posture.h"

namespace pinfall {
namespace {

struct OwnMove {
    PlayerAction action;
    bool namesBend;
    const char* failureText;
    // Messages: grippedPrefix + gripped name [+ " " + new bend] + grippedMiddle + own name, and
    // freePrefix + own name [+ " " + new bend] + freeSuffix.
    const char* grippedPrefix;
    const char* grippedMiddle;
    const char* freePrefix;
    const char* freeSuffix;
};

// What each move does to the limbs is moveGrippedLimb's and moveFreeLimb's (actions/effects.h).
// clang-format off
constexpr std::array<OwnMove, 5> kOwnMoves{{
    // action, names the bend; failure text; gripped prefix and middle; free prefix and suffix
    {PlayerAction::PushForward, false,
     "Failed to push attached ", "You pushed ", " using ", "You pushed your ", " forward"},
    {PlayerAction::WrenchBackwards, false,
     "Failed to wrench attached ", "You wrenched ", " back using ", "You wrenched your ", " back"},
    {PlayerAction::LiftUp, false,
     "Failed to lift attached ", "You lifted ", " using ", "You lifted ", " up"},
    {PlayerAction::PressDown, false,
     "Failed to press down attached ", "You pressed down ", " using ", "You pressed down ", ""},
    {PlayerAction::Twist, true,
     "Failed to twist attached ", "You twisted ", " using ", "You twisted ", ""},
}};
// clang-format on

const OwnMove* findOwnMove(PlayerAction action) {
    for (const OwnMove& move : kOwnMoves) {
        if (move.action == action) return &move;
    }
    return nullptr;
}

std::string bendPart(const OwnMove& move, const Limb& limb) {
    std::string part;
    if (move.namesBend) part.append(" ").append(bendWord(limb.bend));
    return part;
}

ActionOutcome moveGripped(Game& game, const OwnMove& move, const ActionFacts& facts) {
    Wrestler& player = game.player;
    Limb& own = *player.usingLimb;
    Limb& gripped = *own.attachedTo;
    // The roll is against the selected target, which need not be the gripped limb.
    if (!rollWins(facts, contestRoll(game.dice, own, *player.target))) {
        player.message = move.failureText + gripped.name;
        return ActionOutcome::Failed;
    }
    moveGrippedLimb(move.action, player, own, *player.opponent, gripped);
    player.message =
        move.grippedPrefix + gripped.name + bendPart(move, gripped) + move.grippedMiddle + own.name;
    game.currentTurn += facts.extraCost;
    return ActionOutcome::Succeeded;
}

ActionOutcome moveFree(Game& game, const OwnMove& move) {
    Wrestler& player = game.player;
    Limb& own = *player.usingLimb;
    moveFreeLimb(move.action, player, own);
    player.message = move.freePrefix + own.name + bendPart(move, own) + move.freeSuffix;
    return ActionOutcome::Succeeded;
}

}  // namespace

bool isOwnMove(PlayerAction action) {
    return findOwnMove(action) != nullptr;
}

ActionOutcome runOwnMove(Game& game, PlayerAction action) {
    const OwnMove* move = findOwnMove(action);
    if (move == nullptr) return ActionOutcome::None;
    const ActionFacts& facts = actionFacts(action);
    Wrestler& player = game.player;
    const bool chargedFirst = facts.charged == Charged::Always;
    if (chargedFirst) game.currentTurn += facts.cost;
    player.selectedAction = facts.code;
    if (!checkActionRules(player, *player.usingLimb)) return ActionOutcome::Refused;
    if (!chargedFirst) game.currentTurn += facts.cost;
    if (player.usingLimb->attachedTo != nullptr) return moveGripped(game, *move, facts);
    return moveFree(game, *move);
}

}  // namespace pinfall
