// The turn clock and the pin.
#include "rules/turn_clock.h"

#include "opponent/enemy_turn.h"

namespace pinfall {

bool isPinned(const Wrestler& wrestler) {
    const Limb& back = wrestler.limb(Back);
    return back.elevation == Elevation::OnMat && back.bend == Bend::Down;
}

void countPins(Game& game) {
    if (isPinned(game.enemy)) game.enemyPinCount += 1;
    if (isPinned(game.player)) game.playerPinCount += 1;
}

bool turnUsedUp(const Game& game) {
    return game.currentTurn >= game.turnMax;
}

TurnEnd checkTurnEnd(Game& game) {
    if (!turnUsedUp(game)) return {};
    countPins(game);
    return {true, game.enemyPinCount >= kPinsToDecide, game.playerPinCount >= kPinsToDecide};
}

bool passTurnToEnemy(Game& game) {
    const bool enemySpoke = runEnemyTurn(game.enemy, game.player, game.mat);
    for (Limb& limb : game.player.limbs) limb.unbraced = 1;
    for (Limb& limb : game.enemy.limbs) limb.heldDown = 0;
    game.currentTurn = 0;
    return enemySpoke;
}

}  // namespace pinfall
