// Building wrestlers: limbs, the Enemy's power split, references across rebuilds, the tables.
#include "model/wrestler.h"

#include <gtest/gtest.h>

#include <numeric>

#include "model/dice.h"
#include "support/fixtures.h"

namespace pinfall {
namespace {

// Builds a Player and then an Enemy, and checks how the Enemy's level is split into limb powers
// and that a rebuild writes into the same limb records. Scripted rolls make the split exact, while
// repeated builds check its bounds. The wrestlers refer to each other's limbs by pointer, so those
// records must stay where they are.
struct Pair {
    Wrestler player;
    Wrestler enemy;
    Dice dice;
    Pair() {
        dice::clearScript(dice);
        resetPlayer(player, enemy);
        buildEnemy(enemy, player, 0, dice);
    }
};

TEST(EnemyPowerSplit, LevelZeroGivesPowerOneEverywhere) {
    Pair pair;
    for (const Limb& limb : pair.enemy.limbs) EXPECT_EQ(limb.power, 1) << limb.name;
    // Each of the twelve limbs draws one roll, even at level zero where every power comes out as
    // 1.
    EXPECT_EQ(dice::rollsDrawn(pair.dice), 12u);
}

TEST(EnemyPowerSplit, LevelOneFirstPoolSharesExactlyTen) {
    Pair pair;
    dice::clearScript(pair.dice);
    // Pool 10: draws 2 -> 3, 4 -> 5, 1 -> 2 use it up (3+5+2 = 10); then pools of 5.
    dice::scriptRolls(pair.dice, {2, 4, 1, 0, 3, 0, 0, 0, 0, 0, 0, 0});
    buildEnemy(pair.enemy, pair.player, 1, pair.dice);
    EXPECT_EQ(pair.enemy.limb(Core).power, 3);
    EXPECT_EQ(pair.enemy.limb(RightLeg).power, 5);
    EXPECT_EQ(pair.enemy.limb(LeftLeg).power, 2);
    // A roll of r gives power r + 1: the Back's 0 gives 1 and leaves 4 of the second pool.
    EXPECT_EQ(pair.enemy.limb(Back).power, 1);
    EXPECT_EQ(pair.enemy.limb(LeftArm).power, 4);   // the rest of the second pool of 5
    EXPECT_EQ(pair.enemy.limb(RightArm).power, 1);  // a fresh pool of 5
    EXPECT_EQ(dice::scriptedRollsLeft(pair.dice), 0u);
}

TEST(EnemyPowerSplit, LevelThreeStaysWithinOneToThirty) {
    Pair pair;
    for (int round = 0; round < 200; ++round) {
        buildEnemy(pair.enemy, pair.player, 3, pair.dice);
        for (const Limb& limb : pair.enemy.limbs) {
            EXPECT_GE(limb.power, 1);
            EXPECT_LE(limb.power, 30);
        }
    }
}

TEST(Rebuild, KeepsReferencesToTheSameRecords) {
    Pair pair;
    // These pointers are taken before the rebuild and compared after it; new limb records would
    // leave them dangling.
    Limb* target = pair.player.target;
    Limb* enemyHand = &pair.enemy.limb(RightHand);
    pair.player.limb(RightHand).attachedTo = &pair.enemy.limb(Neck);
    buildEnemy(pair.enemy, pair.player, 2, pair.dice);
    EXPECT_EQ(target, &pair.enemy.limb(Core));
    EXPECT_EQ(pair.enemy.usingLimb, enemyHand);
    // The Player's grip lasts through the Enemy's rebuild, which clears none of the Player's limbs
    // here.
    EXPECT_EQ(pair.player.limb(RightHand).attachedTo, &pair.enemy.limb(Neck));
    EXPECT_EQ(pair.enemy.target, &pair.player.limb(Core));
}

}  // namespace
}  // namespace pinfall
