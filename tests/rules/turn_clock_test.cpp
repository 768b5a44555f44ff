// The turn clock: when a turn ends, the pin counts, won and lost matches, the one-turn flags.
#include "rules/turn_clock.h"

#include <gtest/gtest.h>

#include "game/game.h"
#include "rules/turn_end.h"
#include "support/fixtures.h"

namespace pinfall {
namespace {

// Sets up a match with a fixed dice seed, so that turn ends which roll dice give the same result
// on each run.
class TurnClock : public test::GameFixture {
  protected:
    void SetUp() override {
        test::GameFixture::SetUp();
        dice::seedFixed(game.dice, 7);
        game.gameScreen = GameScreen::Match;
    }
    // Being pinned takes both the mat and the downward bend. pin sets both and raise reverses
    // both, so neither depends on how the previous turn left the Back.
    static void pin(Wrestler& w) {
        w.limb(Back).elevation = Elevation::OnMat;
        w.limb(Back).bend = Bend::Down;
    }
    static void raise(Wrestler& w) {
        w.limb(Back).elevation = Elevation::InAir;
        w.limb(Back).bend = Bend::Up;
    }
    // Ends one turn with the given backs, keeping the Player unpinned unless asked.
    void endTurn(bool enemyPinned, bool playerPinned) {
        enemyPinned ? pin(enemy()) : raise(enemy());
        playerPinned ? pin(player()) : raise(player());
        game.currentTurn = game.turnMax;
        // The member function hides the free function of the same name, so the qualifier is
        // needed. Without it the call would not reach the rules under test.
        pinfall::endTurn(game);
    }
};

TEST_F(TurnClock, TurnGoesOnBelowTheAllowance) {
    game.currentTurn = 9;
    player().limb(Core).unbraced = 0;
    dice::clearScript(game.dice);
    pinfall::endTurn(game);
    EXPECT_EQ(game.currentTurn, 9);
    EXPECT_EQ(player().limb(Core).unbraced, 0);
    // A call before the turn is over must draw no dice, or the later rolls of a seeded game would
    // shift.
    EXPECT_EQ(dice::rollsDrawn(game.dice), 0u);
}

TEST_F(TurnClock, ExcessIsDroppedAndFlagsPutBack) {
    game.currentTurn = 14;  // 8 spent, then a push of 6
    player().limb(Core).unbraced = 0;
    enemy().limb(Neck).heldDown = 1;
    pinfall::endTurn(game);
    // The 4 above the allowance of 10 are not charged to the next turn, which starts at 0.
    EXPECT_EQ(game.currentTurn, 0);
    EXPECT_EQ(player().limb(Core).unbraced, 1);
    EXPECT_EQ(enemy().limb(Neck).heldDown, 0);
}

TEST_F(TurnClock, ExactlyTheAllowanceEndsTheTurn) {
    // An allowance other than the starting 10 shows that the limit is read from turnMax: 10 spent
    // no longer ends the turn, 11 does.
    game.turnMax = 11;
    game.currentTurn = 10;
    pinfall::endTurn(game);
    EXPECT_EQ(game.currentTurn, 10);
    game.currentTurn = 11;
    pinfall::endTurn(game);
    EXPECT_EQ(game.currentTurn, 0);
}

TEST_F(TurnClock, PinnedMeansBackOnMatAndDown) {
    struct Case {
        Elevation elevation;
        Bend bend;
        Facing facing;
        bool pinned;
    };
    // Facing differs between the first two rows with the same result, so it has no say in a pin.
    // The last two rows each break one of the two conditions that do.
    const Case cases[] = {
        {Elevation::OnMat, Bend::Down, Facing::Back, true},
        {Elevation::OnMat, Bend::Down, Facing::Forwards, true},
        {Elevation::InAir, Bend::Down, Facing::Back, false},
        {Elevation::OnMat, Bend::Up, Facing::Back, false},
    };
    for (const Case& c : cases) {
        Limb& back = enemy().limb(Back);
        back.elevation = c.elevation;
        back.bend = c.bend;
        back.facing = c.facing;
        EXPECT_EQ(isPinned(enemy()), c.pinned);
    }
}

TEST_F(TurnClock, ThreePinsAtScatteredTurnEndsWinTheMatch) {
    for (int turnEnd = 1; turnEnd <= 9; ++turnEnd) {
        // Unpinned turn ends lie between the pins, so the count must survive them. Only the third
        // pin, at turn end 9, decides the match, after which the count is back at 0.
        const bool pinned = turnEnd == 2 || turnEnd == 5 || turnEnd == 9;
        endTurn(pinned, false);
        if (turnEnd < 9) {
            EXPECT_EQ(game.gameScreen, GameScreen::Match) << turnEnd;
        }
    }
    EXPECT_EQ(game.gameScreen, GameScreen::MatchWon);
    EXPECT_EQ(game.enemyPinCount, 0);
    EXPECT_EQ(game.tournamentWins, 1);
    EXPECT_EQ(game.currentTurn, 0);
}

TEST_F(TurnClock, BothThirdPinsAtOneTurnEndLoseTheMatch) {
    // Both counts go from 2 to 3 in one call. The win is counted and the loss then has the last
    // word on the screen, the message and enemyLevel.
    game.enemyPinCount = 2;
    game.playerPinCount = 2;
    endTurn(true, true);
    EXPECT_EQ(game.gameScreen, GameScreen::MatchLost);
    EXPECT_EQ(game.tournamentWins, 1);  // the only trace of the win
    EXPECT_EQ(game.enemyLevel, 0);
    EXPECT_EQ(game.player.message, "You got pinned!?");
}

TEST_F(TurnClock, PlayerFatigueIsHeldWithinBoundsButEnemyFatigueIsNot) {
    player().limb(Neck).fatigue = 103;
    player().limb(Hips).fatigue = -5;
    enemy().limb(Neck).fatigue = 103;
    // The key itself does nothing in a match, so the clamping to 0 and 100 comes from the pass and
    // not from an action.
    runPass(game, 'x');
    EXPECT_EQ(player().limb(Neck).fatigue, 100);
    EXPECT_EQ(player().limb(Hips).fatigue, 0);
    EXPECT_EQ(enemy().limb(Neck).fatigue, 103);
}

TEST_F(TurnClock, GripsDropOutOfReachAfterAnyKey) {
    player().limb(RightHand).attachedTo = &enemy().limb(Neck);
    enemy().limb(LeftHand).attachedTo = &player().limb(Core);
    // The first pass keeps both grips at the starting distance. This shows that the second pass
    // drops them because the Enemy was moved away, not because a key was pressed.
    runPass(game, 'x');
    EXPECT_NE(player().limb(RightHand).attachedTo, nullptr);
    placeAt(enemy(), 12, 12);
    runPass(game, 'x');
    for (const Limb& limb : player().limbs) EXPECT_EQ(limb.attachedTo, nullptr);
    for (const Limb& limb : enemy().limbs) EXPECT_EQ(limb.attachedTo, nullptr);
    EXPECT_EQ(game.lastKey, 'x');
}

}  // namespace
}  // namespace pinfall
