// The progression through the screens between matches: points, conditioning, levels, tournaments.
#include "rules/progression.h"

#include <gtest/gtest.h>

#include "model/keys.h"
#include "support/fixtures.h"

namespace pinfall {
namespace {

// Each key passed to press is a whole runPass, so a list such as {'2', '1'} walks through two
// screens. The tests call winMatch and loseMatch directly to reach the screens between matches
// without playing a bout.
class Progression : public test::GameFixture {
  protected:
    void press(std::initializer_list<int> keys) {
        for (int key : keys) runPass(game, key);
    }
};

TEST_F(Progression, StartUpState) {
    EXPECT_EQ(game.gameScreen, GameScreen::TitleMenu);
    EXPECT_EQ(game.enemyLevel, 0);
    EXPECT_EQ(game.turnMax, 10);
    EXPECT_EQ(player().cell, 250);
    EXPECT_EQ(enemy().cell, 230);
    EXPECT_EQ(player().name, "Player");
    EXPECT_EQ(enemy().name, "Enemy");
    int sum = 0;
    for (const Limb& limb : enemy().limbs) sum += limb.power;
    EXPECT_GE(sum, 12);  // the first Enemy is built at level 1
    // opponentLevel is the level the standing Enemy was built at, while enemyLevel follows the
    // wins. That is why they start apart, at 1 and 0.
    EXPECT_EQ(game.opponentLevel, 1);
}

TEST_F(Progression, TitleMenuKeys) {
    press({'x', '3'});
    EXPECT_EQ(game.gameScreen, GameScreen::TitleMenu);
    EXPECT_FALSE(game.quitRequested);
    press({'2'});
    EXPECT_TRUE(game.quitRequested);
    startUp(game);
    // The flag is cleared by hand, so the test does not depend on startUp to do it.
    game.quitRequested = false;
    press({'1'});
    EXPECT_EQ(game.gameScreen, GameScreen::Match);
}

TEST_F(Progression, UpgradeSpendsPointsOnLimbsAndConditioning) {
    winMatch(game);
    EXPECT_EQ(game.gameScreen, GameScreen::MatchWon);
    EXPECT_EQ(player().upgradePoints, 10);
    // The first '1' opens the upgrade screen and the other three each put a point on the Core:
    // power goes from 1 to 4 and the points from 10 to 7.
    press({'1', '1', '1', '1'});
    EXPECT_EQ(game.gameScreen, GameScreen::Upgrade);
    EXPECT_EQ(player().limb(Core).power, 4);
    EXPECT_EQ(player().upgradePoints, 7);
    // Conditioning costs two points and adds one to the turn allowance. The capital 'Q' further
    // down must do neither.
    press({'q'});
    EXPECT_EQ(game.turnMax, 11);
    EXPECT_EQ(player().upgradePoints, 5);
    press({'Q'});
    EXPECT_EQ(game.turnMax, 11);
    EXPECT_EQ(player().upgradePoints, 5);
    press({'q', 'q', '0'});  // 5 -> 3 -> 1, then the Left Hand takes the last point
    EXPECT_EQ(game.turnMax, 13);
    EXPECT_EQ(player().limb(LeftHand).power, 2);
    EXPECT_EQ(player().upgradePoints, 0);
    // With no points left both purchases are refused, so the allowance stays at 13 and the Left
    // Foot at 1.
    press({'q', '='});
    EXPECT_EQ(game.turnMax, 13);
    EXPECT_EQ(player().limb(LeftFoot).power, 1);
    press({keys::Escape});
    EXPECT_EQ(game.gameScreen, GameScreen::Sleep);
}

TEST_F(Progression, OnePointBuysALimbButNotConditioning) {
    winMatch(game);
    game.gameScreen = GameScreen::Upgrade;
    // One point is less than the two that conditioning costs, so 'q' must leave both the allowance
    // and the point alone. The same point then pays for the Left Hand.
    player().upgradePoints = 1;
    press({'q'});
    EXPECT_EQ(game.turnMax, 10);
    EXPECT_EQ(player().upgradePoints, 1);
    press({'0'});
    EXPECT_EQ(player().limb(LeftHand).power, 2);
    EXPECT_EQ(player().upgradePoints, 0);
}

TEST_F(Progression, SkippedPointsAreKeptForTheNextWin) {
    winMatch(game);
    // '2' goes to sleep without opening the upgrade screen. The 10 unspent points stay and the
    // next win adds 10 more.
    press({'2'});
    EXPECT_EQ(game.gameScreen, GameScreen::Sleep);
    press({'1'});
    EXPECT_EQ(game.gameScreen, GameScreen::Match);
    winMatch(game);
    EXPECT_EQ(player().upgradePoints, 20);
}

TEST_F(Progression, NightSetsUpTheNextMatchAgainstAStrongerEnemy) {
    // The match is left in disorder first, with a selection open, another target, a moved Player
    // and counts above zero. Each reset checked below therefore has something to undo.
    game.gameScreen = GameScreen::Match;
    game.selectionState = SelectionState::ChooseAction;
    player().target = &enemy().limb(Neck);
    placeAt(player(), 4, 4);
    game.playerPinCount = 2;
    game.currentTurn = 7;
    player().limb(Core).power = 5;
    winMatch(game);
    EXPECT_EQ(game.enemyLevel, 1);
    press({'2', '1'});
    EXPECT_EQ(game.gameScreen, GameScreen::Match);
    EXPECT_EQ(player().cell, 250);
    EXPECT_EQ(game.selectionState, SelectionState::MainChoice);
    // The target is compared by address: it must point at a limb held by the current Enemy, not
    // merely at one of the same name.
    EXPECT_EQ(player().target, &enemy().limb(Core));
    EXPECT_EQ(game.playerPinCount, 0);
    EXPECT_EQ(game.currentTurn, 0);
    EXPECT_EQ(player().limb(Core).power, 5);
    EXPECT_EQ(player().message, "You pinned your enemy!");
}

TEST_F(Progression, EnemyLevelFollowsWins) {
    // The first Enemy already has level 1, so the first win leaves opponentLevel at 1 and only
    // later nights raise it. A limb's power may reach ten times the level, such as 40 after the
    // fourth win.
    for (int k = 1; k <= 4; ++k) {
        game.gameScreen = GameScreen::Match;
        winMatch(game);
        EXPECT_EQ(game.enemyLevel, k);
        press({'2', '1'});
        EXPECT_EQ(game.opponentLevel, k);
        for (const Limb& limb : enemy().limbs) {
            EXPECT_GE(limb.power, 1);
            EXPECT_LE(limb.power, 10 * k);
        }
    }
}

TEST_F(Progression, LossResetsEverythingButTournamentWins) {
    winMatch(game);
    winMatch(game);
    // One key opens the upgrade screen, two raise the Core to 3 and 'q' lifts the allowance to 11,
    // so the loss has purchases to take back.
    press({'1', '1', '1', 'q'});
    game.gameScreen = GameScreen::Match;
    game.selectionState = SelectionState::ChooseBodyPart;
    player().usingLimb = &player().limb(Neck);
    game.enemyPinCount = 2;
    game.playerPinCount = 3;
    loseMatch(game);
    EXPECT_EQ(game.gameScreen, GameScreen::MatchLost);
    EXPECT_EQ(player().message, "You got pinned!?");
    EXPECT_EQ(game.turnMax, 10);
    EXPECT_EQ(game.enemyLevel, 0);
    EXPECT_EQ(game.tournamentWins, 2);
    EXPECT_EQ(game.enemyPinCount, 0);
    EXPECT_EQ(game.playerPinCount, 0);
    EXPECT_EQ(game.selectionState, SelectionState::MainChoice);
    EXPECT_EQ(player().upgradePoints, 0);
    EXPECT_EQ(player().usingLimb, &player().limb(RightHand));
    for (const Limb& limb : player().limbs) EXPECT_EQ(limb.power, 1);
    for (const Limb& limb : enemy().limbs) EXPECT_EQ(limb.power, 1);
    // A loss leaves an Enemy of level 0 with power 1 in each limb, which differs from the level 1
    // Enemy that startUp builds.
    EXPECT_EQ(game.opponentLevel, 0);
    press({'1'});
    EXPECT_EQ(game.gameScreen, GameScreen::TitleMenu);
    winMatch(game);
    EXPECT_EQ(player().upgradePoints, 10);
}

TEST_F(Progression, EleventhWinTakesTheTournamentAndWinsBeforeALossCount) {
    // Five wins, a loss and five more make ten, still short of the tournament. If the loss cleared
    // tournamentWins, the next win would be only the sixth.
    for (int k = 0; k < 5; ++k) winMatch(game);
    loseMatch(game);
    for (int k = 0; k < 5; ++k) {
        winMatch(game);
        EXPECT_EQ(game.gameScreen, GameScreen::MatchWon);
    }
    EXPECT_EQ(game.tournamentsWon, 0);
    winMatch(game);
    EXPECT_EQ(game.gameScreen, GameScreen::TournamentWon);
    EXPECT_EQ(game.tournamentWins, 0);
    EXPECT_EQ(game.tournamentsWon, 1);  // counted in the run, while the next tournament is at 0
    press({'1'});
    EXPECT_EQ(game.gameScreen, GameScreen::MatchWon);
    // The screen is set back by hand to try the other key: '1' goes on to the upgrade choice, '2'
    // to the title menu.
    game.gameScreen = GameScreen::TournamentWon;
    press({'2'});
    EXPECT_EQ(game.gameScreen, GameScreen::TitleMenu);
}

TEST_F(Progression, WinRefreshesPlayerLimbsButKeepsPowerFacingBend) {
    // The reference stays bound to the Player's own limb, so the checks after the win read what
    // winMatch did to it in place.
    Limb& back = player().limb(Back);
    back.elevation = Elevation::OnMat;
    back.bend = Bend::Down;
    back.facing = Facing::Forwards;
    back.fatigue = 40;
    back.power = 3;
    back.unbraced = 0;
    player().limb(RightHand).attachedTo = &enemy().limb(Neck);
    player().limb(RightFoot).elevation = Elevation::InAir;
    winMatch(game);
    EXPECT_EQ(back.elevation, Elevation::InAir);
    EXPECT_EQ(back.bend, Bend::Down);
    EXPECT_EQ(back.facing, Facing::Forwards);
    EXPECT_EQ(back.fatigue, 0);
    EXPECT_EQ(back.power, 3);
    EXPECT_EQ(back.unbraced, 1);
    EXPECT_EQ(player().limb(RightHand).attachedTo, nullptr);
    // The Back returns to the air but the Right Foot to the mat, so the refresh has to give a limb
    // its own resting place and not one value for the whole body.
    EXPECT_EQ(player().limb(RightFoot).elevation, Elevation::OnMat);
}

}  // namespace
}  // namespace pinfall
