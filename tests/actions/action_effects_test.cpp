// What the actions do to limbs: grips, postures and their propagation, fatigue and the flags.
#include <gtest/gtest.h>

#include "action_fixture.h"

namespace pinfall::test {
namespace {

using ActionEffects = ActionFixture;

// The Right Arm starts facing Back, and the rules refuse a Grab with the Right Hand while it does.
// The free push turns the arm along with the hand, so the Grab that follows passes without
// freeRightArm.
TEST_F(ActionEffects, PushForwardTurnsTheArmWithTheHandAndThenGrabPasses) {
    run(PlayerAction::PushForward);
    EXPECT_EQ(own(RightHand).facing, Facing::Forwards);
    EXPECT_EQ(own(RightHand).bend, Bend::Up);
    EXPECT_EQ(own(RightArm).facing, Facing::Forwards);
    // A move of a limb that grips nothing is no contest, so it draws no roll.
    EXPECT_EQ(dice::rollsDrawn(game.dice), 0u);

    run(PlayerAction::Grab, {0});
    EXPECT_EQ(message(), "You grabbed Core on Enemy using Right Hand");
    EXPECT_EQ(own(RightHand).attachedTo, &foe(Core));
    EXPECT_EQ(own(RightHand).fatigue, 1);
    EXPECT_EQ(game.player.selectedAction, ActionCode::Grab);
}

// freeRightArm turns only the arm, and the hand alone is bent Down, so the arm can get its Down
// bend only from the grabbing hand.
TEST_F(ActionEffects, GrabPropagatesTheGrabbingLimb) {
    freeRightArm(game);
    own(RightHand).bend = Bend::Down;
    run(PlayerAction::Grab, {0});
    EXPECT_EQ(own(RightArm).bend, Bend::Down);
    EXPECT_EQ(own(RightArm).facing, own(RightHand).facing);
}

// Both hands start in postures the push must change, so each expectation below shows a real turn.
// The roll of 0 is within Push's limit of 60.
TEST_F(ActionEffects, PushTurnsBothLimbsAndTiresTheTarget) {
    game.player.target = &foe(RightHand);
    own(RightHand).bend = Bend::Down;
    foe(RightHand).facing = Facing::Forwards;
    run(PlayerAction::Push, {0});
    EXPECT_EQ(own(RightHand).facing, Facing::Forwards);
    EXPECT_EQ(own(RightHand).bend, Bend::Up);
    EXPECT_EQ(own(RightArm).facing, Facing::Forwards);  // carried along the own group
    EXPECT_EQ(foe(RightHand).facing, Facing::Back);
    EXPECT_EQ(foe(RightArm).facing, Facing::Back);  // carried along the Enemy's group
    EXPECT_EQ(foe(RightHand).fatigue, 3);
    EXPECT_EQ(own(RightHand).attachedTo, nullptr);
}

// The grip is on the Neck while the target is still the Core: Release opens the hand's grip
// without asking that the target be the gripped limb.
TEST_F(ActionEffects, ReleaseLetsGoOfTheGrip) {
    grip(game, RightHand, Neck);
    run(PlayerAction::Release);
    EXPECT_EQ(own(RightHand).attachedTo, nullptr);
    EXPECT_EQ(game.player.selectedAction, ActionCode::Release);
}

TEST_F(ActionEffects, GrippingMoveRollsAgainstTheTargetWhileTheGrippedLimbMoves) {
    grip(game, RightHand, Neck);
    foe(Core).power = 30;  // the target: 1 - 30 + 75 = 46 wins; against the Neck 75 would lose
    // Two limbs are in play: the Core as target decides the roll, and 46 is within the limit of
    // 50, while the gripped Neck is moved, tired and named in the message.
    run(PlayerAction::PushForward, {75});
    EXPECT_EQ(message(), "You pushed Neck using Right Hand");
    EXPECT_EQ(foe(Neck).facing, Facing::Forwards);
    EXPECT_EQ(foe(Neck).fatigue, 1);
    EXPECT_EQ(foe(Core).facing, Facing::Forwards);  // the Neck's group carries the Core along
    EXPECT_EQ(foe(Core).fatigue, 0);
}

// The two bends are set to opposite values, so a press that bent the gripped limb Down, or copied
// a bend from one limb to the other, would show.
TEST_F(ActionEffects, GrippingPressDownLeavesBothBendsAndPressesTheGroupDown) {
    grip(game, RightHand, Back);
    foe(Back).bend = Bend::Up;
    own(RightHand).bend = Bend::Down;
    run(PlayerAction::PressDown, {0});
    EXPECT_EQ(foe(Back).elevation, Elevation::OnMat);
    EXPECT_EQ(foe(Back).bend, Bend::Up);
    EXPECT_EQ(foe(Core).elevation, Elevation::OnMat);
    EXPECT_EQ(foe(Hips).elevation, Elevation::OnMat);
    EXPECT_EQ(foe(Back).fatigue, 3);
    EXPECT_EQ(own(RightHand).elevation, Elevation::OnMat);
    EXPECT_EQ(own(RightHand).bend, Bend::Down);
    EXPECT_EQ(own(RightArm).elevation, Elevation::OnMat);
}

// Without a grip the press also bends the limb Down, which the gripping press above does not do,
// and it costs no fatigue.
TEST_F(ActionEffects, FreePressDownBendsDown) {
    run(PlayerAction::PressDown);
    EXPECT_EQ(own(RightHand).elevation, Elevation::OnMat);
    EXPECT_EQ(own(RightHand).bend, Bend::Down);
    EXPECT_EQ(own(RightHand).fatigue, 0);
}

// The three moves run on one position, so the Leg's fatigue adds up: 4 from the lift, 2 more from
// the wrench makes 6, and 5 more from the twist makes 11.
TEST_F(ActionEffects, GrippingLiftWrenchAndTwistSetTheirPostures) {
    grip(game, RightHand, LeftLeg);
    // The Leg starts low and bent Down so that the lift has both values to change.
    foe(LeftLeg).elevation = Elevation::OnMat;
    foe(LeftLeg).bend = Bend::Down;
    run(PlayerAction::LiftUp, {0});
    EXPECT_EQ(foe(LeftLeg).elevation, Elevation::InAir);
    EXPECT_EQ(foe(LeftLeg).bend, Bend::Up);
    EXPECT_EQ(foe(LeftLeg).fatigue, 4);

    run(PlayerAction::WrenchBackwards, {0});
    EXPECT_EQ(foe(LeftLeg).facing, Facing::Back);
    EXPECT_EQ(foe(LeftLeg).bend, Bend::Down);
    EXPECT_EQ(foe(LeftFoot).facing, Facing::Back);
    EXPECT_EQ(own(RightHand).facing, Facing::Back);
    EXPECT_EQ(own(RightHand).bend, Bend::Down);
    EXPECT_EQ(foe(LeftLeg).fatigue, 6);

    // Each bend flips from its own value: the Leg's Down and the Hand's Up.
    own(RightHand).bend = Bend::Up;
    run(PlayerAction::Twist, {0});
    EXPECT_EQ(message(), "You twisted Left Leg Up using Right Hand");
    EXPECT_EQ(foe(LeftLeg).bend, Bend::Up);
    EXPECT_EQ(own(RightHand).bend, Bend::Down);
    EXPECT_EQ(foe(LeftLeg).fatigue, 11);
}

// Twist flips the bend, so two in a row restore it. Each free twist costs 3 and the turn starts at
// 0, which gives 6.
TEST_F(ActionEffects, TwistTwiceReturnsTheBendAndCostsSix) {
    game.player.usingLimb = &own(Hips);
    run(PlayerAction::Twist);
    EXPECT_EQ(message(), "You twisted Hips Down");
    EXPECT_EQ(own(Core).bend, Bend::Down);
    run(PlayerAction::Twist);
    EXPECT_EQ(message(), "You twisted Hips Up");
    EXPECT_EQ(own(Hips).bend, Bend::Up);
    EXPECT_EQ(game.currentTurn, 6);
}

TEST_F(ActionEffects, FailedGrippingMoveMovesNothing) {
    grip(game, RightHand, Core);
    // 99 is above LiftUp's limit of 45, so the contest is lost and both limbs keep the posture
    // they started with.
    run(PlayerAction::LiftUp, {99});
    EXPECT_EQ(foe(Core).elevation, Elevation::InAir);
    EXPECT_EQ(foe(Core).bend, Bend::Up);
    EXPECT_EQ(own(RightHand).elevation, Elevation::InAir);
    EXPECT_EQ(foe(Core).fatigue, 0);
}

// For the holds a high result wins: 99 is above 55. An unbraced value of 0 marks the limb as
// braced; the Enemy's hand still has to be removed by another action.
TEST_F(ActionEffects, ResistBracesAndTiresTheLimbButKeepsTheGrip) {
    grippedBy(game, LeftHand, RightHand);
    run(PlayerAction::Resist, {99});
    EXPECT_EQ(own(RightHand).unbraced, 0);
    EXPECT_EQ(own(RightHand).fatigue, 3);
    EXPECT_EQ(foe(LeftHand).attachedTo, &own(RightHand));
}

TEST_F(ActionEffects, RemoveTakesTheLowestGrippingLimbFirst) {
    game.player.usingLimb = &own(Core);
    // The Left Hand grips first but the Right Hand is removed first, so the choice follows the
    // order of the limbs and not that of the grips. Each run removes a single grip.
    grippedBy(game, LeftHand, Core);
    grippedBy(game, RightHand, Core);
    run(PlayerAction::RemoveAttachedLimb, {99});
    EXPECT_EQ(message(), "You removed Right Hand from your Core");
    EXPECT_EQ(foe(RightHand).attachedTo, nullptr);
    EXPECT_EQ(foe(LeftHand).attachedTo, &own(Core));
    run(PlayerAction::RemoveAttachedLimb, {99});
    EXPECT_EQ(message(), "You removed Left Hand from your Core");
    EXPECT_EQ(foe(LeftHand).attachedTo, nullptr);
}

TEST_F(ActionEffects, HoldDownSetsBothFlagsAndTiresBothLimbs) {
    grip(game, RightHand, Core);
    foe(Core).unbraced = 0;  // the braced Core costs the hand one more point through the roll
    run(PlayerAction::HoldDownLimb, {99});
    EXPECT_EQ(foe(Core).heldDown, 1);
    EXPECT_EQ(own(RightHand).unbraced, 0);
    EXPECT_EQ(foe(Core).fatigue, 3);
    // The hand's 3 points are 1 from rolling against the braced Core and 2 from the hold itself.
    EXPECT_EQ(own(RightHand).fatigue, 3);
    EXPECT_EQ(own(RightHand).attachedTo, &foe(Core));
}

TEST_F(ActionEffects, HoldsWorkOutOfReach) {
    // Grips have not yet been dropped by the pass: the holds themselves never test reach.
    enemyAway(game);
    grippedBy(game, LeftHand, RightHand);
    // At this distance Grab, Push and Release answer that the target is not in range, but Resist
    // still rolls, and 99 wins.
    run(PlayerAction::Resist, {99});
    EXPECT_EQ(message(), "Resisting at Right Hand");
}

}  // namespace
}  // namespace pinfall::test
