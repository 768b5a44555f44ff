// The Enemy's turn: taking stock, tiring, and the three sections it runs in every mode.
#include "opponent/enemy_turn.h"

#include <algorithm>
#include <string>
#include <utility>

#include "actions/contest.h"
#include "actions/perform.h"
#include "model/limb_changes.h"
#include "opponent/enemy_ai.h"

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

void noteEnemyWait(const Wrestler& enemy, const char* reason) {
    PassEvent event;
    event.kind = EventKind::Waited;
    event.text = reason;
    noteEvent(enemy, std::move(event));
}

EnemyTurn takeStock(Wrestler& enemy, Wrestler& player, const Mat& mat, Dice& dice) {
    EnemyTurn turn{enemy, player, mat, dice, {}, {}, 0, 0};
    grippingLimbs(turn.grippingByPriority, enemy);
    std::stable_sort(turn.grippingByPriority.begin(), turn.grippingByPriority.end(),
                     [](const Limb* a, const Limb* b) { return a->priority > b->priority; });
    allLimbs(turn.limbsByPower, enemy);
    std::stable_sort(turn.limbsByPower.begin(), turn.limbsByPower.end(),
                     [](const Limb* a, const Limb* b) { return a->power < b->power; });

    enemy.gripPairs.clear();
    for (Limb& limb : player.limbs) {
        if (limb.attachedTo != nullptr) enemy.gripPairs.push_back({limb.attachedTo, &limb});
    }

    for (Limb& limb : enemy.limbs) {
        turn.enemyFatigueSum += limb.fatigue;
        setBraced(enemy, limb, false);
    }
    for (Limb& limb : player.limbs) endHold(enemy, limb);
    return turn;
}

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
