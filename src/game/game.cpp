// Start-up of the game state and one pass of the main loop.
#include "game/game.h"

#include <algorithm>

#include "actions/selection.h"
#include "game/keys.h"
#include "game/screens.h"
#include "mat/step.h"
#include "rules/turn_clock.h"

namespace pinfall {
namespace {

void handleMatchKey(Game& game, int key) {
    switch (key) {
        case keys::Down:
            stepPlayer(game, StepDirection::Back);
            break;
        case keys::Up:
            stepPlayer(game, StepDirection::Forwards);
            break;
        case keys::Left:
            stepPlayer(game, StepDirection::Left);
            break;
        case keys::Right:
            stepPlayer(game, StepDirection::Right);
            break;
        default:
            handleSelectionKey(game, key);
            break;
    }
}

}  // namespace

void startUp(Game& game) {
    Wrestler& player = game.player;
    Wrestler& enemy = game.enemy;
    resetPlayer(player, enemy);
    rebuildEnemy(game);
    setUpMat(game.mat);
    game.currentTurn = 0;
    game.turnMax = 10;
    game.selectionState = MainChoice;
    game.enemyPinCount = 0;
    game.playerPinCount = 0;
    game.gameScreen = TitleMenu;
    game.enemyLevel = 0;
}

void rebuildEnemy(Game& game) {
    buildEnemy(game.enemy, game.player, game.enemyLevel);
    game.opponentLevel = game.enemyLevel;
}

void applyPassRules(Game& game) {
    const bool outOfReach = !inReach(game.player, game.enemy);
    for (Limb& limb : game.player.limbs) {
        if (outOfReach) limb.attachedTo = nullptr;
        if (limb.fatigue > 100) limb.fatigue = 100;
        if (limb.fatigue < 0) limb.fatigue = 0;
    }
    if (outOfReach) {
        for (Limb& limb : game.enemy.limbs) limb.attachedTo = nullptr;
    }
}

void holdFatigue(Game& game) {
    for (Limb& limb : game.enemy.limbs) limb.fatigue = std::min(limb.fatigue, kMostFatigue);
}

int runPass(Game& game, int key) {
    const int screen = game.gameScreen;
    game.lastKey = key;
    if (screen == Match) {
        PassMessages pass = notePassStart(game, key);
        handleMatchKey(game, key);
        applyPassRules(game);
        logPlayerMessage(game, pass);
        checkTurnEnd(game);
        logTurnEndMessages(game, pass);
        holdFatigue(game);
    } else {
        handleScreenKey(game, screen, key);
    }
    return screen;
}

}  // namespace pinfall
