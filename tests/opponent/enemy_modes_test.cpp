// The Enemy's modes at their boundaries, the grab's and the push's choice of limbs, the replies to
// the Player's grips, and the moves that work a gripped Player limb.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <set>

#include "enemy_fixture.h"
#include "rules/turn_clock.h"

namespace pinfall::test {
namespace {

// Runs one mode with a scripted modeRoll followed by the given rolls.
struct ModeFixture : EnemyFixture {
    // The working data is taken when this is called, so grips, postures and positions must be set
    // up before it. The mode roll goes to the front because runMode draws it before the rolls of
    // the move it chooses. The list is a copy, so a caller can still count its own rolls.size() +
    // 1 afterwards.
    void runWith(int modeRoll, std::vector<int> rolls = {}) {
        EnemyTurn turn = stock();
        rolls.insert(rolls.begin(), modeRoll);
        dice::scriptRolls(game.dice, rolls);
        runMode(turn);
    }
};

using AttackTest = ModeFixture;

TEST_F(AttackTest, GrabsAboveSeventy) {
    // 71 is the lowest mode roll that grabs, and 75 the highest contest roll that wins with power
    // 1 on both sides; the next test fails with 76.
    runWith(71, {75});
    expectRollsUsed(2);
    EXPECT_EQ(enemy().message, "Enemy grabbed Core using Right Hand");
    EXPECT_EQ(mine(RightHand).attachedTo, &theirs(Core));
    EXPECT_EQ(mine(RightHand).fatigue, 1);
    EXPECT_EQ(enemy().selectedAction, ActionCode::Grab);
    // A grab that succeeds moves the Enemy to Control, where later turns work the limb it holds.
    EXPECT_EQ(enemy().aiMode, AiMode::Control);
}

TEST_F(AttackTest, AFailedGrabStaysInAttackAndSkipsTheReplyToGrips) {
    grip(theirs(LeftHand), mine(Neck));
    runWith(71, {76});
    expectRollsUsed(2);
    // Replying to a grip starts by picking one, so zero picks show that the Player's grip on the
    // Neck was never looked at.
    EXPECT_EQ(dice::picksDrawn(game.dice), 0u);
    EXPECT_EQ(enemy().message, "Failed to grab Core");
    EXPECT_EQ(mine(RightHand).attachedTo, nullptr);
    EXPECT_EQ(enemy().aiMode, AiMode::Attack);
}

TEST_F(AttackTest, ANewGrabMovesAnExistingGrip) {
    // A limb holds at most one other through attachedTo, so the new grab simply replaces the old
    // grip.
    grip(mine(RightHand), theirs(LeftFoot));
    runWith(71, {0});
    EXPECT_EQ(mine(RightHand).attachedTo, &theirs(Core));
}

class AttackPushTest : public ModeFixture, public ::testing::WithParamInterface<int> {};

TEST_P(AttackPushTest, PushesFromThirtyOneToSeventy) {
    // Using the Back (3), at the Right Arm (5).
    runWith(GetParam(), {3, 5, 60});
    // The four rolls are the mode roll, the limb to push with, the limb to push at, and the
    // contest.
    expectRollsUsed(4);
    EXPECT_EQ(enemy().message, "Enemy pushed at Right Arm using Back");
    EXPECT_EQ(enemy().usingLimb, &mine(Back));
    EXPECT_EQ(enemy().target, &theirs(RightArm));
    EXPECT_EQ(enemy().selectedAction, ActionCode::Push);
    EXPECT_EQ(enemy().aiMode, AiMode::Attack);
    EXPECT_EQ(mine(Back).facing, Facing::Forwards);
    EXPECT_EQ(mine(Core).facing, Facing::Forwards);  // the Back's group follows
    EXPECT_EQ(mine(Back).fatigue, 1);
    EXPECT_EQ(theirs(RightArm).facing, Facing::Back);
    EXPECT_EQ(theirs(RightArm).fatigue, 3);
}

// Both ends of the pushing range are run: 71 would grab and 30 would hesitate.
INSTANTIATE_TEST_SUITE_P(Boundaries, AttackPushTest, ::testing::Values(70, 31));

TEST_F(AttackTest, AFailedPushChangesOnlyTheMessageAndTheLimbs) {
    // A fresh Right Arm already faces Back, which is where a push turns it. Facing it Forwards
    // first makes a push that wrongly took effect visible.
    theirs(RightArm).facing = Facing::Forwards;
    // 61 is the lowest contest roll that loses a push; 60 wins in the test above.
    runWith(50, {3, 5, 61});
    EXPECT_EQ(enemy().message, "Failed to push Right Arm");
    EXPECT_EQ(theirs(RightArm).facing, Facing::Forwards);
    EXPECT_EQ(theirs(RightArm).fatigue, 0);
    EXPECT_EQ(enemy().usingLimb, &mine(Back));
}

TEST_F(AttackTest, HesitatesAtThirtyAndStillAnswersGrips) {
    grip(theirs(LeftHand), mine(Neck));
    // The only grip is at index 0 of the list picked from. Hesitating, unlike a failed grab, still
    // leads on to the reply, where 71 is enough to break the grip.
    dice::scriptPicks(game.dice, {0});
    runWith(30, {71});
    expectRollsUsed(2);
    EXPECT_EQ(enemy().message, "Enemy hesitated too much");
    EXPECT_EQ(theirs(LeftHand).attachedTo, nullptr);
}

TEST_F(AttackTest, ClosesInBeforeTheReachTest) {
    placeAt(player(), 10, 13);  // two rows below the Enemy: out of reach
    runWith(71, {0});
    // The Enemy arrives in cell 251 and the Player stands in 270, a difference of 19, so the grab
    // later in the same turn is within reach.
    EXPECT_EQ(enemy().x, 11);
    EXPECT_EQ(enemy().y, 12);
    EXPECT_EQ(enemy().message, "Enemy grabbed Core using Right Hand");
}

TEST_F(AttackTest, StepsOffASharedCell) {
    placeAt(player(), 10, 11);
    runWith(0);
    // Both stood in cell 230; the Enemy has moved one row down, to x 10, y 12.
    EXPECT_EQ(enemy().cell, 250);
}

// The second contest is drawn only after the first is lost, so letsGo and braces are never both
// true.
struct AnswerCase {
    int firstContest;
    int secondContest;  // -1: not drawn
    bool letsGo;
    bool braces;
};

class AnswerGripsTest : public ModeFixture, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(AnswerGripsTest, LetsGoAboveSeventyOrBracesAboveFiftyFive) {
    const AnswerCase c = GetParam();
    grip(theirs(RightHand), mine(Hips));
    grip(theirs(LeftHand), mine(Neck));
    // Whatever the reply does, the text at the end is the hesitation's, so the reply in Attack
    // adds no message of its own.
    enemy().message = "earlier";
    std::vector<int> rolls{c.firstContest};
    if (c.secondContest >= 0) rolls.push_back(c.secondContest);
    dice::scriptPicks(game.dice, {1});  // the Left Hand's grip on the Neck
    runWith(0, rolls);
    // The extra one is the mode roll that runWith puts in front.
    expectRollsUsed(rolls.size() + 1);
    // Comparing the condition with the expected flag checks both directions: the grip is gone when
    // it should be, and still there when it shouldn't.
    EXPECT_EQ(theirs(LeftHand).attachedTo == nullptr, c.letsGo);
    // A limb starts with unbraced at 1, and bracing sets it to 0.
    EXPECT_EQ(mine(Neck).unbraced == 0, c.braces);
    EXPECT_EQ(enemy().selectedAction == ActionCode::Resist, c.braces);
    // Only the picked grip is answered; the other one stays even when the contest is won.
    EXPECT_EQ(theirs(RightHand).attachedTo, &mine(Hips));
    EXPECT_EQ(enemy().message, "Enemy hesitated too much");
}

// 71 wins the first contest outright. 70 loses it and goes on to the second, where 56 braces the
// limb and 55 does nothing.
INSTANTIATE_TEST_SUITE_P(Boundaries, AnswerGripsTest,
                         ::testing::Values(AnswerCase{71, -1, true, false},
                                           AnswerCase{70, 56, false, true},
                                           AnswerCase{70, 55, false, false}));

TEST_F(AttackTest, OutOfReachGrabTakesNewLimbsButPushDoesNot) {
    placeAt(player(), 15, 15);
    // Power 0 makes the Neck the weakest limb, so the grab's choice can be told from the Right
    // Hand the Enemy starts with.
    mine(Neck).power = 0;
    EnemyTurn turn = stock();
    // Called directly, because runMode would first bring the Enemy a step closer.
    EXPECT_FALSE(enemyGrab(turn));
    EXPECT_EQ(enemy().message, "Enemy tried to grab you but was out of range");
    EXPECT_EQ(enemy().usingLimb, &mine(Neck));
    EXPECT_EQ(enemy().target, &theirs(Core));
    EXPECT_EQ(enemy().selectedAction, ActionCode::Grab);

    // Another target is set so that a push that chose limbs would show. The push draws its limbs
    // by roll, and out of reach it stops before those rolls: the Neck and the Left Foot stay
    // selected.
    enemy().target = &theirs(LeftFoot);
    EXPECT_FALSE(enemyPush(turn));
    EXPECT_EQ(enemy().message, "Enemy tried to push you but was out of range");
    EXPECT_EQ(enemy().usingLimb, &mine(Neck));
    EXPECT_EQ(enemy().target, &theirs(LeftFoot));
    EXPECT_EQ(enemy().selectedAction, ActionCode::Push);
    EXPECT_EQ(dice::rollsDrawn(game.dice), 0u);
}

// The powers are given as a function because the cases are made before any fixture has built its
// Enemy; the test applies it to the Enemy it then has.
struct GrabLimbCase {
    const char* name;
    std::function<void(Wrestler& enemy)> powers;
    int expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// GrabLimbCase. Without it a failing case would be printed as raw bytes instead of its name.
void PrintTo(const GrabLimbCase& c, std::ostream* out) {
    *out << c.name;
}

class GrabLimbTest : public ModeFixture, public ::testing::WithParamInterface<GrabLimbCase> {};

TEST_P(GrabLimbTest, GrabsWithTheWeakestLimbButNeverTheCoreBackOrHips) {
    GetParam().powers(enemy());
    EnemyTurn turn = stock();
    // The outcome of the roll doesn't matter here: the limb is selected before it, as the grab out
    // of reach shows.
    dice::scriptRolls(game.dice, {99});
    enemyGrab(turn);
    EXPECT_EQ(enemy().usingLimb, &mine(GetParam().expected));
}

void allPowers(Wrestler& enemy, int power) {
    for (Limb& limb : enemy.limbs) limb.power = power;
}

// The Core, Back and Hips give way to the Right Hand, even when it is no weaker than the other
// limbs: in WeakestBack it is chosen with power 5. Equal powers throughout lead to the Right Hand
// as well.
INSTANTIATE_TEST_SUITE_P(Choices, GrabLimbTest,
                         ::testing::Values(GrabLimbCase{"AllEqualIsTheCore", [](Wrestler&) {},
                                                        RightHand},
                                           GrabLimbCase{"WeakestLeftArm",
                                                        [](Wrestler& e) {
                                                            allPowers(e, 5);
                                                            // The Left Arm and Left Hand tie at 2, and the arm
                                                            // is expected, so this case also fixes how a tie is
                                                            // settled.
                                                            e.limb(LeftArm).power = 2;
                                                            e.limb(LeftHand).power = 2;
                                                        },
                                                        LeftArm},
                                           GrabLimbCase{"WeakestLeftFoot",
                                                        [](Wrestler& e) {
                                                            allPowers(e, 5);
                                                            e.limb(LeftFoot).power = 1;
                                                        },
                                                        LeftFoot},
                                           GrabLimbCase{"WeakestBack",
                                                        [](Wrestler& e) {
                                                            allPowers(e, 5);
                                                            e.limb(Back).power = 1;
                                                        },
                                                        RightHand},
                                           GrabLimbCase{"WeakestHips",
                                                        [](Wrestler& e) {
                                                            allPowers(e, 5);
                                                            e.limb(Hips).power = 1;
                                                        },
                                                        RightHand}),
                         [](const auto& info) { return std::string(info.param.name); });

struct TargetCase {
    const char* name;
    std::vector<int> grounded;  // Player limbs on the mat; all others in the air
    int expected;               // -1: no position matches
};

void PrintTo(const TargetCase& c, std::ostream* out) {
    *out << c.name;
}

class GrabTargetTest : public ModeFixture, public ::testing::WithParamInterface<TargetCase> {};

// The cases show what each limb has to be for the walk to stop at it: the Neck, Left Leg and Right
// Foot on the mat, the others in the air. The Neck comes before the Core, since it is taken in
// NeckOnTheMat although the Core is in the air and would match too.
TEST_P(GrabTargetTest, WalksAiLimbOrderForTheElevationSought) {
    for (Limb& limb : player().limbs) limb.elevation = Elevation::InAir;
    for (int id : GetParam().grounded) theirs(id).elevation = Elevation::OnMat;
    // The target is set beforehand because a walk without a match keeps it; an expected -1 stands
    // for this limb.
    enemy().target = &theirs(RightHand);
    EnemyTurn turn = stock();
    dice::scriptRolls(game.dice, {99});
    enemyGrab(turn);
    const int expected = GetParam().expected;
    EXPECT_EQ(enemy().target, &theirs(expected < 0 ? RightHand : expected));
}

// Later cases put more limbs on the mat so that the walk passes them. In LeftFootInTheAir the
// Core, Hips, Back and Right Leg are down and don't match, the Left Leg and Right Foot are up and
// don't match either, and the Left Foot is the first that does.
INSTANTIATE_TEST_SUITE_P(
    Walk, GrabTargetTest,
    ::testing::Values(
        TargetCase{"FreshPlayerGivesCore", {RightFoot, LeftFoot}, Core},
        TargetCase{"NeckOnTheMat", {Neck, RightFoot}, Neck},
        TargetCase{"LeftLegOnTheMat", {Core, Hips, Back, RightLeg, LeftLeg}, LeftLeg},
        TargetCase{"RightFootOnTheMat", {Core, Hips, Back, RightLeg, RightFoot}, RightFoot},
        TargetCase{"LeftFootInTheAir", {Core, Hips, Back, RightLeg}, LeftFoot},
        TargetCase{"LeftHandLast",
                   {Core, Hips, Back, RightLeg, LeftFoot, LeftArm, RightArm, RightHand},
                   LeftHand},
        TargetCase{"NothingMatches",
                   {Core, Hips, Back, RightLeg, LeftFoot, LeftArm, RightArm, RightHand, LeftHand},
                   -1}),
    [](const auto& info) { return std::string(info.param.name); });

// The Enemy's grab turns its blocking postures around before its roll, whatever the roll; its
// push only after a roll that wins. The grab with the Right Hand finds the Right Arm facing Back;
// the push with the Core (draw 0, at the Core) finds the Right Foot in the air.
TEST_F(AttackTest, TheGrabConsultsItsRulesBeforeTheRollAndThePushAfterIt) {
    struct RuleOrderCase {
        const char* label;
        bool grab;
        int roll;
        bool wentThrough;
        Facing rightArmFacing;
        Elevation rightFootElevation;
    };
    const RuleOrderCase cases[] = {
        // The won grab hands the Right Hand's posture (facing Back) on to the Right Arm.
        {"grab that wins", true, 75, true, Facing::Back, Elevation::InAir},
        {"grab that fails", true, 76, false, Facing::Forwards, Elevation::InAir},
        // The won push hands the Core's posture on to its group, the Right Foot among them.
        {"push that wins", false, 60, true, Facing::Back, Elevation::InAir},
        {"push that fails", false, 61, false, Facing::Back, Elevation::InAir},
    };
    for (const RuleOrderCase& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case turns postures around, so the Enemy is built afresh. The build draws rolls of
        // its own, so the dice are cleared after it, or expectRollsUsed would count them.
        buildEnemy(enemy(), player(), 0, game.dice);
        dice::clearScript(game.dice);
        // A new Enemy has its feet on the mat, so the foot must be lifted for the push to find it
        // in the air.
        mine(RightFoot).elevation = Elevation::InAir;
        mine(Core).elevation = Elevation::InAir;
        EnemyTurn turn = stock();
        if (c.grab) {
            dice::scriptRolls(game.dice, {c.roll});
            EXPECT_EQ(enemyGrab(turn), c.wentThrough);
        } else {
            // The first two rolls choose the limbs and the third is the contest, whereas a grab
            // chooses its limbs without a roll and needs just the contest.
            dice::scriptRolls(game.dice, {0, 0, c.roll});
            EXPECT_EQ(enemyPush(turn), c.wentThrough);
        }
        EXPECT_EQ(mine(RightArm).facing, c.rightArmFacing);
        EXPECT_EQ(mine(RightFoot).elevation, c.rightFootElevation);
        expectRollsUsed(c.grab ? 1 : 3);
    }
}

TEST_F(AttackTest, APushNeverInvolvesALeftFoot) {
    // The fixed seed gives the same draws on every run, so the two sets can't vary from run to
    // run.
    dice::seedFixed(game.dice, 12345);
    std::set<int> users;
    std::set<int> targets;
    for (int round = 0; round < 2000; ++round) {
        EnemyTurn turn = stock();
        // Without runMode the Enemy takes no step between rounds. That matters because a push out
        // of reach draws no limbs and would add nothing new to the sets.
        enemyPush(turn);
        users.insert(enemy().usingLimb->id);
        targets.insert(enemy().target->id);
    }
    // The ids run from 0 to 11 and the Left Foot is 11, so a full set of 0 to 10 shows that the
    // other limbs all come up and the Left Foot doesn't.
    const std::set<int> elevenLimbs{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    EXPECT_EQ(users, elevenLimbs);
    EXPECT_EQ(targets, elevenLimbs);
}

using ControlTest = ModeFixture;

TEST_F(ControlTest, TwistsAGroundedLimbAndReturnsToAttack) {
    enemy().aiMode = AiMode::Control;
    grip(mine(RightHand), theirs(RightLeg));
    // The held limb's elevation decides the move: on the mat it is twisted, in the air it is
    // pressed down.
    theirs(RightLeg).elevation = Elevation::OnMat;
    // 31 is the lowest mode roll that works a grip, and 40 the highest contest roll that wins a
    // twist; 41 fails below.
    runWith(31, {40});
    expectRollsUsed(2);
    EXPECT_EQ(theirs(RightLeg).bend, Bend::Down);
    EXPECT_EQ(theirs(RightFoot).bend, Bend::Down);  // the Right Leg's group follows
    // The gripping limb bends together with the limb it twists, and its own group follows it.
    EXPECT_EQ(mine(RightHand).bend, Bend::Down);
    EXPECT_EQ(mine(RightArm).bend, Bend::Down);
    EXPECT_EQ(theirs(RightLeg).fatigue, 5);
    EXPECT_EQ(enemy().message, "Enemy twisted Right Leg Down using Right Hand");
    EXPECT_EQ(enemy().selectedAction, ActionCode::Twist);
    EXPECT_EQ(enemy().aiMode, AiMode::Attack);
}

TEST_F(ControlTest, AFailedTwistStaysInControl) {
    enemy().aiMode = AiMode::Control;
    grip(mine(RightHand), theirs(RightLeg));
    theirs(RightLeg).elevation = Elevation::OnMat;
    // Control has no further step above 31: a mode roll of 99 works the grip in the same way.
    runWith(99, {41});
    EXPECT_EQ(theirs(RightLeg).bend, Bend::Up);
    EXPECT_EQ(enemy().message, "Enemy failed to twist attached Right Leg");
    EXPECT_EQ(enemy().aiMode, AiMode::Control);
}

TEST_F(ControlTest, PressesDownALimbInTheAirAndStaysInControl) {
    enemy().aiMode = AiMode::Control;
    grip(mine(RightHand), theirs(Core));
    // With two grips only one is worked, so the checks below concern the Neck and the Back, not
    // the Right Hand and the Core.
    grip(mine(Neck), theirs(Back));  // a higher priority than the Right Hand
    // 60 is the highest contest roll that wins a press; the next test fails with 61.
    runWith(31, {60});
    expectRollsUsed(2);
    EXPECT_EQ(theirs(Back).elevation, Elevation::OnMat);
    EXPECT_EQ(theirs(Hips).elevation, Elevation::OnMat);  // the Back's group follows
    EXPECT_EQ(mine(Neck).elevation, Elevation::OnMat);
    EXPECT_EQ(mine(Core).elevation, Elevation::OnMat);  // and the Neck's
    // Pressing changes the elevation and leaves the bend alone, so bending the limb down takes
    // another turn.
    EXPECT_EQ(theirs(Back).bend, Bend::Up);
    EXPECT_EQ(mine(Neck).fatigue, 2);
    EXPECT_EQ(theirs(Back).fatigue, 3);
    EXPECT_EQ(enemy().message, "Enemy pressed down Back using Neck");
    EXPECT_EQ(enemy().selectedAction, ActionCode::PressDown);
    // Staying in Control, unlike after a twist that succeeds, lets the next turn twist the limb
    // now lying on the mat.
    EXPECT_EQ(enemy().aiMode, AiMode::Control);

    // Next turn the grounded Back is twisted down: the Player is pinned.
    runWith(31, {0});
    EXPECT_EQ(enemy().message, "Enemy twisted Back Down using Neck");
    EXPECT_TRUE(isPinned(player()));
}

TEST_F(ControlTest, AFailedPressDown) {
    enemy().aiMode = AiMode::Control;
    grip(mine(RightHand), theirs(Core));
    runWith(31, {61});
    EXPECT_EQ(theirs(Core).elevation, Elevation::InAir);
    EXPECT_EQ(enemy().message, "Failed to press down attached Core");
}

TEST_F(ControlTest, GrippingNothingLeavesSilentlyOrHesitates) {
    enemy().aiMode = AiMode::Control;
    // The text is set beforehand to show that leaving Control without a grip doesn't touch it.
    enemy().message = "earlier";
    runWith(31);
    expectRollsUsed(1);
    EXPECT_EQ(enemy().aiMode, AiMode::Attack);
    EXPECT_EQ(enemy().message, "earlier");

    // The first half ended in Attack, so Control has to be set again.
    enemy().aiMode = AiMode::Control;
    dice::clearScript(game.dice);
    // With 30 the Enemy hesitates before it comes to its grips, so having none doesn't send it
    // back to Attack.
    runWith(30);
    EXPECT_EQ(enemy().aiMode, AiMode::Control);
    EXPECT_EQ(enemy().message, "Enemy hesitated too much");
}

TEST_F(ControlTest, ApproachesButNeverStepsOff) {
    enemy().aiMode = AiMode::Control;
    placeAt(player(), 10, 11);
    runWith(30);
    // On a shared cell the Enemy stays in 230, where Attack and Rest would step off to 250.
    EXPECT_EQ(enemy().cell, 230);
    placeAt(player(), 5, 11);
    runWith(30);
    // One step leads from x 10, y 11 to x 9, y 10: a column nearer, and a row off although both
    // stood in row 11.
    EXPECT_EQ(enemy().x, 9);
    EXPECT_EQ(enemy().y, 10);
}

using RestTest = ModeFixture;

TEST_F(RestTest, RestsQuietlyAboveSixtyAndHesitatesAtSixty) {
    enemy().aiMode = AiMode::Rest;
    runWith(61);
    EXPECT_EQ(enemy().message, "Enemy resting!");
    runWith(60);
    EXPECT_EQ(enemy().message, "Enemy hesitated too much");
    EXPECT_EQ(enemy().aiMode, AiMode::Rest);
    // Each run draws its mode roll and nothing more; the count goes on across both runs.
    expectRollsUsed(2);
}

TEST_F(RestTest, ClosesInLikeAttack) {
    enemy().aiMode = AiMode::Rest;
    placeAt(player(), 10, 11);
    runWith(61);
    // Rest steps off a shared cell just as Attack does, down to x 10, y 12.
    EXPECT_EQ(enemy().cell, 250);
}

// The three outcomes each leave their own message, unlike the replies in Attack, and the grip
// breaks from 66 on instead of 71.
struct ShakeCase {
    int firstContest;
    int secondContest;  // -1: not drawn
    const char* message;
};

class ShakeOffTest : public ModeFixture, public ::testing::WithParamInterface<ShakeCase> {};

TEST_P(ShakeOffTest, RemovesAboveSixtyFiveOrResistsAboveFiftyFive) {
    const ShakeCase c = GetParam();
    enemy().aiMode = AiMode::Rest;
    grip(theirs(RightHand), mine(Neck));
    std::vector<int> rolls{c.firstContest};
    if (c.secondContest >= 0) rolls.push_back(c.secondContest);
    dice::scriptPicks(game.dice, {0});
    // A mode roll of 99 would end with the resting message, so finding the case's message shows
    // that the reply writes its text last.
    runWith(99, rolls);
    expectRollsUsed(rolls.size() + 1);
    EXPECT_EQ(enemy().message, c.message);
    // A second contest of -1 marks the case whose first contest is won, the only one that frees
    // the Neck.
    EXPECT_EQ(theirs(RightHand).attachedTo == nullptr, c.secondContest < 0);
    // Only 56 passes this: 55 loses, and -1 means that no second contest took place.
    const bool resisting = c.secondContest > 55;
    EXPECT_EQ(mine(Neck).unbraced == 0, resisting);
    EXPECT_EQ(enemy().selectedAction == ActionCode::Resist, resisting);
}

// 66 is the lowest roll that removes the hand. After a 65, the second contest decides between
// resisting at 56 and a failed attempt at 55.
INSTANTIATE_TEST_SUITE_P(
    Boundaries, ShakeOffTest,
    ::testing::Values(ShakeCase{66, -1, "Target removed Right Hand from their Neck"},
                      ShakeCase{65, 56, "Enemy resisting at Neck"},
                      ShakeCase{65, 55, "Target tried to remove Right Hand from their Neck"}));

}  // namespace
}  // namespace pinfall::test
