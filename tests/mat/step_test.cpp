// The Player's steps: the four directions, lying on the mat, breaking free of a hold, the wall.
#include "mat/step.h"

#include <gtest/gtest.h>

#include "actions/action_fixture.h"
#include "rules/turn_end.h"

namespace pinfall::test {
namespace {

// Drives stepPlayer through a fixture whose step() loads the dice script and then makes the move,
// so a test names the roll that a held Player will draw. Together the cases fix the order of the
// checks: a limb on the mat refuses the step before any roll, a hold then asks for a winning roll,
// and the wall is met last. Time passes only for a step that really moves the Player, and expectAt
// checks that x, y and the cell number stay in agreement.
struct Stepping : ActionFixture {
    void step(StepDirection direction, const std::vector<int>& rolls = {}) {
        dice::scriptRolls(game.dice, rolls);
        stepPlayer(game, direction);
    }
    void expectAt(int x, int y) {
        EXPECT_EQ(game.player.x, x);
        EXPECT_EQ(game.player.y, y);
        EXPECT_EQ(game.player.cell, y * kMatSize + x);
    }
};

struct DirectionCase {
    StepDirection direction;
    int x;
    int y;
    const char* message;
};

TEST_F(Stepping, EachDirectionMovesOneCellAndCostsTen) {
    const DirectionCase cases[] = {
        {StepDirection::Left, 9, 12, "You moved left"},
        {StepDirection::Right, 11, 12, "You moved right"},
        {StepDirection::Back, 10, 13, "You moved back"},
        {StepDirection::Forwards, 10, 11, "You moved forwards"},  // onto the Enemy's cell
    };
    for (const DirectionCase& c : cases) {
        SCOPED_TRACE(c.message);
        // Each case starts from the same cell with the clock at 0; otherwise the moves and costs
        // of earlier cases would add up.
        placeAt(game.player, 10, 12);
        game.currentTurn = 0;
        step(c.direction);
        expectAt(c.x, c.y);
        EXPECT_EQ(message(), c.message);
        EXPECT_EQ(game.currentTurn, kStepCost);
    }
    EXPECT_EQ(dice::rollsDrawn(game.dice), 0u);
}

TEST_F(Stepping, RefusedWhileALimbLiesOnTheMatNamingTheFirstById) {
    // The Hips go down first, yet the Back is named: the id decides, not the order in which the
    // limbs were laid down.
    own(Hips).elevation = Elevation::OnMat;
    own(Back).elevation = Elevation::OnMat;
    step(StepDirection::Left);
    EXPECT_EQ(message(), "You can't move over Back is on the mat");
    own(Back).elevation = Elevation::InAir;
    own(Hips).elevation = Elevation::InAir;
    own(LeftHand).elevation = Elevation::OnMat;
    grippedBy(game, Core, RightHand);  // no roll is drawn for a Player who can't move anyway
    step(StepDirection::Left);
    EXPECT_EQ(message(), "You can't move over Left Hand is on the mat");
    expectAt(10, 12);
    EXPECT_EQ(game.currentTurn, 0);
    EXPECT_EQ(dice::rollsDrawn(game.dice), 0u);
}

TEST_F(Stepping, FeetOnTheMatNeverStopAStep) {
    // Without the feet on the mat beforehand, the step below would prove nothing.
    ASSERT_EQ(own(RightFoot).elevation, Elevation::OnMat);
    ASSERT_EQ(own(LeftFoot).elevation, Elevation::OnMat);
    step(StepDirection::Back);
    expectAt(10, 13);
}

TEST_F(Stepping, TheWallStopsAStepAtNoCostAndKeepsTheMessage) {
    // Column 1 is the last floor column, so a step to the left leads into the wall at x 0.
    placeAt(game.player, 1, 5);
    game.player.message = "earlier text";
    step(StepDirection::Left);
    expectAt(1, 5);
    EXPECT_EQ(message(), "earlier text");
    EXPECT_EQ(game.currentTurn, 0);
}

TEST_F(Stepping, HeldPlayerStaysStuckOnThirtyOrLess) {
    grippedBy(game, RightHand, LeftArm);
    // 30 is the highest roll that loses; the next test wins with 31.
    step(StepDirection::Back, {30});
    EXPECT_EQ(message(), "Couldn't remove an attached limb, so you're stuck");
    expectAt(10, 12);
    EXPECT_EQ(game.currentTurn, 0);
}

TEST_F(Stepping, HeldPlayerWhoWinsTheRollMovesAndIsStillHeldInReach) {
    grippedBy(game, RightHand, LeftArm);
    step(StepDirection::Right, {31});
    EXPECT_EQ(message(), "You moved right");
    expectAt(11, 12);
    EXPECT_EQ(game.currentTurn, kStepCost);
    // The Player is in cell 251 and the Enemy in 230, a difference of 21.
    applyPassRules(game);  // diagonal to the Enemy: still in reach, so the grip holds
    EXPECT_EQ(foe(RightHand).attachedTo, &own(LeftArm));
}

TEST_F(Stepping, HeldPlayerWhoWinsTheRollButMeetsTheWallIsToldSo) {
    // Both wrestlers move, so that the Player stands beside the left wall and is still within the
    // Enemy's reach (cells 241 and 221).
    placeAt(game.player, 1, 12);
    placeAt(game.enemy, 1, 11);
    grippedBy(game, RightHand, LeftArm);
    step(StepDirection::Left, {99});
    EXPECT_EQ(message(), "You got loose, but the wall stopped you");
    expectAt(1, 12);
    EXPECT_EQ(game.currentTurn, 0);
    // Winning the roll permits the step but doesn't clear the grip itself.
    EXPECT_EQ(foe(RightHand).attachedTo, &own(LeftArm));
}

TEST_F(Stepping, OwnGripsOnTheEnemyDrawNoRoll) {
    // Only being held calls for a roll; here the Player is the one who holds.
    grip(game, RightHand, Core);
    step(StepDirection::Back);
    expectAt(10, 13);
    EXPECT_EQ(dice::rollsDrawn(game.dice), 0u);
}

}  // namespace
}  // namespace pinfall::test
