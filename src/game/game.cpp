// Start-up of the game state and one pass of the main loop.
#include "game/game.h"

#include <algorithm>

#include "actions/selection.h"
#include "game/screens.h"
#include "game/turn_report.h"
#include "mat/step.h"
#include "model/keys.h"
#include "rules/turn_clock.h"

namespace pinfall {
namespace {

// Runs the step or the action the key asks for and notes it in the report.
void handleMatchKey(Game& game, int key, PassReport& report) {
    std::optional<StepDirection> direction;
    switch (key) {
        case keys::Down:
            direction = StepDirection::Back;
            break;
        case keys::Up:
            direction = StepDirection::Forwards;
            break;
        case keys::Left:
            direction = StepDirection::Left;
            break;
        case keys::Right:
            direction = StepDirection::Right;
            break;
        default:
            break;
    }
    if (direction) {
        report.outcome = stepPlayer(game, *direction);
        report.stepMade = report.outcome == ActionOutcome::Succeeded;
    } else if (const std::optional<ActionRun> run = handleSelectionKey(game, key)) {
        report.action = run->action;
        report.outcome = run->outcome;
    }
}

// The rules after the key and the turn clock; at a turn end, what it changed.
void finishMatchPass(Game& game, PassReport& report) {
    std::optional<TurnSnapshot> before;
    if (turnUsedUp(game)) before = takeSnapshot(game);
    applyPassRules(game);
    const EndedTurn ended = endTurn(game);
    report.turnEnded = ended.ended;
    report.enemySpoke = ended.enemySpoke;
    report.matchWon = game.gameScreen == MatchWon || game.gameScreen == TournamentWon;
    report.matchLost = game.gameScreen == MatchLost;
    if (before) {
        const TurnSnapshot after = takeSnapshot(game);
        report.lastTurn = describeTurnEnd(*before, after);
        game.lastTurn = report.lastTurn;
        if (ended.decided) {
            game.lastMatchEnd =
                MatchEnd{ended.decided->enemyPins, ended.decided->playerPins, report.lastTurn,
                         describeChanges(ended.decided->beforeEnemyTurn, after)};
        }
    }
}

}  // namespace

void startUp(Game& game) {
    Wrestler& player = game.player;
    Wrestler& enemy = game.enemy;
    resetPlayer(player, enemy);
    rebuildEnemy(game);
    setUpMat(game.mat);
    resetMatchCounters(game);
    game.turnMax = kStartingTurnMax;
    game.gameScreen = TitleMenu;
    game.enemyLevel = 0;
}

void rebuildEnemy(Game& game) {
    buildEnemy(game.enemy, game.player, game.enemyLevel);
    game.opponentLevel = game.enemyLevel;
}

EndedTurn endTurn(Game& game) {
    const TurnEnd end = checkTurnEnd(game);
    if (!end.ended) return {};
    EndedTurn ended;
    ended.ended = true;
    const bool decided = end.enemyPinnedOut || end.playerPinnedOut;
    const int enemyPins = game.enemyPinCount;
    const int playerPins = game.playerPinCount;
    // Both at once: the win is applied, then the loss overrides it.
    if (end.enemyPinnedOut) winMatch(game);
    if (end.playerPinnedOut) loseMatch(game);
    if (decided) ended.decided = EndedTurn::Decided{enemyPins, playerPins, takeSnapshot(game)};
    ended.enemySpoke = passTurnToEnemy(game);
    return ended;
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

PassReport runPass(Game& game, int key) {
    PassReport report;
    report.screen = game.gameScreen;
    game.lastKey = key;
    if (report.screen == Match) {
        handleMatchKey(game, key, report);
        logKeyMessage(game.messageLog, game, report);
        finishMatchPass(game, report);
        logTurnEndMessages(game.messageLog, game, report);
        if (report.turnEnded) startLoggedTurn(game.messageLog);
        holdFatigue(game);
    } else {
        handleScreenKey(game, report.screen, key);
        if (game.gameScreen == Match) startLoggedMatch(game.messageLog);
    }
    return report;
}

}  // namespace pinfall
