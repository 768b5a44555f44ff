// Push Forward, Wrench Backwards, Lift Up, Press Down and Twist: one skeleton, one row of values
// per move. A move of a gripping limb carries the gripped Enemy limb with it after a roll.
#include <array>

#include "actions/action_table.h"
#include "actions/contest.h"
#include "actions/player_actions.h"
#include "mat/posture.h"

namespace pinfall {
namespace {

constexpr int kKeep = -1;
constexpr int kFlip = -2;

struct PostureChange {
    int elevation;
    int facing;
    int bend;
};

struct OwnMove {
    PlayerAction action;
    int grippedFatigue;
    PostureChange gripped;  // applied to the gripped limb and to the own limb alike
    PostureChange free;     // applied to the own limb when it grips nothing
    bool namesBend;
    const char* failureText;
    // Messages: grippedPrefix + gripped name [+ " " + new bend] + grippedMiddle + own name, and
    // freePrefix + own name [+ " " + new bend] + freeSuffix.
    const char* grippedPrefix;
    const char* grippedMiddle;
    const char* freePrefix;
    const char* freeSuffix;
};

// clang-format off
constexpr std::array<OwnMove, 5> kOwnMoves{{
    // action, fatigue of a gripped success,
    // change of a gripped success, change of a free move, names the bend;
    // failure text; gripped prefix and middle; free prefix and suffix
    {PlayerAction::PushForward, 1, {kKeep, 0, 0}, {kKeep, 0, 0}, false,
     "Failed to push attached ", "You pushed ", " using ", "You pushed your ", " forward"},
    {PlayerAction::WrenchBackwards, 2, {kKeep, 1, 1}, {kKeep, 1, 1}, false,
     "Failed to wrench attached ", "You wrenched ", " back using ", "You wrenched your ", " back"},
    {PlayerAction::LiftUp, 4, {1, kKeep, 0}, {1, kKeep, 0}, false,
     "Failed to lift attached ", "You lifted ", " using ", "You lifted ", " up"},
    {PlayerAction::PressDown, 3, {0, kKeep, kKeep}, {0, kKeep, 1}, false,
     "Failed to press down attached ", "You pressed down ", " using ", "You pressed down ", ""},
    {PlayerAction::Twist, 5, {kKeep, kKeep, kFlip}, {kKeep, kKeep, kFlip}, true,
     "Failed to twist attached ", "You twisted ", " using ", "You twisted ", ""},
}};
// clang-format on

const OwnMove* findOwnMove(PlayerAction action) {
    for (const OwnMove& move : kOwnMoves) {
        if (move.action == action) return &move;
    }
    return nullptr;
}

void changeAxis(int& field, int change) {
    if (change == kFlip) {
        field = flipPosture(field);
    } else if (change != kKeep) {
        field = change;
    }
}

void applyChange(Limb& limb, const PostureChange& change) {
    changeAxis(limb.elevation, change.elevation);
    changeAxis(limb.facing, change.facing);
    changeAxis(limb.bend, change.bend);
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
    if (!rollWins(facts, contestRoll(own, *player.target))) {
        player.message = move.failureText + gripped.name;
        return ActionOutcome::Failed;
    }
    applyChange(gripped, move.gripped);
    applyChange(own, move.gripped);
    player.message =
        move.grippedPrefix + gripped.name + bendPart(move, gripped) + move.grippedMiddle + own.name;
    gripped.fatigue += move.grippedFatigue;
    game.currentTurn += facts.extraCost;
    propagatePosture(*player.opponent, gripped);
    propagatePosture(player, own);
    return ActionOutcome::Succeeded;
}

ActionOutcome moveFree(Game& game, const OwnMove& move) {
    Wrestler& player = game.player;
    Limb& own = *player.usingLimb;
    applyChange(own, move.free);
    player.message = move.freePrefix + own.name + bendPart(move, own) + move.freeSuffix;
    propagatePosture(player, own);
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
