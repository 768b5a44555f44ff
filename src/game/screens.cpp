// The screens between matches and the progression between matches.
#include "game/screens.h"

#include "actions/selection.h"
#include "model/keys.h"

namespace pinfall {
namespace {

void handleTitleMenu(Game& game, int key) {
    if (key == '1') game.gameScreen = Match;
    if (key == '2') game.quitRequested = true;
}

void handleMatchWon(Game& game, int key) {
    if (key == '1') game.gameScreen = Upgrade;
    if (key == '2') game.gameScreen = Sleep;
}

void handleMatchLost(Game& game, int key) {
    if (key == '1') game.gameScreen = TitleMenu;
}

void handleUpgrade(Game& game, int key) {
    Wrestler& player = game.player;
    const int limb = limbForKey(key);
    if (limb >= 0 && player.upgradePoints >= 1) {
        player.limb(limb).power += 1;
        player.upgradePoints -= 1;
    } else if (key == 'q' && player.upgradePoints >= 2) {
        game.turnMax += 1;
        player.upgradePoints -= 2;
    } else if (key == keys::Escape) {
        game.gameScreen = Sleep;
    }
}

void handleSleep(Game& game, int key) {
    if (key != '1') return;
    game.gameScreen = Match;
    placePlayer(game.player, game.enemy);
    resetMatchCounters(game);
    rebuildEnemy(game);
}

void handleTournamentWon(Game& game, int key) {
    if (key == '1') game.gameScreen = MatchWon;
    if (key == '2') game.gameScreen = TitleMenu;
}

std::vector<std::string> upgradeText(const Game& game) {
    const Wrestler& player = game.player;
    std::vector<std::string> text{"LIMBS TO UPGRADE\n",
                                  "Upgrade Points: " + std::to_string(player.upgradePoints) + "\n"};
    for (const Limb& limb : player.limbs) {
        text.push_back(limbLabel(limb.id) + limb.name + " Power: " + std::to_string(limb.power) +
                       "\n");
    }
    text.push_back("Press Q to increase conditiong\n");
    text.push_back("Press escape to go to sleep\n");
    return text;
}

}  // namespace

void handleScreenKey(Game& game, GameScreen screen, int key) {
    switch (screen) {
        case TitleMenu:
            handleTitleMenu(game, key);
            break;
        case MatchWon:
            handleMatchWon(game, key);
            break;
        case MatchLost:
            handleMatchLost(game, key);
            break;
        case Upgrade:
            handleUpgrade(game, key);
            break;
        case Sleep:
            handleSleep(game, key);
            break;
        case TournamentWon:
            handleTournamentWon(game, key);
            break;
        case Match:
            break;
    }
}

std::vector<std::string> screenText(const Game& game, GameScreen screen) {
    switch (screen) {
        case TitleMenu:
            return {"SELECT WHAT TO DO\n", "1:Play\n", "2:Exit\n"};
        case MatchWon:
            return {"YOU WON, 10 POWER POINTS GAINED, SELECT WHAT TO DO NEXT\n",
                    "1:Select limb to focus on to increase muscle growth overnight\n",
                    "2:Go to bed immediately and not use your current points\n"};
        case MatchLost:
            return {"YOU LOST\n", "Press 1 to return to menu"};
        case Upgrade:
            return upgradeText(game);
        case Sleep:
            return {"You slept through the night, back to the tournament\n",
                    "Press 1 to wrestle your next match\n"};
        case TournamentWon:
            return {"You won the tournament!\n", "Press 1 to continue wrestling\n",
                    "Press 2 to return to menu\n"};
        case Match:
            break;
    }
    return {};
}

void winMatch(Game& game) {
    Wrestler& player = game.player;
    player.message = "You pinned your enemy!";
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
    if (game.tournamentWins > kWinsPerTournament) {
        game.gameScreen = TournamentWon;
        game.tournamentWins = 0;
    } else {
        game.gameScreen = MatchWon;
    }
}

void loseMatch(Game& game) {
    game.player.message = "You got pinned!?";
    resetPlayer(game.player, game.enemy);
    game.turnMax = kStartingTurnMax;
    resetMatchCounters(game);
    game.enemyLevel = 0;
    rebuildEnemy(game);
    game.gameScreen = MatchLost;
}

}  // namespace pinfall
