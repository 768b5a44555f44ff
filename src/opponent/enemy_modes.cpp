// The Enemy's three modes and their actions: Attack grabs, pushes and answers grips; Control twists
// or presses down the Player limb it grips; Rest shakes off the Player's grips.
#include <string>

#include "actions/contest.h"
#include "actions/effects.h"
#include "mat/posture.h"
#include "model/limb_changes.h"
#include "opponent/enemy_ai.h"
#include "opponent/enemy_turn.h"

namespace pinfall {
namespace {

constexpr const char* kHesitated = "Enemy hesitated too much";

// Closes in when out of reach, or steps off the Player's cell when the two share it.
void closeIn(EnemyTurn& turn) {
    if (!inReach(turn.enemy, turn.player)) {
        approachPlayer(turn.enemy, turn.player, turn.mat);
    } else if (turn.enemy.cell == turn.player.cell) {
        stepOffPlayer(turn.enemy, turn.mat);
    }
}

// The weakest limb, or the Right Hand when that is one the Enemy never grips with.
Limb& grabbingLimb(EnemyTurn& turn) {
    Limb& weakest = *turn.limbsByPower.front();
    return canGrip(weakest.id) ? weakest : turn.enemy.limb(RightHand);
}

// The first Player limb, in aiLimbOrder, that lies at the elevation sought for it.
Limb* grabTarget(EnemyTurn& turn) {
    for (std::size_t position = 0; position < aiLimbOrder.size(); ++position) {
        Limb& limb = turn.player.limb(aiLimbOrder[position]);
        if (limb.elevation == aiTargetElevation[position]) return &limb;
    }
    return nullptr;
}

// The Enemy's `gripped` limb tries to brace against the Player's `gripping` one: one contest.
bool braceAgainst(EnemyTurn& turn, Limb& gripped, const Limb& gripping) {
    if (contestRoll(turn.dice, gripped, gripping) <= ai::kBraceContest) {
        noteEnemyAction(turn.enemy, PlayerAction::Resist, &gripped, &gripping,
                        ActionOutcome::Failed);
        return false;
    }
    turn.enemy.selectedAction = ActionCode::Resist;
    setBraced(turn.enemy, gripped, true);
    noteEnemyAction(turn.enemy, PlayerAction::Resist, &gripped, &gripping,
                    ActionOutcome::Succeeded);
    return true;
}

}  // namespace

void Attack(EnemyTurn& turn) {
    closeIn(turn);
    bool wentThrough = true;
    if (turn.modeRoll > ai::kAttackGrabRoll) {
        wentThrough = enemyGrab(turn);
    } else if (turn.modeRoll > ai::kAttackPushRoll) {
        wentThrough = enemyPush(turn);
    } else {
        turn.enemy.message = kHesitated;
        noteEnemyWait(turn.enemy, "hesitated");
    }
    if (wentThrough) answerGrips(turn);
}

bool enemyGrab(EnemyTurn& turn) {
    Wrestler& enemy = turn.enemy;
    enemy.usingLimb = &grabbingLimb(turn);
    enemy.selectedAction = ActionCode::Grab;
    if (Limb* target = grabTarget(turn)) enemy.target = target;
    if (!inReach(enemy, turn.player)) {
        enemy.message = "Enemy tried to grab you but was out of range";
        noteEnemyAction(enemy, PlayerAction::Grab, enemy.usingLimb, enemy.target,
                        ActionOutcome::Refused, "out of reach");
        return false;
    }
    Limb& grabbing = *enemy.usingLimb;
    Limb& target = *enemy.target;
    turnBlockingPosturesAround(enemy, grabbing);
    if (contestRoll(turn.dice, grabbing, target) > ai::kGrabFails) {
        enemy.message = "Failed to grab " + target.name;
        noteEnemyAction(enemy, PlayerAction::Grab, &grabbing, &target, ActionOutcome::Failed);
        return false;
    }
    setGrip(enemy, grabbing, &target, Cause::None);
    propagatePosture(enemy, grabbing);
    enemy.message = "Enemy grabbed " + target.name + " using " + grabbing.name;
    noteEnemyAction(enemy, PlayerAction::Grab, &grabbing, &target, ActionOutcome::Succeeded);
    grabbing.fatigue += 1;
    changeMode(enemy, ModeEvent::Grabbed);
    return true;
}

bool enemyPush(EnemyTurn& turn) {
    Wrestler& enemy = turn.enemy;
    enemy.selectedAction = ActionCode::Push;
    if (!inReach(enemy, turn.player)) {
        enemy.message = "Enemy tried to push you but was out of range";
        noteEnemyAction(enemy, PlayerAction::Push, nullptr, nullptr, ActionOutcome::Refused,
                        "out of reach");
        return false;
    }
    enemy.usingLimb = &enemy.limb(dice::below(turn.dice, ai::kPushLimbDraw));
    enemy.target = &turn.player.limb(dice::below(turn.dice, ai::kPushLimbDraw));
    Limb& pushing = *enemy.usingLimb;
    Limb& target = *enemy.target;
    if (contestRoll(turn.dice, pushing, target) > ai::kPushFails) {
        enemy.message = "Failed to push " + target.name;
        noteEnemyAction(enemy, PlayerAction::Push, &pushing, &target, ActionOutcome::Failed);
        return false;
    }
    turnBlockingPosturesAround(enemy, pushing);
    enemy.message = "Enemy pushed at " + target.name + " using " + pushing.name;
    pushLimb(enemy, pushing, turn.player, target);
    noteEnemyAction(enemy, PlayerAction::Push, &pushing, &target, ActionOutcome::Succeeded);
    pushing.fatigue += 1;
    return true;
}

void answerGrips(EnemyTurn& turn) {
    if (turn.enemy.gripPairs.empty()) return;
    const GripPair& pair = drawOne(turn.dice, turn.enemy.gripPairs);
    Limb& gripped = *pair.enemyLimb;
    Limb& gripping = *pair.playerLimb;
    if (contestRoll(turn.dice, gripped, gripping) > ai::kLetGoContest) {
        setGrip(turn.player, gripping, nullptr, Cause::Removed);
        noteEnemyAction(turn.enemy, PlayerAction::RemoveAttachedLimb, &gripped, &gripping,
                        ActionOutcome::Succeeded);
        return;
    }
    noteEnemyAction(turn.enemy, PlayerAction::RemoveAttachedLimb, &gripped, &gripping,
                    ActionOutcome::Failed);
    braceAgainst(turn, gripped, gripping);
}

void Control(EnemyTurn& turn) {
    if (!inReach(turn.enemy, turn.player)) approachPlayer(turn.enemy, turn.player, turn.mat);
    if (turn.modeRoll <= ai::kControlActRoll) {
        turn.enemy.message = kHesitated;
        noteEnemyWait(turn.enemy, "hesitated");
        return;
    }
    if (turn.grippingByPriority.empty()) {
        changeMode(turn.enemy, ModeEvent::GripsNothing);
        return;
    }
    Limb& gripping = *turn.grippingByPriority.front();
    Limb& gripped = *gripping.attachedTo;
    if (gripped.elevation == Elevation::OnMat) {
        enemyTwist(turn, gripping, gripped);
    } else {
        enemyPressDown(turn, gripping, gripped);
    }
}

void enemyTwist(EnemyTurn& turn, Limb& gripping, Limb& gripped) {
    Wrestler& enemy = turn.enemy;
    enemy.selectedAction = ActionCode::Twist;
    turnBlockingPosturesAround(enemy, gripping);
    if (contestRoll(turn.dice, gripping, gripped) > ai::kTwistFails) {
        enemy.message = "Enemy failed to twist attached " + gripped.name;
        noteEnemyAction(enemy, PlayerAction::Twist, &gripping, &gripped, ActionOutcome::Failed);
        return;
    }
    moveGrippedLimb(PlayerAction::Twist, enemy, gripping, turn.player, gripped);
    noteEnemyAction(enemy, PlayerAction::Twist, &gripping, &gripped, ActionOutcome::Succeeded);
    enemy.message =
        "Enemy twisted " + gripped.name + " " + bendWord(gripped.bend) + " using " + gripping.name;
    changeMode(enemy, ModeEvent::Twisted);
}

void enemyPressDown(EnemyTurn& turn, Limb& gripping, Limb& gripped) {
    Wrestler& enemy = turn.enemy;
    enemy.selectedAction = ActionCode::PressDown;
    // The check looks at the limb in use, which is normally the one that made the grab.
    turnBlockingPosturesAround(enemy, *enemy.usingLimb);
    if (contestRoll(turn.dice, gripping, gripped) > ai::kPressDownFails) {
        enemy.message = "Failed to press down attached " + gripped.name;
        noteEnemyAction(enemy, PlayerAction::PressDown, &gripping, &gripped, ActionOutcome::Failed);
        return;
    }
    enemy.message = "Enemy pressed down " + gripped.name + " using " + gripping.name;
    moveGrippedLimb(PlayerAction::PressDown, enemy, gripping, turn.player, gripped);
    noteEnemyAction(enemy, PlayerAction::PressDown, &gripping, &gripped, ActionOutcome::Succeeded);
    gripping.fatigue += 2;
}

void Rest(EnemyTurn& turn) {
    turn.enemy.message = "Enemy resting!";
    closeIn(turn);
    if (turn.modeRoll <= ai::kRestQuietRoll) turn.enemy.message = kHesitated;
    noteEnemyWait(turn.enemy, turn.modeRoll <= ai::kRestQuietRoll ? "hesitated" : "resting");
    shakeOffGrip(turn);
}

void shakeOffGrip(EnemyTurn& turn) {
    Wrestler& enemy = turn.enemy;
    if (enemy.gripPairs.empty()) return;
    const GripPair& pair = drawOne(turn.dice, enemy.gripPairs);
    Limb& gripped = *pair.enemyLimb;
    Limb& gripping = *pair.playerLimb;
    if (contestRoll(turn.dice, gripped, gripping) > ai::kShakeOffContest) {
        setGrip(turn.player, gripping, nullptr, Cause::Removed);
        enemy.message = "Target removed " + gripping.name + " from their " + gripped.name;
        noteEnemyAction(enemy, PlayerAction::RemoveAttachedLimb, &gripped, &gripping,
                        ActionOutcome::Succeeded);
        return;
    }
    enemy.message = "Target tried to remove " + gripping.name + " from their " + gripped.name;
    noteEnemyAction(enemy, PlayerAction::RemoveAttachedLimb, &gripped, &gripping,
                    ActionOutcome::Failed);
    if (braceAgainst(turn, gripped, gripping)) {
        enemy.message = "Enemy resisting at " + gripped.name;
    }
}

}  // namespace pinfall
