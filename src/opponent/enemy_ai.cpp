// What every part of the Enemy's turn shares: taking stock and telling the pass of a wait.
#include "opponent/enemy_ai.h"

#include <algorithm>
#include <utility>

#include "actions/contest.h"
#include "model/limb_changes.h"

namespace pinfall {

void noteEnemyWait(const Wrestler& enemy, const char* reason) {
    PassEvent event;
    event.kind = EventKind::Waited;
    event.text = reason;
    noteEvent(enemy, std::move(event));
}

EnemyTurn takeStock(Wrestler& enemy, Wrestler& player, const Mat& mat, Dice& dice) {
    // The mode roll stays 0 until runMode draws it.
    EnemyTurn turn{enemy, player, mat, dice, {}, {}, 0, 0};
    grippingLimbs(turn.grippingByPriority, enemy);
    std::stable_sort(turn.grippingByPriority.begin(), turn.grippingByPriority.end(),
                     [](const Limb* a, const Limb* b) { return a->priority > b->priority; });
    allLimbs(turn.limbsByPower, enemy);
    std::stable_sort(turn.limbsByPower.begin(), turn.limbsByPower.end(),
                     [](const Limb* a, const Limb* b) { return a->power < b->power; });

    // Cleared first, or grips from the last turn would be listed again; answerGrips and
    // shakeOffGrip draw one pair from this list and do nothing when it is empty.
    enemy.gripPairs.clear();
    for (Limb& limb : player.limbs) {
        if (limb.attachedTo != nullptr) enemy.gripPairs.push_back({limb.attachedTo, &limb});
    }

    // Braces from the Enemy's last turn end here, before it acts, in the same walk that adds up
    // its fatigue.
    for (Limb& limb : enemy.limbs) {
        turn.enemyFatigueSum += limb.fatigue;
        setBraced(enemy, limb, false);
    }
    // The Enemy is the holder, so the limbs whose holds end are the Player's.
    for (Limb& limb : player.limbs) endHold(enemy, limb);
    return turn;
}

}  // namespace pinfall
