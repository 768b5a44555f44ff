// The contest roll, the legality check for the Player and the computer wrestler, and the searches.
#include "actions/contest.h"

#include <gtest/gtest.h>

#include "action_fixture.h"

namespace pinfall::test {
namespace {

// Checks the arithmetic of a contest roll, then the two ways a blocking posture is handled, then
// the searches over a wrestler's limbs. The fixture scripts a single draw for a roll between two
// bare limbs, so results can be compared exactly, and the actor's fatigue carries over from one
// roll to the next within a test. The later tests build a whole Game, put it in the start position
// and change a few fields before the call. A conflict refuses the Player with a message, while for
// the computer wrestler the blocking posture itself is turned around.
struct ContestRoll : ::testing::Test {
    Limb actor;
    Limb opposing;
    Dice dice;
    void SetUp() override { dice::clearScript(dice); }
    void TearDown() override { dice::clearScript(dice); }
    int roll(int p) {
        dice::scriptRolls(dice, {p});
        return contestRoll(dice, actor, opposing);
    }
};

TEST_F(ContestRoll, EqualLimbsWithoutFlagsGiveExactlyTheDraw) {
    for (int p : {0, 37, 99}) EXPECT_EQ(roll(p), p);
    EXPECT_EQ(actor.fatigue, 0);
    EXPECT_EQ(dice::rollsDrawn(dice), 3u);
}

// The result is the draw plus the differences in power and fatigue: 3 - 7 = -4 and 4 - 10 = -6,
// and the braced opponent takes another 16, giving -26. The point paid makes the next roll one
// lower, hence -27.
TEST_F(ContestRoll, BracedOpponentCostsAFatiguePointBeforeTheResult) {
    actor.power = 3;
    actor.fatigue = 10;
    opposing.power = 7;
    opposing.fatigue = 4;
    opposing.unbraced = 0;
    EXPECT_EQ(roll(0), -26);
    EXPECT_EQ(actor.fatigue, 11);
    EXPECT_EQ(roll(99), 99 - 27);  // the second roll has paid another point
    EXPECT_EQ(actor.fatigue, 12);
}

// The penalties add up: 50 - 20 = 30, then 50 - 20 - 16 = 14. Being held down costs no fatigue, so
// the 1 at the end comes from the braced roll.
TEST_F(ContestRoll, HeldDownActorRollsTwentyLowerAndThirtySixWhenAlsoBraced) {
    actor.heldDown = 1;
    EXPECT_EQ(roll(50), 30);
    opposing.unbraced = 0;
    EXPECT_EQ(roll(50), 14);
    EXPECT_EQ(actor.fatigue, 1);
}

// The limbs are those of the braced test above, but fatigue stays at 10 where a real roll would
// leave 11.
TEST_F(ContestRoll, OffsetIsTheResultWithoutTheDrawAndChangesNothing) {
    actor.power = 3;
    actor.fatigue = 10;
    opposing.power = 7;
    opposing.fatigue = 4;
    opposing.unbraced = 0;
    EXPECT_EQ(contestOffset(actor, opposing), -26);
    EXPECT_EQ(actor.fatigue, 10);
}

struct RuleCase {
    const char* label;
    int limb;
    ActionCode action;
    Position setup;
    bool allowed;
    const char* message;  // the Player's message afterwards
};

void noChange(Game&) {}

// The message tells three endings apart: a refusal names the first conflict, a missing rule allows
// the action but still reports it, and a rule without conflict leaves "before" standing.
const RuleCase kPlayerRuleCases[] = {
    {"hand grab with arm back", RightHand, ActionCode::Grab, noChange, false,
     "Can't do action Right Arm is Back"},
    {"hand grab with arm forwards", RightHand, ActionCode::Grab, freeRightArm, true, "before"},
    {"twist has no rule", RightHand, ActionCode::Twist, noChange, true, "Action not found"},
    {"first of several conflicts", Core, ActionCode::LiftUp,
     [](Game& g) { own(g, RightFoot).elevation = Elevation::InAir; }, false,
     "Can't do action Core is In Air"},
    {"bend conflict ahead of the feet", Core, ActionCode::LiftUp,
     [](Game& g) {
         // With the Core on the mat its own conflict is gone, so the Hips are reported although
         // both feet conflict as well.
         own(g, Core).elevation = Elevation::OnMat;
         own(g, RightFoot).elevation = Elevation::InAir;
         own(g, LeftFoot).elevation = Elevation::InAir;
     },
     false, "Can't do action Hips is facing Up"},
    {"elevation tested before bend", Core, ActionCode::PressDown,
     [](Game& g) {
         own(g, Core).elevation = Elevation::OnMat;
         own(g, Core).bend = Bend::Down;
     },
     false, "Can't do action Core is On Mat"},
    {"facing word", Core, ActionCode::PressDown, noChange, false, "Can't do action Hips is Back"},
    {"odd value named UNDEFINED", RightHand, ActionCode::Grab,
     [](Game& g) {
         // The condition and the limb both get 7, so they match and block the action; the name
         // lookup must then cope with a value it has no word for.
         changeRules(g, RightHand, [](std::vector<ActionRule>& rules) {
             rules[0].blockFacing[0] = static_cast<FacingCondition>(7);
         });
         own(g, RightArm).facing = static_cast<Facing>(7);
     },
     false, "Can't do action Right Arm is UNDEFINED"},
    {"empty condition list", RightHand, ActionCode::Grab,
     [](Game& g) {
         // Without limb ids there is nothing to test, so the rule is found but cannot block, even
         // though the arm is still Back.
         changeRules(g, RightHand,
                     [](std::vector<ActionRule>& rules) { rules[0].limbIds.clear(); });
     },
     true, "before"},
};

TEST(PlayerRuleCheck, RefusesWithTheFirstConflictOrAllows) {
    for (const RuleCase& c : kPlayerRuleCases) {
        SCOPED_TRACE(c.label);
        Game game;
        startPosition(game);
        c.setup(game);
        game.player.selectedAction = c.action;
        game.player.message = "before";
        EXPECT_EQ(checkActionRules(game.player, own(game, c.limb)), c.allowed);
        EXPECT_EQ(game.player.message, c.message);
    }
}

// A refused Player keeps the blocking posture; turning it around is reserved for the computer
// wrestler's check below.
TEST(PlayerRuleCheck, ChangesNoPosture) {
    Game game;
    startPosition(game);
    game.player.selectedAction = ActionCode::LiftUp;
    ASSERT_FALSE(checkActionRules(game.player, own(game, Core)));
    EXPECT_EQ(own(game, Core).elevation, Elevation::InAir);
}

TEST(ComputerRuleCheck, FlipsOneFieldOfEveryConflictingLimbAndAllows) {
    Game game;
    startPosition(game);
    Wrestler& enemy = game.enemy;
    enemy.message = "before";
    // Lift Up with the Core: Core In Air, Hips Up, Right Foot In Air all conflict; Left Foot not.
    enemy.limb(RightFoot).elevation = Elevation::InAir;
    enemy.selectedAction = ActionCode::LiftUp;
    turnBlockingPosturesAround(enemy, enemy.limb(Core));
    EXPECT_EQ(enemy.limb(Core).elevation, Elevation::OnMat);
    EXPECT_EQ(enemy.limb(Hips).bend, Bend::Down);
    EXPECT_EQ(enemy.limb(RightFoot).elevation, Elevation::OnMat);
    EXPECT_EQ(enemy.limb(LeftFoot).elevation, Elevation::OnMat);
    EXPECT_EQ(enemy.message, "before");

    // Press Down with the Core On Mat and Down: only the first hit axis of the Core turns; the
    // Hips, facing Back, are turned too.
    enemy.limb(Core).bend = Bend::Down;
    enemy.selectedAction = ActionCode::PressDown;
    turnBlockingPosturesAround(enemy, enemy.limb(Core));
    EXPECT_EQ(enemy.limb(Core).elevation, Elevation::InAir);
    EXPECT_EQ(enemy.limb(Core).bend, Bend::Down);
    EXPECT_EQ(enemy.limb(Hips).facing, Facing::Forwards);
}

TEST(ComputerRuleCheck, NoRuleReadsActionNotFound) {
    Game game;
    startPosition(game);
    game.enemy.selectedAction = ActionCode::Twist;
    turnBlockingPosturesAround(game.enemy, game.enemy.limb(RightHand));
    EXPECT_EQ(game.enemy.message, "Action not found");
}

// The Left Hand grips first, yet the Right Hand is found, so the order of gripping doesn't matter.
// The Neck has a lower id than both but holds the Back, so it is passed over.
TEST(LimbSearches, FindGripOnTakesTheLowestIdAndMatchesById) {
    Game game;
    startPosition(game);
    EXPECT_EQ(findGripOn(own(game, Core), game.enemy), nullptr);
    grippedBy(game, LeftHand, Core);
    grippedBy(game, RightHand, Core);
    grippedBy(game, Neck, Back);
    EXPECT_EQ(findGripOn(own(game, Core), game.enemy), &foe(game, RightHand));
    // A limb with the same id on the other side is found as well: the search goes by id.
    EXPECT_EQ(findGripOn(foe(game, Core), game.enemy), &foe(game, RightHand));

    std::vector<Limb*> gripping;
    grippingLimbs(gripping, game.enemy);
    EXPECT_EQ(gripping,
              (std::vector<Limb*>{&foe(game, Neck), &foe(game, RightHand), &foe(game, LeftHand)}));
    std::vector<Limb*> all;
    allLimbs(all, game.enemy);
    // Stops the test on a wrong size, since front() and back() on an empty vector are undefined.
    ASSERT_EQ(all.size(), 12u);
    EXPECT_EQ(all.front(), &foe(game, Core));
    EXPECT_EQ(all.back(), &foe(game, LeftFoot));
}

}  // namespace
}  // namespace pinfall::test
