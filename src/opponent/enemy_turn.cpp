// The Enemy's turn: tiring, and the three sections it runs in every mode, before its mode's.
#include "opponent/enemy_turn.h"

#include "actions/contest.h"
#include "actions/perform.h"
#include "model/limb_changes.h"
#include "opponent/enemy_ai.h"
#include "opponent/enemy_modes.h"
#include "opponent/mode_changes.h"

namespace pinfall {
namespace {

// The gripping limb of the highest priority whose gripped Player limb is braced.
Limb* firstHoldOnBracedLimb(const EnemyTurn& turn) {
    for (Limb* limb : turn.grippingByPriority) {
        if (limb->attachedTo->unbraced == 0) return limb;
    }
    return nullptr;
}

ActionOutcome act(EnemyTurn& turn, PlayerAction action, const Limbs& limbs,
                  Done done = Done::Usually) {
    return perform(Bout{turn.player, turn.enemy, turn.dice}, Side::Enemy, action, limbs, done);
}

}  // namespace

void tireIntoRest(EnemyTurn& turn) {
    // Drawn in every turn, whatever the sum.
    const int roll = percentRoll(turn.dice);
    if (roll > ai::kTiredRoll && turn.enemyFatigueSum > ai::kTiredFatigueSum) {
        changeMode(turn.enemy, ModeEvent::Tired);
    }
}

void twistBackUp(EnemyTurn& turn) {
    Limb& back = turn.enemy.limb(Back);
    if (back.bend != Bend::Down) return;
    if (percentRoll(turn.dice) <= ai::kBackUpRoll) return;
    // The twist flips the bent-down back up.
    act(turn, PlayerAction::Twist, {&back, nullptr});
    changeMode(turn.enemy, ModeEvent::BackTurnedUp);
}

void holdDownGrip(EnemyTurn& turn) {
    if (percentRoll(turn.dice) <= ai::kHoldDownRoll) return;
    if (Limb* holding = firstHoldOnBracedLimb(turn)) {
        // Only the first such limb tries; a failed contest ends the section quietly.
        act(turn, PlayerAction::HoldDownLimb, {holding, holding->attachedTo});
        return;
    }
    if (percentRoll(turn.dice) > ai::kRandomHoldDownRoll && !turn.grippingByPriority.empty()) {
        Limb& holding = *drawOne(turn.dice, turn.grippingByPriority);
        act(turn, PlayerAction::HoldDownLimb, {&holding, holding.attachedTo}, Done::InPassing);
    }
}

void liftGroundedLimbs(EnemyTurn& turn) {
    if (percentRoll(turn.dice) <= ai::kLiftRoll) return;
    // Every limb on the mat is tried with its own roll; the last one tried names the message.
    for (int id : aiLimbOrder) {
        Limb& limb = turn.enemy.limb(id);
        if (limb.elevation != Elevation::OnMat) continue;
        act(turn, PlayerAction::LiftUp, {&limb, nullptr, turn.player.usingLimb});
    }
}

bool runEnemyTurn(Wrestler& enemy, Wrestler& player, const Mat& mat, Dice& dice) {
    return turnSpoke(enemy, [&] {
        EnemyTurn turn = takeStock(enemy, player, mat, dice);
        tireIntoRest(turn);
        twistBackUp(turn);
        holdDownGrip(turn);
        liftGroundedLimbs(turn);
        runMode(turn);
    });
}

}  // namespace pinfall
