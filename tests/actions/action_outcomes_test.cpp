// Every action at its threshold, and what every outcome of every action costs and says.
#include <gtest/gtest.h>

#include "action_fixture.h"

namespace pinfall::test {
namespace {

// Leaves the start position as it is: the Right Hand in use, the Core as target, no grips, and the
// Right Arm facing Back.
void nothing(Game&) {}
void grippingCore(Game& g) {
    grip(g, RightHand, Core);
}
void grippedByLeftHand(Game& g) {
    grippedBy(g, LeftHand, RightHand);
}

// One contested action with the position that lets it reach its roll. The setup must also satisfy
// the action's rules, since a refusal would give neither of the two texts; that is why Grab needs
// freeRightArm.
struct ThresholdCase {
    PlayerAction action;
    Position setup;
    int threshold;
    // False means a result up to and including the threshold wins; true means only a result above
    // it does. The actions that move or take hold of a limb use the first, the three holds at the
    // end of the table the second.
    bool winsAbove;
    const char* winText;
    const char* loseText;
};

// With every power 1 and no fatigue or flags the contest result is the drawn value itself.
const ThresholdCase kThresholdCases[] = {
    {PlayerAction::Grab, freeRightArm, 80, false, "You grabbed Core on Enemy using Right Hand",
     "Failed to grab Core"},
    {PlayerAction::Push, nothing, 60, false, "You pushed at Core on Enemy using Right Hand",
     "Failed to push Core"},
    {PlayerAction::PushForward, grippingCore, 50, false, "You pushed Core using Right Hand",
     "Failed to push attached Core"},
    {PlayerAction::WrenchBackwards, grippingCore, 50, false,
     "You wrenched Core back using Right Hand", "Failed to wrench attached Core"},
    {PlayerAction::LiftUp, grippingCore, 45, false, "You lifted Core using Right Hand",
     "Failed to lift attached Core"},
    {PlayerAction::PressDown, grippingCore, 40, false, "You pressed down Core using Right Hand",
     "Failed to press down attached Core"},
    {PlayerAction::Twist, grippingCore, 30, false, "You twisted Core Down using Right Hand",
     "Failed to twist attached Core"},
    {PlayerAction::Resist, grippedByLeftHand, 55, true, "Resisting at Right Hand",
     "Failed to resist at Right Hand"},
    {PlayerAction::RemoveAttachedLimb, grippedByLeftHand, 55, true,
     "You removed Left Hand from your Right Hand",
     "You failed to remove Left Hand from your Right Hand"},
    {PlayerAction::HoldDownLimb, grippingCore, 50, true,
     "You are holding down Core with Right Hand", "Failed to hold down Core"},
};

// Each action is tried on the threshold and one above it, where the outcome has to flip. Grab wins
// at 80 and loses at 81; Resist loses at 55 and wins at 56.
TEST(ActionThresholds, ResultAtAndAboveTheThresholdFallOnTheirSides) {
    for (const ThresholdCase& c : kThresholdCases) {
        for (int p : {c.threshold, c.threshold + 1}) {
            SCOPED_TRACE(std::string(c.winText) + " at " + std::to_string(p));
            // Every roll gets a new Game, because the run before it may have changed grips,
            // postures, fatigue and the turn.
            Game game;
            startPosition(game);
            c.setup(game);
            dice::scriptRolls(game.dice, {p});
            runPlayerAction(game, c.action);
            const bool wins = c.winsAbove ? p > c.threshold : p <= c.threshold;
            EXPECT_EQ(game.player.message, wins ? c.winText : c.loseText);
            // One draw per contest: a second one would use up a roll that scripted tests mean for
            // the next action.
            EXPECT_EQ(dice::rollsDrawn(game.dice), 1u);
        }
    }
}

// Release is the one gripping action that is no contest, so it stands outside the table and the
// count of draws must be 0.
TEST(ActionThresholds, ReleaseNeedsNoRoll) {
    Game game;
    startPosition(game);
    grippingCore(game);
    runPlayerAction(game, PlayerAction::Release);
    EXPECT_EQ(game.player.message, "You released Core on Enemy using Right Hand");
    EXPECT_EQ(dice::rollsDrawn(game.dice), 0u);
}

// One outcome of one action. The same action appears several times, since its cost can depend on
// whether it was won, lost or refused.
struct CostCase {
    const char* label;
    PlayerAction action;
    Position setup;
    // An empty list says that the action must end before any contest, or needs none.
    std::vector<int> rolls;  // drawn exactly, no more
    int cost;
    const char* message;
};

// Raising the Right Foot breaks a rule for pushing with the Core, so both Push and PushForward are
// refused. Push still draws its roll first; the free PushForward draws none.
void useCoreFootUp(Game& g) {
    use(g, Core);
    own(g, RightFoot).elevation = Elevation::InAir;
}

// Costs do not follow a single pattern. Grab and Push are free unless they succeed, while a lost
// gripping move is still charged. LiftUp is dearer when the gripping lift wins, 7 against 4. A
// refusal by the rules costs nothing, except for Twist, which charges its 3 points even then. The
// holds cost the same whether won, lost or without a grip to work on. A Grab or Push refused by
// the rules still needs a scripted roll, as the contest comes before the rules.
const CostCase kCostCases[] = {
    {"grab wins",
     PlayerAction::Grab,
     freeRightArm,
     {0},
     2,
     "You grabbed Core on Enemy using Right Hand"},
    {"grab loses the roll", PlayerAction::Grab, freeRightArm, {99}, 0, "Failed to grab Core"},
    {"grab out of reach", PlayerAction::Grab, enemyAway, {}, 0, "Not in range of target!"},
    {"grab out of reach with the Hips",
     PlayerAction::Grab,
     [](Game& g) {
         // Two reasons to refuse at once: the Enemy is away and the Hips cannot grab. The expected
         // message shows that reach is tested first; the next case gives the other message with
         // the Enemy near.
         enemyAway(g);
         use(g, Hips);
     },
     {},
     0,
     "Not in range of target!"},
    {"grab with the Hips",
     PlayerAction::Grab,
     [](Game& g) { use(g, Hips); },
     {},
     0,
     "You can't grab with Hips"},
    {"grab while gripping",
     PlayerAction::Grab,
     grippingCore,
     {},
     0,
     "You can't grab Right Hand attached to Core"},
    {"grab refused by the rules",
     PlayerAction::Grab,
     nothing,
     {0},
     0,
     "Can't do action Right Arm is Back"},
    {"push wins",
     PlayerAction::Push,
     nothing,
     {0},
     6,
     "You pushed at Core on Enemy using Right Hand"},
    {"push loses the roll", PlayerAction::Push, nothing, {99}, 0, "Failed to push Core"},
    {"push out of reach", PlayerAction::Push, enemyAway, {}, 0, "Not in range of target!"},
    {"push while gripping",
     PlayerAction::Push,
     grippingCore,
     {},
     0,
     "You can't push Right Hand attached to Core"},
    {"push refused by the rules",
     PlayerAction::Push,
     useCoreFootUp,
     {0},
     0,
     "Can't do action Right Foot is In Air"},
    {"release of another target",
     PlayerAction::Release,
     [](Game& g) {
         // The hand grips the Core but the aim is moved to the Neck. The message names the target
         // and not the limb let go, and the release succeeds for 1 point.
         grippingCore(g);
         aim(g, Neck);
     },
     {},
     1,
     "You released Neck on Enemy using Right Hand"},
    {"release out of reach",
     PlayerAction::Release,
     [](Game& g) {
         // The grip is set directly and stays while the Enemy is moved away, so this reaches the
         // range test of Release with a hand that is still attached.
         grippingCore(g);
         enemyAway(g);
     },
     {},
     0,
     "Not in range of target!"},
    {"release of nothing",
     PlayerAction::Release,
     nothing,
     {},
     0,
     "You can't release Right Hand unattached"},
    {"push forward free",
     PlayerAction::PushForward,
     nothing,
     {},
     6,
     "You pushed your Right Hand forward"},
    {"push forward gripping wins",
     PlayerAction::PushForward,
     grippingCore,
     {0},
     6,
     "You pushed Core using Right Hand"},
    {"push forward gripping loses",
     PlayerAction::PushForward,
     grippingCore,
     {99},
     6,
     "Failed to push attached Core"},
    {"push forward refused",
     PlayerAction::PushForward,
     useCoreFootUp,
     {},
     0,
     "Can't do action Right Foot is In Air"},
    {"wrench free",
     PlayerAction::WrenchBackwards,
     nothing,
     {},
     4,
     "You wrenched your Right Hand back"},
    {"wrench gripping loses",
     PlayerAction::WrenchBackwards,
     grippingCore,
     {99},
     4,
     "Failed to wrench attached Core"},
    {"wrench refused",
     PlayerAction::WrenchBackwards,
     [](Game& g) { use(g, Core); },
     {},
     0,
     "Can't do action Core is Back"},
    {"lift free", PlayerAction::LiftUp, nothing, {}, 4, "You lifted Right Hand up"},
    {"lift gripping wins",
     PlayerAction::LiftUp,
     grippingCore,
     {0},
     7,
     "You lifted Core using Right Hand"},
    {"lift gripping loses",
     PlayerAction::LiftUp,
     grippingCore,
     {99},
     4,
     "Failed to lift attached Core"},
    {"lift refused",
     PlayerAction::LiftUp,
     [](Game& g) { use(g, Core); },
     {},
     0,
     "Can't do action Core is In Air"},
    {"press down free", PlayerAction::PressDown, nothing, {}, 4, "You pressed down Right Hand"},
    {"press down gripping loses",
     PlayerAction::PressDown,
     grippingCore,
     {99},
     4,
     "Failed to press down attached Core"},
    {"press down refused",
     PlayerAction::PressDown,
     [](Game& g) { use(g, Back); },
     {},
     0,
     "Can't do action Hips is In Air"},
    {"twist free", PlayerAction::Twist, nothing, {}, 3, "You twisted Right Hand Down"},
    {"twist gripping loses",
     PlayerAction::Twist,
     grippingCore,
     {99},
     3,
     "Failed to twist attached Core"},
    {"twist refused",
     PlayerAction::Twist,
     [](Game& g) {
         // No built rule refuses Twist; this one refuses it while the Right Arm faces Back.
         changeRules(g, RightHand, [](std::vector<ActionRule>& rules) {
             // The rule is added to the copy that changeRules makes, so the Player's shared rules
             // stay unchanged for other tests. It names the Right Arm, which faces Back at the
             // start, so the free twist is refused without a roll.
             rules.push_back(ActionRule{ActionCode::Twist,
                                        {ElevationCondition::None},
                                        {FacingCondition::Back},
                                        {BendCondition::None},
                                        {RightArm}});
         });
     },
     {},
     3,
     "Can't do action Right Arm is Back"},
    {"resist wins", PlayerAction::Resist, grippedByLeftHand, {99}, 3, "Resisting at Right Hand"},
    {"resist loses",
     PlayerAction::Resist,
     grippedByLeftHand,
     {0},
     3,
     "Failed to resist at Right Hand"},
    {"resist with nothing gripping",
     PlayerAction::Resist,
     nothing,
     {},
     3,
     "Can't resist on at limb because it's not being grabbed by anything!"},
    {"remove wins",
     PlayerAction::RemoveAttachedLimb,
     grippedByLeftHand,
     {99},
     2,
     "You removed Left Hand from your Right Hand"},
    {"remove loses",
     PlayerAction::RemoveAttachedLimb,
     grippedByLeftHand,
     {0},
     2,
     "You failed to remove Left Hand from your Right Hand"},
    {"remove with nothing gripping",
     PlayerAction::RemoveAttachedLimb,
     nothing,
     {},
     2,
     "Nothing to remove not being grabbed by anything at that limb"},
    {"hold down wins",
     PlayerAction::HoldDownLimb,
     grippingCore,
     {99},
     5,
     "You are holding down Core with Right Hand"},
    {"hold down loses",
     PlayerAction::HoldDownLimb,
     grippingCore,
     {0},
     5,
     "Failed to hold down Core"},
    {"hold down gripping nothing",
     PlayerAction::HoldDownLimb,
     nothing,
     {},
     5,
     "Nothing to hold down not grabbing anything"},
};

// Each case gets its own Game, and its label is traced so that a failure names the row of the
// table.
TEST(ActionCosts, EveryOutcomeChargesItsTimeAndSaysWhatHappened) {
    for (const CostCase& c : kCostCases) {
        SCOPED_TRACE(c.label);
        Game game;
        startPosition(game);
        c.setup(game);
        // Starting at 1 shows that the cost is added to the turn and does not replace it: a
        // winning gripping lift goes from 1 to 8.
        game.currentTurn = 1;
        dice::scriptRolls(game.dice, c.rolls);
        runPlayerAction(game, c.action);
        EXPECT_EQ(game.currentTurn, 1 + c.cost);
        EXPECT_EQ(game.player.message, c.message);
        // The count must match exactly, so an action that rolls before a refusal it should make
        // first fails here even if its message and cost are right.
        EXPECT_EQ(dice::rollsDrawn(game.dice), c.rolls.size());
    }
}

// The free push costs 6, so 9 becomes 15. Running an action neither cuts the sum at a limit nor
// sets it back; whatever ends a turn has to happen outside runPlayerAction.
TEST(ActionCosts, ACostPastTheAllowanceIsAddedWholeAndEndsNoTurn) {
    Game game;
    startPosition(game);
    game.currentTurn = 9;
    runPlayerAction(game, PlayerAction::PushForward);
    EXPECT_EQ(game.currentTurn, 15);
}

// Both cases are a Grab against a braced Core that comes to nothing, once through the roll and
// once through the rules.
struct BracedFatigueCase {
    const char* label;
    Position setup;
    int roll;
    const char* message;
};

// The point a braced Core costs the Right Hand stays, whatever becomes of the action.
const BracedFatigueCase kBracedFatigueCases[] = {
    {"roll lost", freeRightArm, 99, "Failed to grab Core"},
    {"refused by the rules after a good roll", nothing, 0, "Can't do action Right Arm is Back"},
};

// The hand pays its point when the contest is rolled, before the outcome is known. With 99 the
// Grab loses against 80; with 0 it wins the roll but is refused because the Right Arm faces Back.
// Neither path gives the point back.
TEST(ActionCosts, FatigueFromABracedTargetStaysOnFailureAndRefusal) {
    for (const BracedFatigueCase& c : kBracedFatigueCases) {
        SCOPED_TRACE(c.label);
        Game game;
        startPosition(game);
        c.setup(game);
        // Bracing is set after the case's setup and before the run, as it must be in place when
        // the roll is made.
        foe(game, Core).unbraced = 0;
        dice::scriptRolls(game.dice, {c.roll});
        runPlayerAction(game, PlayerAction::Grab);
        EXPECT_EQ(game.player.message, c.message);
        EXPECT_EQ(own(game, RightHand).fatigue, 1);
        EXPECT_EQ(own(game, RightHand).attachedTo, nullptr);
        // A failed Grab costs fatigue here but no time, so the turn stays at the 0 it started
        // with.
        EXPECT_EQ(game.currentTurn, 0);
    }
}

}  // namespace
}  // namespace pinfall::test
