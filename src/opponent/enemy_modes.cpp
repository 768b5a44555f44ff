// The Enemy's three modes and their actions: Attack grabs, pushes and answers grips; Control twists
// or presses down the Player limb it grips; Rest shakes off the Player's grips. Each turn draws
// the roll that picks the mode's behaviour.
#include "opponent/enemy_modes.h"

#include <string>

#include "actions/contest.h"
#include "actions/perform.h"
#include "mat/mat.h"
#include "model/message_texts.h"
#include "opponent/enemy_ai.h"
#include "opponent/mode_changes.h"
#include "opponent/movement.h"

namespace pinfall {
namespace {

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

// The Enemy does `action` by the action table.
ActionOutcome act(EnemyTurn& turn, PlayerAction action, const Limbs& limbs,
                  Done done = Done::Usually) {
    return perform(Bout{turn.player, turn.enemy, turn.dice}, Side::Enemy, action, limbs, done);
}

// The Enemy's `gripped` limb tries to shake off the Player's `gripping` one, and braces against
// it when that fails; in passing, when the Attack answers a grip.
void answerGrip(EnemyTurn& turn, Limb& gripped, Limb& gripping, Done done) {
    const Limbs limbs{&gripped, &gripping, &gripping};
    if (act(turn, PlayerAction::RemoveAttachedLimb, limbs, done) == ActionOutcome::Succeeded)
        return;
    act(turn, PlayerAction::Resist, limbs, done);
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
        turn.enemy.message = kMessageTexts.enemyHesitated;
        noteEnemyWait(turn.enemy, "hesitated");
    }
    if (wentThrough) answerGrips(turn);
}

bool enemyGrab(EnemyTurn& turn) {
    Wrestler& enemy = turn.enemy;
    enemy.usingLimb = &grabbingLimb(turn);
    if (Limb* target = grabTarget(turn)) enemy.target = target;
    if (act(turn, PlayerAction::Grab, {enemy.usingLimb, enemy.target}) != ActionOutcome::Succeeded)
        return false;
    changeMode(enemy, ModeEvent::Grabbed);
    return true;
}

bool enemyPush(EnemyTurn& turn) {
    Wrestler& enemy = turn.enemy;
    // The limbs are drawn only within reach; out of it the push is refused naming none.
    if (!inReach(enemy, turn.player)) {
        return act(turn, PlayerAction::Push, {}) == ActionOutcome::Succeeded;
    }
    enemy.usingLimb = &enemy.limb(dice::below(turn.dice, ai::kPushLimbDraw));
    enemy.target = &turn.player.limb(dice::below(turn.dice, ai::kPushLimbDraw));
    return act(turn, PlayerAction::Push, {enemy.usingLimb, enemy.target}) ==
           ActionOutcome::Succeeded;
}

void answerGrips(EnemyTurn& turn) {
    if (turn.enemy.gripPairs.empty()) return;
    const GripPair& pair = drawOne(turn.dice, turn.enemy.gripPairs);
    answerGrip(turn, *pair.enemyLimb, *pair.playerLimb, Done::InPassing);
}

void Control(EnemyTurn& turn) {
    if (!inReach(turn.enemy, turn.player)) approachPlayer(turn.enemy, turn.player, turn.mat);
    if (turn.modeRoll <= ai::kControlActRoll) {
        turn.enemy.message = kMessageTexts.enemyHesitated;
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
    if (act(turn, PlayerAction::Twist, {&gripping, &gripped}) == ActionOutcome::Succeeded) {
        changeMode(turn.enemy, ModeEvent::Twisted);
    }
}

void enemyPressDown(EnemyTurn& turn, Limb& gripping, Limb& gripped) {
    // The rules are read for the limb in use, which is normally the one that made the grab.
    act(turn, PlayerAction::PressDown, {&gripping, &gripped, nullptr, turn.enemy.usingLimb});
}

void Rest(EnemyTurn& turn) {
    turn.enemy.message = kMessageTexts.enemyResting;
    closeIn(turn);
    if (turn.modeRoll <= ai::kRestQuietRoll) turn.enemy.message = kMessageTexts.enemyHesitated;
    noteEnemyWait(turn.enemy, turn.modeRoll <= ai::kRestQuietRoll ? "hesitated" : "resting");
    shakeOffGrip(turn);
}

void shakeOffGrip(EnemyTurn& turn) {
    if (turn.enemy.gripPairs.empty()) return;
    const GripPair& pair = drawOne(turn.dice, turn.enemy.gripPairs);
    answerGrip(turn, *pair.enemyLimb, *pair.playerLimb, Done::Usually);
}

void runMode(EnemyTurn& turn) {
    turn.modeRoll = percentRoll(turn.dice);
    switch (turn.enemy.aiMode) {
        case AiMode::Attack:
            Attack(turn);
            break;
        case AiMode::Control:
            Control(turn);
            break;
        case AiMode::Rest:
            Rest(turn);
            break;
        default:
            break;
    }
}

}  // namespace pinfall
