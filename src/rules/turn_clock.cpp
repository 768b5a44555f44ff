// The turn clock and the pin.
#include "rules/turn_clock.h"

#include <utility>

#include "model/limb_changes.h"
#include "opponent/enemy_turn.h"
#include "opponent/strong_turn.h"

namespace pinfall {
namespace {

// `count` is the Game's own counter for this wrestler, raised in place; the event keeps its value
// before and after, so a second pin is noted as from 1 to 2.
void countPin(Game& game, Wrestler& wrestler, int& count) {
    if (!isPinned(wrestler)) return;
    PassEvent pin;
    pin.kind = EventKind::PinCounted;
    pin.limb = Back;
    pin.from = count;
    count += 1;
    pin.to = count;
    pin.side = sideOf(wrestler);
    game.events.push_back(std::move(pin));
}

}  // namespace

bool isPinned(const Wrestler& wrestler) {
    const Limb& back = wrestler.limb(Back);
    return back.elevation == Elevation::OnMat && back.bend == Bend::Down;
}

void countPins(Game& game) {
    countPin(game, game.enemy, game.enemyPinCount);
    countPin(game, game.player, game.playerPinCount);
}

bool turnUsedUp(const Game& game) {
    return game.currentTurn >= game.turnMax;
}

// The pins are counted before the comparison, so a count of 2 can reach 3 and decide the match at
// this same turn end. A second call before passTurnToEnemy zeroes the clock would count the same
// pin again.
TurnEnd checkTurnEnd(Game& game) {
    if (!turnUsedUp(game)) return {};
    countPins(game);
    return {true, game.enemyPinCount >= kPinsToDecide, game.playerPinCount >= kPinsToDecide};
}

bool passTurnToEnemy(Game& game) {
    const bool enemySpoke =
        game.opponent == Opponent::Strong
            ? runStrongEnemyTurn(game.enemy, game.player, game.mat, game.dice, game.opponentLevel)
            : runEnemyTurn(game.enemy, game.player, game.mat, game.dice);
    // Done after the Enemy's turn, so that the Player's bracing is not dropped here before the
    // Enemy has acted.
    for (Limb& limb : game.player.limbs) setBraced(game.player, limb, false);
    for (Limb& limb : game.enemy.limbs) endHold(game.player, limb);
    game.currentTurn = 0;
    PassEvent ended;
    ended.kind = EventKind::TurnEnded;
    game.events.push_back(std::move(ended));
    return enemySpoke;
}

}  // namespace pinfall
