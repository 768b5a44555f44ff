// The Enemy's turn: taking stock, tiring, and the three sections it runs in every mode.
#include "opponent/enemy_turn.h"

#include <algorithm>
#include <string>
#include <utility>

#include "actions/contest.h"
#include "actions/effects.h"
#include "mat/posture.h"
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

void holdDown(EnemyTurn& turn, Limb& holding) {
    Limb& held = *holding.attachedTo;
    turn.enemy.selectedAction = ActionCode::HoldDownLimb;
    holdDownGripped(turn.enemy, holding, held);
    turn.enemy.message = "Enemy holding down " + held.name + " with " + holding.name;
    noteEnemyAction(turn.enemy, PlayerAction::HoldDownLimb, &holding, &held,
                    ActionOutcome::Succeeded);
}

}  // namespace

void noteEnemyAction(const Wrestler& enemy, PlayerAction action, const Limb* own, const Limb* other,
                     ActionOutcome outcome, const char* reason) {
    PassEvent event;
    event.action = action;
    event.limb = own == nullptr ? kNoLimb : own->id;
    event.other = other == nullptr ? kNoLimb : other->id;
    event.outcome = outcome;
    event.text = reason;
    noteEvent(enemy, std::move(event));
}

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
    Wrestler& enemy = turn.enemy;
    Limb& back = enemy.limb(Back);
    if (back.bend != Bend::Down) return;
    if (percentRoll(turn.dice) <= ai::kBackUpRoll) return;
    enemy.selectedAction = ActionCode::Twist;
    setPosture(enemy, back, {back.elevation, back.facing, Bend::Up});
    enemy.message = "Enemy twisted his back up";
    noteEnemyAction(enemy, PlayerAction::Twist, &back, nullptr, ActionOutcome::Succeeded);
    propagatePosture(enemy, back);
    changeMode(enemy, ModeEvent::BackTurnedUp);
}

void holdDownGrip(EnemyTurn& turn) {
    if (percentRoll(turn.dice) <= ai::kHoldDownRoll) return;
    if (Limb* holding = firstHoldOnBracedLimb(turn)) {
        // Only the first such limb tries; a failed contest ends the section quietly.
        if (contestRoll(turn.dice, *holding, *holding->attachedTo) > ai::kHoldDownContest) {
            holdDown(turn, *holding);
        } else {
            noteEnemyAction(turn.enemy, PlayerAction::HoldDownLimb, holding, holding->attachedTo,
                            ActionOutcome::Failed);
        }
        return;
    }
    if (percentRoll(turn.dice) > ai::kRandomHoldDownRoll && !turn.grippingByPriority.empty()) {
        holdDown(turn, *drawOne(turn.dice, turn.grippingByPriority));
    }
}

void liftGroundedLimbs(EnemyTurn& turn) {
    Wrestler& enemy = turn.enemy;
    if (percentRoll(turn.dice) <= ai::kLiftRoll) return;
    // Every qualifying limb is tried with its own roll; the last one tried names the message.
    for (int id : aiLimbOrder) {
        Limb& limb = enemy.limb(id);
        if (limb.elevation != Elevation::OnMat) continue;
        enemy.selectedAction = ActionCode::LiftUp;
        if (limb.attachedTo != nullptr || limb.heldDown != 0) {
            noteEnemyAction(enemy, PlayerAction::LiftUp, &limb, nullptr, ActionOutcome::Refused,
                            limb.heldDown != 0 ? "held down" : "gripping");
            continue;
        }
        if (contestRoll(turn.dice, limb, *turn.player.usingLimb) > ai::kLiftContest) {
            setPosture(enemy, limb, {Elevation::InAir, limb.facing, Bend::Up});
            enemy.message = "Lifted " + limb.name;
            noteEnemyAction(enemy, PlayerAction::LiftUp, &limb, nullptr, ActionOutcome::Succeeded);
        } else {
            enemy.message = "Failed to lift " + limb.name;
            noteEnemyAction(enemy, PlayerAction::LiftUp, &limb, nullptr, ActionOutcome::Failed);
        }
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
    // A turn that reports nothing leaves the last turn's text in place. The text is set aside
    // while the turn runs, so that an empty one afterwards shows the turn said nothing.
    std::string previous = std::move(enemy.message);
    enemy.message.clear();
    EnemyTurn turn = takeStock(enemy, player, mat, dice);
    tireIntoRest(turn);
    twistBackUp(turn);
    holdDownGrip(turn);
    liftGroundedLimbs(turn);
    runMode(turn);
    if (!enemy.message.empty()) return true;
    enemy.message = std::move(previous);
    return false;
}

}  // namespace pinfall
