// Start-up, wins and losses, and what happens between matches.
#include "rules/progression.h"

#include "mat/mat.h"
#include "model/message_texts.h"

namespace pinfall {

void startUp(Game& game) {
    Wrestler& player = game.player;
    Wrestler& enemy = game.enemy;
    resetPlayer(player, enemy);
    rebuildEnemy(game);
    setUpMat(game.mat);
    resetMatchCounters(game);
    game.turnMax = kStartingTurnMax;
    game.gameScreen = GameScreen::TitleMenu;
    game.enemyLevel = 0;
}

void rebuildEnemy(Game& game) {
    buildEnemy(game.enemy, game.player, game.enemyLevel, game.dice);
    // opponentLevel keeps the level this Enemy was built at while winMatch raises enemyLevel, so
    // the strong Enemy's turn that still follows a win is played at the old level.
    game.opponentLevel = game.enemyLevel;
}

// Leaves the beaten Enemy in place and the power of the Player's limbs as it was; startNextMatch
// later rebuilds the Enemy at the raised level.
void winMatch(Game& game) {
    Wrestler& player = game.player;
    player.message = kMessageTexts.playerPinnedEnemy;
    game.enemyLevel += 1;
    game.tournamentWins += 1;
    player.upgradePoints += kPointsPerWin;
    game.enemyPinCount = 0;
    for (Limb& limb : player.limbs) {
        limb.attachedTo = nullptr;
        limb.unbraced = 1;
        limb.heldDown = 0;
        limb.fatigue = 0;
        const bool foot = limb.id == RightFoot || limb.id == LeftFoot;
        limb.elevation = foot ? Elevation::OnMat : Elevation::InAir;
    }
    // With kWinsPerTournament at 10, the tenth win compares 10 > 10 and shows MatchWon; the
    // eleventh compares 11 > 10, takes the tournament and restarts the count at 0.
    if (game.tournamentWins > kWinsPerTournament) {
        showScreen(game, GameScreen::TournamentWon);
        game.tournamentWins = 0;
        game.tournamentsWon += 1;
    } else {
        showScreen(game, GameScreen::MatchWon);
    }
}

void loseMatch(Game& game) {
    game.player.message = kMessageTexts.playerGotPinned;
    resetPlayer(game.player, game.enemy);
    game.turnMax = kStartingTurnMax;
    resetMatchCounters(game);
    // Must come before rebuildEnemy, which builds from enemyLevel.
    game.enemyLevel = 0;
    rebuildEnemy(game);
    showScreen(game, GameScreen::MatchLost);
}

void buyPower(Game& game, int limbId) {
    Wrestler& player = game.player;
    if (player.upgradePoints < kPowerCost) return;
    player.limb(limbId).power += 1;
    player.upgradePoints -= kPowerCost;
}

void buyConditioning(Game& game) {
    Wrestler& player = game.player;
    if (player.upgradePoints < kConditioningCost) return;
    // turnUsedUp compares currentTurn with turnMax, so the gain lengthens the turns that follow
    // until a loss puts turnMax back to its starting value.
    game.turnMax += 1;
    player.upgradePoints -= kConditioningCost;
}

void startNextMatch(Game& game) {
    showScreen(game, GameScreen::Match);
    placePlayer(game.player, game.enemy);
    resetMatchCounters(game);
    rebuildEnemy(game);
}

}  // namespace pinfall
