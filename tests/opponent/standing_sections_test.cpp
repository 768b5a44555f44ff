// The start of the Enemy's turn and the sections it runs in every mode: tiring, turning its back
// up, holding a gripped limb down, lifting its limbs off the mat; and the order of a whole turn.
#include <gtest/gtest.h>

#include "enemy_fixture.h"

namespace pinfall::test {
namespace {

using StockTest = EnemyFixture;

TEST_F(StockTest, SortsStablyAndListsThePlayersGrips) {
    grip(mine(LeftHand), theirs(Core));
    grip(mine(Neck), theirs(Back));
    grip(mine(RightHand), theirs(Neck));
    grip(mine(LeftFoot), theirs(Hips));
    mine(Hips).power = 3;
    mine(Core).power = 2;
    mine(LeftArm).power = 2;
    grip(theirs(LeftHand), mine(Back));
    grip(theirs(RightHand), mine(Neck));
    EnemyTurn turn = stock();

    ASSERT_EQ(turn.grippingByPriority.size(), 4u);
    EXPECT_EQ(turn.grippingByPriority[0], &mine(Neck));
    EXPECT_EQ(turn.grippingByPriority[1], &mine(LeftFoot));
    EXPECT_EQ(turn.grippingByPriority[2], &mine(RightHand));  // ties keep limb order
    EXPECT_EQ(turn.grippingByPriority[3], &mine(LeftHand));

    ASSERT_EQ(turn.limbsByPower.size(), 12u);
    EXPECT_EQ(turn.limbsByPower[0], &mine(RightLeg));
    EXPECT_EQ(turn.limbsByPower[8], &mine(LeftFoot));
    EXPECT_EQ(turn.limbsByPower[9], &mine(Core));
    EXPECT_EQ(turn.limbsByPower[10], &mine(LeftArm));
    EXPECT_EQ(turn.limbsByPower[11], &mine(Hips));

    // Player limbs in limb order: the Right Hand (8) before the Left Hand (9).
    ASSERT_EQ(enemy().gripPairs.size(), 2u);
    EXPECT_EQ(enemy().gripPairs[0].playerLimb, &theirs(RightHand));
    EXPECT_EQ(enemy().gripPairs[0].enemyLimb, &mine(Neck));
    EXPECT_EQ(enemy().gripPairs[1].playerLimb, &theirs(LeftHand));
    EXPECT_EQ(enemy().gripPairs[1].enemyLimb, &mine(Back));
    EXPECT_EQ(dice::rollsDrawn(game.dice), 0u);
}

TEST_F(StockTest, RebuildsThePairsAndPutsBackTheFlagsOfTheEnemysTurn) {
    enemy().gripPairs.push_back({&mine(Core), &theirs(Core)});
    mine(Neck).unbraced = 0;
    mine(Neck).heldDown = 1;  // an Enemy limb stays held until the turn clock clears it
    theirs(Hips).heldDown = 1;
    theirs(Hips).unbraced = 0;  // a Player brace lasts through this turn
    mine(Core).fatigue = 120;
    mine(LeftFoot).fatigue = 7;
    EnemyTurn turn = stock();

    EXPECT_TRUE(enemy().gripPairs.empty());
    EXPECT_EQ(turn.enemyFatigueSum, 127);
    EXPECT_EQ(mine(Neck).unbraced, 1);
    EXPECT_EQ(mine(Neck).heldDown, 1);
    EXPECT_EQ(theirs(Hips).heldDown, 0);
    EXPECT_EQ(theirs(Hips).unbraced, 0);
}

struct TiredCase {
    int fatigueSum;
    int roll;
    AiMode modeAfter;
};

class TiredTest : public EnemyFixture, public ::testing::WithParamInterface<TiredCase> {};

TEST_P(TiredTest, RestsWithASumAboveTwoHundredAndARollAboveSeventy) {
    const TiredCase c = GetParam();
    mine(Core).fatigue = c.fatigueSum - 1;
    mine(Back).fatigue = 1;
    EnemyTurn turn = stock();
    dice::scriptRolls(game.dice, {c.roll});
    tireIntoRest(turn);
    EXPECT_EQ(enemy().aiMode, c.modeAfter);
    expectRollsUsed(1);  // drawn whatever the sum
}

INSTANTIATE_TEST_SUITE_P(Boundaries, TiredTest,
                         ::testing::Values(TiredCase{200, 99, AiMode::Attack},
                                           TiredCase{201, 71, AiMode::Rest},
                                           TiredCase{201, 70, AiMode::Attack},
                                           TiredCase{1, 0, AiMode::Attack}));

using BackUpTest = EnemyFixture;

TEST_F(BackUpTest, TurnsTheBackUpAboveFiftyAndReturnsToAttack) {
    mine(Back).bend = Bend::Down;
    mine(Back).elevation = Elevation::OnMat;
    mine(Core).bend = Bend::Down;
    enemy().aiMode = AiMode::Rest;
    EnemyTurn turn = stock();
    dice::scriptRolls(game.dice, {51});
    twistBackUp(turn);
    expectRollsUsed(1);
    EXPECT_EQ(mine(Back).bend, Bend::Up);
    EXPECT_EQ(mine(Back).elevation, Elevation::OnMat);
    EXPECT_EQ(mine(Core).bend, Bend::Up);  // the Back's group follows
    EXPECT_EQ(mine(Hips).elevation, Elevation::OnMat);
    EXPECT_EQ(enemy().selectedAction, ActionCode::Twist);
    EXPECT_EQ(enemy().message, "Enemy twisted his back up");
    EXPECT_EQ(enemy().aiMode, AiMode::Attack);
}

TEST_F(BackUpTest, StaysDownAtFiftyAndDrawsNothingWhenAlreadyUp) {
    mine(Back).bend = Bend::Down;
    enemy().message = "earlier";
    EnemyTurn turn = stock();
    dice::scriptRolls(game.dice, {50});
    twistBackUp(turn);
    expectRollsUsed(1);
    EXPECT_EQ(mine(Back).bend, Bend::Down);
    EXPECT_EQ(enemy().message, "earlier");

    mine(Back).bend = Bend::Up;
    dice::clearScript(game.dice);
    twistBackUp(turn);
    EXPECT_EQ(dice::rollsDrawn(game.dice), 0u);
}

TEST_F(BackUpTest, TiredAndTurnedUpInOneTurnEndsInAttack) {
    mine(Core).fatigue = 300;
    mine(Back).bend = Bend::Down;
    EnemyTurn turn = stock();
    dice::scriptRolls(game.dice, {71, 51});
    tireIntoRest(turn);
    EXPECT_EQ(enemy().aiMode, AiMode::Rest);
    twistBackUp(turn);
    EXPECT_EQ(enemy().aiMode, AiMode::Attack);
}

struct HoldDownTest : EnemyFixture {
    void SetUp() override {
        EnemyFixture::SetUp();
        // Grips by priority: Neck 80 (on an unbraced limb), Left Foot 70 and Right Hand 30 (both
        // on braced limbs).
        grip(mine(RightHand), theirs(Core));
        grip(mine(Neck), theirs(Neck));
        grip(mine(LeftFoot), theirs(LeftArm));
        theirs(Core).unbraced = 0;
        theirs(LeftArm).unbraced = 0;
        enemy().message = "earlier";
    }
};

TEST_F(HoldDownTest, PrefersTheFirstGripOnABracedLimb) {
    EnemyTurn turn = stock();
    // Left Foot against a braced Left Arm: fatigue 1 first, then 1 - 1 - 1 + 0 + p - 15 = p - 16.
    dice::scriptRolls(game.dice, {56, 67});
    holdDownGrip(turn);
    expectRollsUsed(2);
    EXPECT_EQ(dice::picksDrawn(game.dice), 0u);
    EXPECT_EQ(theirs(LeftArm).heldDown, 1);
    EXPECT_EQ(theirs(LeftArm).fatigue, 3);
    EXPECT_EQ(mine(LeftFoot).unbraced, 0);
    EXPECT_EQ(mine(LeftFoot).fatigue, 3);  // 1 from the braced limb, 2 for holding
    EXPECT_EQ(enemy().selectedAction, ActionCode::HoldDownLimb);
    EXPECT_EQ(enemy().message, "Enemy holding down Left Arm with Left Foot");
    EXPECT_EQ(theirs(Core).heldDown, 0);
}

TEST_F(HoldDownTest, AFailedContestEndsTheSectionWithoutAnotherTry) {
    EnemyTurn turn = stock();
    dice::scriptRolls(game.dice, {56, 66});  // p - 16 = 50
    holdDownGrip(turn);
    expectRollsUsed(2);
    EXPECT_EQ(dice::picksDrawn(game.dice), 0u);
    for (const Limb& limb : player().limbs) EXPECT_EQ(limb.heldDown, 0) << limb.name;
    EXPECT_EQ(mine(LeftFoot).unbraced, 1);
    EXPECT_EQ(enemy().message, "earlier");
}

TEST_F(HoldDownTest, NothingAtFiftyFive) {
    EnemyTurn turn = stock();
    dice::scriptRolls(game.dice, {55});
    holdDownGrip(turn);
    expectRollsUsed(1);
    EXPECT_EQ(enemy().message, "earlier");
}

struct RandomHoldCase {
    int roll;
    bool holds;
};

class RandomHoldTest : public HoldDownTest, public ::testing::WithParamInterface<RandomHoldCase> {};

TEST_P(RandomHoldTest, NeedsAboveThirtyFiveAndNoContest) {
    theirs(Core).unbraced = 1;
    theirs(LeftArm).unbraced = 1;
    EnemyTurn turn = stock();
    dice::scriptRolls(game.dice, {56, GetParam().roll});
    dice::scriptPicks(game.dice, {2});  // the third by priority: the Right Hand on the Core
    holdDownGrip(turn);
    expectRollsUsed(2);
    if (GetParam().holds) {
        EXPECT_EQ(dice::picksDrawn(game.dice), 1u);
        EXPECT_EQ(theirs(Core).heldDown, 1);
        EXPECT_EQ(mine(RightHand).unbraced, 0);
        EXPECT_EQ(mine(RightHand).fatigue, 2);
        EXPECT_EQ(enemy().message, "Enemy holding down Core with Right Hand");
    } else {
        EXPECT_EQ(dice::picksDrawn(game.dice), 0u);
        EXPECT_EQ(theirs(Core).heldDown, 0);
        EXPECT_EQ(enemy().message, "earlier");
    }
}

INSTANTIATE_TEST_SUITE_P(Boundaries, RandomHoldTest,
                         ::testing::Values(RandomHoldCase{36, true}, RandomHoldCase{35, false}));

TEST_F(HoldDownTest, TheRandomRollIsDrawnEvenWithNothingGripped) {
    for (Limb& limb : enemy().limbs) limb.attachedTo = nullptr;
    EnemyTurn turn = stock();
    dice::scriptRolls(game.dice, {99, 99});
    holdDownGrip(turn);
    expectRollsUsed(2);
    EXPECT_EQ(dice::picksDrawn(game.dice), 0u);
    EXPECT_EQ(enemy().message, "earlier");
}

struct LiftTest : EnemyFixture {
    void SetUp() override {
        EnemyFixture::SetUp();
        // On the mat: the Back and both feet (from the build).
        mine(Back).elevation = Elevation::OnMat;
        mine(Back).bend = Bend::Down;
        mine(RightLeg).bend = Bend::Down;
        enemy().message = "earlier";
    }
};

TEST_F(LiftTest, TriesEveryGroundedLimbInOrderAndTheLastOneSpeaks) {
    EnemyTurn turn = stock();
    // The Player's Right Hand is unbraced, so each contest is p itself: Back, Right Foot, Left
    // Foot.
    dice::scriptRolls(game.dice, {41, 56, 20, 56});
    liftGroundedLimbs(turn);
    expectRollsUsed(4);
    EXPECT_EQ(mine(Back).elevation, Elevation::InAir);
    EXPECT_EQ(mine(Back).bend, Bend::Up);
    EXPECT_EQ(mine(RightFoot).elevation, Elevation::OnMat);
    EXPECT_EQ(mine(LeftFoot).elevation, Elevation::InAir);
    EXPECT_EQ(enemy().message, "Lifted Left Foot");
    EXPECT_EQ(enemy().selectedAction, ActionCode::LiftUp);
    // No propagation: the Back's and the feet's groups keep their postures.
    EXPECT_EQ(mine(Hips).elevation, Elevation::InAir);
    EXPECT_EQ(mine(RightLeg).bend, Bend::Down);
}

TEST_F(LiftTest, TwoSuccessesAndAFailedLastOne) {
    EnemyTurn turn = stock();
    dice::scriptRolls(game.dice, {41, 56, 99, 55});
    liftGroundedLimbs(turn);
    expectRollsUsed(4);
    EXPECT_EQ(mine(Back).elevation, Elevation::InAir);
    EXPECT_EQ(mine(RightFoot).elevation, Elevation::InAir);
    EXPECT_EQ(mine(LeftFoot).elevation, Elevation::OnMat);
    EXPECT_EQ(enemy().message, "Failed to lift Left Foot");
}

TEST_F(LiftTest, SkipsGrippingAndHeldDownLimbs) {
    grip(mine(RightFoot), theirs(LeftLeg));
    mine(LeftFoot).heldDown = 1;
    EnemyTurn turn = stock();
    dice::scriptRolls(game.dice, {41, 10});
    liftGroundedLimbs(turn);
    expectRollsUsed(2);
    EXPECT_EQ(enemy().message, "Failed to lift Back");

    mine(Back).elevation = Elevation::InAir;
    enemy().selectedAction = ActionCode::Push;
    dice::clearScript(game.dice);
    dice::scriptRolls(game.dice, {41});
    liftGroundedLimbs(turn);
    expectRollsUsed(1);
    EXPECT_EQ(enemy().selectedAction, ActionCode::LiftUp);  // set for a grounded limb, even skipped
    EXPECT_EQ(mine(RightFoot).elevation, Elevation::OnMat);
}

TEST_F(LiftTest, NothingAtForty) {
    EnemyTurn turn = stock();
    dice::scriptRolls(game.dice, {40});
    liftGroundedLimbs(turn);
    expectRollsUsed(1);
    EXPECT_EQ(mine(Back).elevation, Elevation::OnMat);
    EXPECT_EQ(enemy().message, "earlier");
}

TEST_F(LiftTest, ContestsAgainstThePlayersLimbInUse) {
    player().usingLimb = &theirs(Neck);
    theirs(Neck).power = 10;
    mine(Back).elevation = Elevation::InAir;
    mine(LeftFoot).elevation = Elevation::InAir;
    EnemyTurn turn = stock();
    dice::scriptRolls(game.dice, {41, 65});  // Right Foot: 1 - 10 + 65 = 56
    liftGroundedLimbs(turn);
    EXPECT_EQ(enemy().message, "Lifted Right Foot");
}

using WholeTurnTest = EnemyFixture;

// The draws of one turn in their order; one seed must replay one game.
TEST_F(WholeTurnTest, DrawsEveryRollInOrder) {
    grip(theirs(LeftHand), mine(Neck));
    mine(Back).bend = Bend::Down;
    dice::scriptRolls(game.dice, {
                                     71,  // tired? the sum is 0: no
                                     51,  // the back turns up
                                     56,  // hold-down tried, nothing gripped on a braced limb
                                     99,  // random hold-down: nothing gripped
                                     41,  // lift: the feet, in aiLimbOrder
                                     56,  // Right Foot lifted
                                     0,   // Left Foot stays
                                     71,  // modeRoll: grab
                                     75,  // the grab's contest: exactly its threshold, success
                                     70,  // answerGrips: the Left Hand keeps its grip
                                     56,  // and the Neck braces
                                 });
    dice::scriptPicks(game.dice, {0});
    runEnemyTurn(enemy(), player(), game.mat, game.dice);
    expectRollsUsed(11);
    EXPECT_EQ(dice::picksDrawn(game.dice), 1u);
    EXPECT_EQ(mine(Back).bend, Bend::Up);
    EXPECT_EQ(mine(RightFoot).elevation, Elevation::InAir);
    EXPECT_EQ(mine(LeftFoot).elevation, Elevation::OnMat);
    EXPECT_EQ(mine(RightHand).attachedTo, &theirs(Core));
    EXPECT_EQ(enemy().aiMode, AiMode::Control);
    EXPECT_EQ(enemy().message, "Enemy grabbed Core using Right Hand");
    EXPECT_EQ(theirs(LeftHand).attachedTo, &mine(Neck));
    EXPECT_EQ(mine(Neck).unbraced, 0);
    EXPECT_EQ(enemy().selectedAction, ActionCode::Resist);
}

TEST_F(WholeTurnTest, AQuietTurnKeepsThePreviousMessage) {
    enemy().aiMode = AiMode::Control;
    enemy().message = "Enemy pressed down Core using Right Hand";
    dice::scriptRolls(game.dice, {0, 0, 0, 31});  // tired, hold, lift, modeRoll; nothing gripped
    runEnemyTurn(enemy(), player(), game.mat, game.dice);
    expectRollsUsed(4);
    EXPECT_EQ(enemy().aiMode, AiMode::Attack);
    EXPECT_EQ(enemy().message, "Enemy pressed down Core using Right Hand");
}

}  // namespace
}  // namespace pinfall::test
