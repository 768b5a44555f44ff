// The odds of every action against brute force over the 100 rolls, and that reading them changes
// nothing.
#include "actions/odds.h"

#include <gtest/gtest.h>

#include "action_fixture.h"
#include "actions/contest.h"
#include "run/digest.h"

namespace pinfall::test {
namespace {

// Runs the action once for every drawn value from a freshly set-up position; counts the wins and
// checks that each outcome took the time the odds say it costs.
int bruteForceWins(Position setup, PlayerAction action, const ActionOdds& odds) {
    // A win is a roll that ends in Succeeded, so the count out of 100 draws is directly the
    // percentage. The Game is rebuilt for each draw because running an action changes fatigue,
    // postures and time, which would distort the next roll.
    int wins = 0;
    for (int p = 0; p < 100; ++p) {
        Game game;
        startPosition(game);
        setup(game);
        dice::scriptRolls(game.dice, {p});
        const ActionOutcome outcome = runPlayerAction(game, action);
        if (outcome == ActionOutcome::Succeeded) {
            ++wins;
            // The position starts at turn 0, so the turn after one action is the cost of that
            // action.
            EXPECT_EQ(game.currentTurn, odds.successCost) << "roll " << p;
        } else if (outcome == ActionOutcome::Failed) {
            EXPECT_EQ(game.currentTurn, odds.failureCost) << "roll " << p;
        } else {
            // A blocked Grab or Push gets here on the draws that win and ends in Failed on the
            // others. It therefore counts no wins, which agrees with the 0 percent expected for an
            // action that isn't possible.
            EXPECT_EQ(outcome, ActionOutcome::Refused) << "roll " << p;
            EXPECT_FALSE(odds.possible) << "roll " << p;
            EXPECT_EQ(game.currentTurn, odds.refusedCost) << "roll " << p;
        }
    }
    return wins;
}

void plain(Game&) {}
// In the start position the Right Arm is Back, which blocks a grab with the Right Hand.
void armForwards(Game& g) {
    freeRightArm(g);
}
void gripCore(Game& g) {
    grip(g, RightHand, Core);
}
// Ten points of fatigue lower the result by 10. Push Forward wins on a result of at most 50, so it
// goes from 51 winning draws to 61.
void gripCoreTired(Game& g) {
    grip(g, RightHand, Core);
    own(g, RightHand).fatigue = 10;
}
// Bracing lowers the result by 16, which helps actions that win on low results and hurts those
// that win on high ones: Wrench Backwards rises from 51 to 67, Hold Down Limb falls from 49 to 33.
void gripCoreBracedTarget(Game& g) {
    grip(g, RightHand, Core);
    foe(g, Core).unbraced = 0;
}
// Resist and Remove Attached Limb act on a limb that the enemy grips, so the grip runs the other
// way from the setups above.
void grippedByHand(Game& g) {
    grippedBy(g, LeftHand, RightHand);
}

// A possible action has an empty reason, but its percent may still be 0: being allowed by the
// rules and being able to win are separate questions, as the push with power 99 shows.
struct OddsCase {
    const char* label;
    PlayerAction action;
    Position setup;
    bool possible;
    int percent;
    const char* reason;
};

// Against an equal limb the draw itself is the result, so the percentages give the thresholds
// away. Grab wins on 0 to 80, which is 81 draws, and Push on 0 to 60, which is 61. Resist and
// Remove Attached Limb win on 56 to 99, which is 44 draws.
const OddsCase kOddsCases[] = {
    {"grab", PlayerAction::Grab, armForwards, true, 81, ""},
    {"grab out of reach", PlayerAction::Grab, enemyAway, false, 0, "out of reach"},
    {"grab with the Core", PlayerAction::Grab, [](Game& g) { use(g, Core); }, false, 0,
     "can't grab with the Core"},
    {"grab while gripping", PlayerAction::Grab, gripCore, false, 0, "already gripping Core"},
    {"grab blocked by the arm", PlayerAction::Grab, plain, false, 0, "Right Arm is Back"},
    {"grab at a braced target", PlayerAction::Grab,
     [](Game& g) {
         // The arm has to come forwards first, or the rule would refuse the grab. The braced
         // target then adds 16 winning draws to the usual 81.
         freeRightArm(g);
         foe(g, Core).unbraced = 0;
     },
     true, 97, ""},
    {"grab held down", PlayerAction::Grab,
     [](Game& g) {
         // Being held down lowers the result by 20, so draws up to 100 would win; the percentage
         // stops at 100 because the highest draw is 99.
         freeRightArm(g);
         own(g, RightHand).heldDown = 1;
     },
     true, 100, ""},
    {"push", PlayerAction::Push, plain, true, 61, ""},
    {"push never wins", PlayerAction::Push, [](Game& g) { own(g, RightHand).power = 99; }, true, 0,
     ""},
    {"push blocked by a foot", PlayerAction::Push,
     [](Game& g) {
         use(g, Core);
         own(g, LeftFoot).elevation = Elevation::InAir;
     },
     false, 0, "Left Foot is In Air"},
    {"release", PlayerAction::Release, gripCore, true, 100, ""},
    {"release of nothing", PlayerAction::Release, plain, false, 0, "not gripping anything"},
    {"push forward free", PlayerAction::PushForward, plain, true, 100, ""},
    {"push forward gripping, tired", PlayerAction::PushForward, gripCoreTired, true, 61, ""},
    {"wrench free", PlayerAction::WrenchBackwards, plain, true, 100, ""},
    {"wrench gripping, braced target", PlayerAction::WrenchBackwards, gripCoreBracedTarget, true,
     67, ""},
    {"wrench with the Core", PlayerAction::WrenchBackwards, [](Game& g) { use(g, Core); }, false, 0,
     "Core is Back"},
    {"lift free", PlayerAction::LiftUp, plain, true, 100, ""},
    {"lift gripping", PlayerAction::LiftUp, gripCore, true, 46, ""},
    {"lift with the Core on the mat, the Hips block", PlayerAction::LiftUp,
     [](Game& g) {
         // Putting the Core on the mat removes its own conflict with Lift Up, so the reason has to
         // come from the next limb tested.
         use(g, Core);
         own(g, Core).elevation = Elevation::OnMat;
     },
     false, 0, "Hips is facing Up"},
    {"press down free", PlayerAction::PressDown, plain, true, 100, ""},
    {"press down gripping while held down", PlayerAction::PressDown,
     [](Game& g) {
         // Press Down wins 41 draws against an equal limb, and the 20 lost by being held down adds
         // 20 more.
         gripCore(g);
         own(g, RightHand).heldDown = 1;
     },
     true, 61, ""},
    {"press down with the Back", PlayerAction::PressDown, [](Game& g) { use(g, Back); }, false, 0,
     "Hips is In Air"},
    {"twist free", PlayerAction::Twist, plain, true, 100, ""},
    {"twist gripping a strong target", PlayerAction::Twist,
     [](Game& g) {
         // The grip is on the Neck, but the power is given to the Core, and that alone lifts Twist
         // above the 31 draws it wins against an equal limb. The contest is thus not settled by
         // the strength of the gripped limb.
         grip(g, RightHand, Neck);
         foe(g, Core).power = 20;
     },
     true, 50, ""},
    {"resist", PlayerAction::Resist, grippedByHand, true, 44, ""},
    {"resist, worked example", PlayerAction::Resist,
     [](Game& g) {
         // The offset is (3 - 7) + (4 - 10) - 16 = -26. Resist needs a result of at least 56, so
         // the draw must be at least 82, which leaves 82 to 99, or 18 draws.
         grippedByHand(g);
         own(g, RightHand).power = 3;
         own(g, RightHand).fatigue = 10;
         foe(g, LeftHand).power = 7;
         foe(g, LeftHand).fatigue = 4;
         foe(g, LeftHand).unbraced = 0;
     },
     true, 18, ""},
    {"resist with nothing gripping", PlayerAction::Resist, plain, false, 0,
     "nothing grips this limb"},
    {"remove", PlayerAction::RemoveAttachedLimb, grippedByHand, true, 44, ""},
    {"remove held down", PlayerAction::RemoveAttachedLimb,
     [](Game& g) {
         // Here a high result wins, so being held down takes 20 draws away: 44 becomes 24.
         grippedByHand(g);
         own(g, RightHand).heldDown = 1;
     },
     true, 24, ""},
    {"remove always", PlayerAction::RemoveAttachedLimb,
     [](Game& g) {
         // With this much power even a draw of 0 passes the threshold of 56.
         grippedByHand(g);
         own(g, RightHand).power = 60;
     },
     true, 100, ""},
    {"remove with nothing gripping", PlayerAction::RemoveAttachedLimb, plain, false, 0,
     "nothing grips this limb"},
    {"hold down", PlayerAction::HoldDownLimb, gripCore, true, 49, ""},
    {"hold down a braced limb", PlayerAction::HoldDownLimb, gripCoreBracedTarget, true, 33, ""},
    {"hold down gripping nothing", PlayerAction::HoldDownLimb, plain, false, 0,
     "not gripping anything"},
};

TEST(ActionOddsTable, MatchesTheActionRunOnceForEveryRoll) {
    for (const OddsCase& c : kOddsCases) {
        SCOPED_TRACE(c.label);
        Game game;
        startPosition(game);
        c.setup(game);
        const ActionOdds odds = actionOdds(game, c.action);
        EXPECT_EQ(odds.possible, c.possible);
        EXPECT_EQ(odds.percent, c.percent);
        EXPECT_EQ(odds.reason, c.reason);
        EXPECT_EQ(bruteForceWins(c.setup, c.action, odds), c.percent);
    }
}

// The costs the odds list shows, for a few telling cases; the table above checks every case's
// costs against the action itself.
TEST(ActionOddsTable, CostsOnSuccessOnFailureAndOfARefusal) {
    // A possible action has a refusal cost of 0, and an impossible one has 0 for both success and
    // failure. Without a grip Lift Up can't be lost, so its two costs are equal, while a gripping
    // lift costs 7 when won and 4 when lost.
    struct CostCase {
        const char* label;
        PlayerAction action;
        Position setup;
        int success;
        int failure;
        int refused;
    };
    const CostCase cases[] = {
        {"grab", PlayerAction::Grab, armForwards, 2, 0, 0},
        {"grab refused", PlayerAction::Grab, plain, 0, 0, 0},
        {"lift gripping", PlayerAction::LiftUp, gripCore, 7, 4, 0},
        {"lift free", PlayerAction::LiftUp, plain, 4, 4, 0},
        {"twist free", PlayerAction::Twist, plain, 3, 3, 0},
        {"resist with nothing gripping", PlayerAction::Resist, plain, 0, 0, 3},
        {"remove with nothing gripping", PlayerAction::RemoveAttachedLimb, plain, 0, 0, 2},
        {"hold down gripping nothing", PlayerAction::HoldDownLimb, plain, 0, 0, 5},
        {"push forward refused", PlayerAction::PushForward,
         [](Game& g) {
             use(g, Core);
             own(g, LeftFoot).elevation = Elevation::InAir;
         },
         0, 0, 0},
    };
    for (const CostCase& c : cases) {
        SCOPED_TRACE(c.label);
        Game game;
        startPosition(game);
        c.setup(game);
        const ActionOdds odds = actionOdds(game, c.action);
        EXPECT_EQ(odds.successCost, c.success);
        EXPECT_EQ(odds.failureCost, c.failure);
        EXPECT_EQ(odds.refusedCost, c.refused);
    }
}

// Grab and Push roll before the rules are checked: blocked by them, they still fail on a lost roll
// and are refused only after a won one, at no cost either way. Every other action the rules block
// is refused before any roll is drawn.
TEST(ActionOddsTable, SaysWhichBlockedActionsRollFirst) {
    // Both kinds report that the action isn't possible, so rollsFirst is what tells a block found
    // after the roll from one found before it.
    struct BlockedCase {
        const char* label;
        PlayerAction action;
        Position setup;
        bool rollsFirst;
    };
    const BlockedCase cases[] = {
        {"grab blocked by the arm", PlayerAction::Grab, plain, true},
        {"push blocked by a foot", PlayerAction::Push,
         [](Game& g) {
             use(g, Core);
             own(g, LeftFoot).elevation = Elevation::InAir;
         },
         true},
        {"wrench with the Core", PlayerAction::WrenchBackwards, [](Game& g) { use(g, Core); },
         false},
        {"press down with the Back", PlayerAction::PressDown, [](Game& g) { use(g, Back); }, false},
        {"grab out of reach", PlayerAction::Grab, enemyAway, false},
    };
    for (const BlockedCase& c : cases) {
        SCOPED_TRACE(c.label);
        Game game;
        startPosition(game);
        c.setup(game);
        const ActionOdds odds = actionOdds(game, c.action);
        EXPECT_FALSE(odds.possible);
        EXPECT_EQ(odds.rollsBeforeRules, c.rollsFirst);
        // 0 wins a Grab or a Push, 99 loses it.
        for (const auto& [roll, outcome] :
             {std::pair{0, ActionOutcome::Refused}, std::pair{99, ActionOutcome::Failed}}) {
            Game tried;
            startPosition(tried);
            c.setup(tried);
            dice::scriptRolls(tried.dice, {roll});
            const ActionOutcome outcomeNow = runPlayerAction(tried, c.action);
            // One roll was scripted: 0 left means the action drew it, 1 left means the refusal
            // came before the dice were touched.
            EXPECT_EQ(dice::scriptedRollsLeft(tried.dice), c.rollsFirst ? 0u : 1u) << roll;
            EXPECT_EQ(outcomeNow, c.rollsFirst ? outcome : ActionOutcome::Refused) << roll;
            EXPECT_EQ(tried.currentTurn, 0) << roll;
        }
    }
}

// One more point of power against an equal limb, by the contest rule: the result rises by one, so
// every action that wins at or below its threshold loses one roll and every one that wins above it
// gains one.
TEST(PowerEffects, OnePointMoreAgainstAnEqualLimb) {
    // Grab wins on results up to 80: one point more turns a draw of 80 into 81, which loses, so 81
    // becomes 80. Resist wins from 56 up: a draw of 55 now reaches it, so 44 becomes 45. Release
    // has no row here, as it isn't decided by a threshold.
    struct Expected {
        PlayerAction action;
        int now;
        int after;
    };
    const Expected expected[] = {
        {PlayerAction::Grab, 81, 80},
        {PlayerAction::Push, 61, 60},
        {PlayerAction::PushForward, 51, 50},
        {PlayerAction::WrenchBackwards, 51, 50},
        {PlayerAction::LiftUp, 46, 45},
        {PlayerAction::PressDown, 41, 40},
        {PlayerAction::Twist, 31, 30},
        {PlayerAction::Resist, 44, 45},
        {PlayerAction::RemoveAttachedLimb, 44, 45},
        {PlayerAction::HoldDownLimb, 49, 50},
    };
    Game game;
    startPosition(game);
    Limb& hand = own(game, RightHand);
    // The opposing limb is taken as equal in power and fatigue, so these values cancel out and the
    // percentages match those of a fresh limb.
    hand.power = 7;
    hand.fatigue = 12;
    hand.unbraced = 0;  // the limb's own flags play no part against an equal limb
    const std::vector<PowerEffect> effects = onePointMore(hand);
    // Stops the test on a different length, because the loop indexes both lists with the same i.
    ASSERT_EQ(effects.size(), std::size(expected));
    for (std::size_t i = 0; i < effects.size(); ++i) {
        SCOPED_TRACE(actionName(expected[i].action));
        EXPECT_EQ(effects[i].action, expected[i].action);
        EXPECT_EQ(effects[i].percentNow, expected[i].now);
        EXPECT_EQ(effects[i].percentWithOneMore, expected[i].after);
    }
    // The contest rule itself: one more point of power on the actor adds one to the result.
    Limb stronger = hand;
    // The copy that becomes the opponent is made after this line and then loses the point again,
    // so the two differ in power alone. Unbracing matters for the opponent's side of the contest,
    // where 0 would take 16 off both offsets.
    stronger.power += 1;
    stronger.unbraced = 1;
    Limb equal = stronger;
    equal.power -= 1;
    EXPECT_EQ(contestOffset(stronger, equal), contestOffset(equal, equal) + 1);

    // Limbs that never grip have no Grab line.
    const std::vector<PowerEffect> core = onePointMore(own(game, Core));
    ASSERT_EQ(core.size(), effects.size() - 1);
    EXPECT_EQ(core.front().action, PlayerAction::Push);
}

TEST(ActionOddsTable, NamesFollowTheActionMenu) {
    // The names are looked up by the numeric value of PlayerAction, so they must stay in enum
    // order, with an entry for each value up to kPlayerActionCount.
    const char* names[] = {
        "Grab",       "Push",  "Release", "Push Forward",         "Wrench Backwards", "Lift Up",
        "Press Down", "Twist", "Resist",  "Remove Attached Limb", "Hold Down Limb"};
    for (int i = 0; i < kPlayerActionCount; ++i) {
        EXPECT_STREQ(actionName(static_cast<PlayerAction>(i)), names[i]);
    }
}

TEST(ActionOddsTable, ReadingEveryOddChangesNothingAndDrawsNothing) {
    for (Position setup : {plain, gripCoreBracedTarget, grippedByHand}) {
        Game game;
        startPosition(game);
        setup(game);
        // A real Resist against this braced hand would cost the Player's limb a fatigue point;
        // working out the odds must not.
        foe(game, LeftHand).unbraced = 0;
        // A recognisable message shows up a reason written into the Player's message instead of
        // being returned in the odds.
        game.player.message = "before";
        const std::string before = stateText(game);
        for (int i = 0; i < kPlayerActionCount; ++i) {
            actionOdds(game, static_cast<PlayerAction>(i));
        }
        EXPECT_EQ(stateText(game), before);
        EXPECT_EQ(dice::rollsDrawn(game.dice), 0u);
        EXPECT_EQ(dice::picksDrawn(game.dice), 0u);
    }
}

}  // namespace
}  // namespace pinfall::test
