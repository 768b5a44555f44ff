// The body groups and action rules every wrestler carries, and their rebuilds.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "model/dice.h"
#include "model/wrestler.h"

namespace pinfall {
namespace {

// Builds a Player and an Enemy and compares the body groups and action rules they carry with lists
// written out by hand. The helpers numbers() and membersOf() turn table entries into plain ints,
// so whole lists can be compared at once, order included. Later tests rebuild both wrestlers over
// and over to show that the tables neither grow nor change, and check which parts of a Player are
// kept when only the position and selection are reset.
struct Built {
    Wrestler player;
    Wrestler enemy;
    Dice dice;
    // The dice are made ready before buildEnemy, which draws from them. The Player's target points
    // into the enemy member, so a copy of a Built would still point at the limbs of the first one.
    Built() {
        dice::clearScript(dice);
        resetPlayer(player, enemy);
        buildEnemy(enemy, player, 0, dice);
    }
};

// A list of the tables as numbers (for a condition, 2 is no condition).
template <typename List>
std::vector<int> numbers(const List& list) {
    std::vector<int> out;
    // The cast lets one helper take plain ids and enum values alike.
    for (auto value : list) out.push_back(static_cast<int>(value));
    return out;
}

std::vector<int> membersOf(const Wrestler& w, int id) {
    return numbers(w.groups[static_cast<std::size_t>(id)].members);
}

TEST(BodyGroups, MatchTheTable) {
    Built built;
    // The row number is the limb's id. Some groups contain the limb itself and some don't: row 3,
    // the Back, lists the Back, while row 5, the Right Arm, lists only the Right Hand.
    const std::vector<std::vector<int>> expected = {
        {Core, RightLeg, LeftLeg, Back, Hips, RightFoot, LeftFoot},
        {RightLeg, RightFoot},
        {LeftLeg, LeftFoot},
        {Core, Back, Hips},
        {LeftArm, LeftHand},
        {RightHand},
        {Core, Back, Neck},
        {Core, RightLeg, LeftLeg, Back, Hips, RightFoot, LeftFoot},
        {RightArm, RightHand},
        {LeftArm, LeftHand},
        {RightLeg},
        {LeftLeg},
    };
    for (int id = 0; id < kLimbCount; ++id) {
        EXPECT_EQ(membersOf(built.player, id), expected[static_cast<std::size_t>(id)]) << id;
        EXPECT_EQ(membersOf(built.enemy, id), expected[static_cast<std::size_t>(id)]) << id;
    }
}

struct RuleCase {
    int limb;
    std::vector<int> actions;  // in list order
};

TEST(ActionRules, EachLimbHoldsItsRulesInOrder) {
    Built built;
    const std::vector<RuleCase> cases = {
        {Core, {1, 2, 3, 5}}, {RightLeg, {0}}, {LeftLeg, {0}},   {Back, {3, 5}},
        {LeftArm, {0}},       {RightArm, {0}}, {Neck, {0}},      {Hips, {3, 5}},
        {RightHand, {0}},     {LeftHand, {0}}, {RightFoot, {0}}, {LeftFoot, {0}},
    };
    for (const RuleCase& c : cases) {
        std::vector<int> actions;
        for (const ActionRule& rule : built.player.actionRules[static_cast<std::size_t>(c.limb)]) {
            actions.push_back(static_cast<int>(rule.action));
            // Entry i of each condition list belongs to limbIds[i], so a list of another length
            // would leave a limb without its condition or a condition without its limb.
            EXPECT_EQ(rule.limbIds.size(), rule.blockElevation.size());
            EXPECT_EQ(rule.limbIds.size(), rule.blockFacing.size());
            EXPECT_EQ(rule.limbIds.size(), rule.blockBend.size());
        }
        EXPECT_EQ(actions, c.actions) << "limb " << c.limb;
    }
}

TEST(ActionRules, CoreLiftUpAndPressDownConditions) {
    Built built;
    const auto& core = built.player.actionRules[Core];
    // Index 2 is the third rule in the Core's list 1, 2, 3, 5, so this is action 3. Read the lists
    // by column: the Hips, second in limbIds, have no condition on elevation or facing (2) and a
    // bend condition of 0.
    const ActionRule& lift = core[2];
    EXPECT_EQ(numbers(lift.limbIds), (std::vector<int>{Core, Hips, RightFoot, LeftFoot}));
    EXPECT_EQ(numbers(lift.blockElevation), (std::vector<int>{1, 2, 1, 1}));
    EXPECT_EQ(numbers(lift.blockFacing), (std::vector<int>{2, 2, 2, 2}));
    EXPECT_EQ(numbers(lift.blockBend), (std::vector<int>{2, 0, 2, 2}));
    // Index 3 is the Core's last rule, action 5.
    const ActionRule& press = core[3];
    EXPECT_EQ(numbers(press.limbIds), (std::vector<int>{Core, Hips}));
    EXPECT_EQ(numbers(press.blockElevation), (std::vector<int>{0, 0}));
    EXPECT_EQ(numbers(press.blockFacing), (std::vector<int>{2, 1}));
    EXPECT_EQ(numbers(press.blockBend), (std::vector<int>{1, 2}));
    const ActionRule& handGrab = built.player.actionRules[RightHand][0];
    EXPECT_EQ(numbers(handGrab.limbIds), (std::vector<int>{RightArm}));
    EXPECT_EQ(numbers(handGrab.blockFacing), (std::vector<int>{1}));
}

TEST(Rebuild, TablesStayTheSameAfterManyRebuilds) {
    Built built;
    // This must be a copy. A reference would follow the rebuilds below, and the tables would be
    // compared with themselves.
    const auto firstGroups = built.enemy.groups;
    // Rules are laid out flat, by limb and then by place in its list, so a rule added, lost or
    // moved by a rebuild shows up in one comparison.
    std::vector<std::vector<int>> firstRules;
    for (const auto& rules : built.enemy.actionRules) {
        for (const ActionRule& rule : rules) firstRules.push_back(numbers(rule.limbIds));
    }
    for (int round = 0; round < 5; ++round) {
        // The round also serves as the Enemy's level, 0 to 4, so the tables are shown not to
        // depend on it.
        buildEnemy(built.enemy, built.player, round, built.dice);
        resetPlayer(built.player, built.enemy);
    }
    // The Player is held against the Enemy's first tables too, which shows that both carry the
    // same ones.
    for (const Wrestler* w : {&built.enemy, &built.player}) {
        std::vector<std::vector<int>> rules;
        for (int id = 0; id < kLimbCount; ++id) {
            // membersOf returns a new vector; binding it to a const reference keeps it alive until
            // the end of the loop body.
            const auto& members = membersOf(*w, id);
            EXPECT_EQ(members, numbers(firstGroups[static_cast<std::size_t>(id)].members));
            // adjacent_find sees only equal neighbours, so duplicates are looked for in a sorted
            // copy. A rebuild that appended to a group instead of replacing it would leave such
            // duplicates.
            std::vector<int> sorted = members;
            std::sort(sorted.begin(), sorted.end());
            EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
            for (const ActionRule& rule : w->actionRules[static_cast<std::size_t>(id)]) {
                rules.push_back(numbers(rule.limbIds));
            }
        }
        EXPECT_EQ(rules, firstRules);
    }
}

TEST(SetUpLimbs, GivesTheBuildPostures) {
    Built built;
    for (const Limb& limb : built.player.limbs) {
        const bool foot = limb.id == RightFoot || limb.id == LeftFoot;
        EXPECT_EQ(limb.elevation, foot ? Elevation::OnMat : Elevation::InAir) << limb.name;
        EXPECT_EQ(limb.facing, foot ? Facing::Forwards : Facing::Back) << limb.name;
        EXPECT_EQ(limb.bend, Bend::Up);
        EXPECT_EQ(limb.power, 1);
        EXPECT_EQ(limb.unbraced, 1);
        EXPECT_EQ(limb.heldDown, 0);
        EXPECT_EQ(limb.attachedTo, nullptr);
    }
    EXPECT_EQ(built.player.limb(Back).name, "Back");
    EXPECT_EQ(built.player.limb(Back).priority, 90);
    EXPECT_EQ(built.player.limb(LeftFoot).name, "Left Foot");
}

TEST(PlacePlayer, KeepsLimbsAndResetsPositionAndSelection) {
    Built built;
    Wrestler& player = built.player;
    // Power 7, Forwards and Down all differ from the values a limb is built with (1, Back, Up), so
    // limbs that are kept can be told from limbs that are built again.
    player.limb(Core).power = 7;
    player.limb(Back).facing = Facing::Forwards;
    player.limb(Back).bend = Bend::Down;
    // Position, target and limb in use are moved off their starting values for the same reason:
    // the reset has to be visible.
    placeAt(player, 3, 4);
    player.target = &built.enemy.limb(Neck);
    player.usingLimb = &player.limb(LeftFoot);
    placePlayer(player, built.enemy);
    EXPECT_EQ(player.cell, 250);
    EXPECT_EQ(player.x, 10);
    EXPECT_EQ(player.y, 12);
    EXPECT_EQ(player.target, &built.enemy.limb(Core));
    EXPECT_EQ(player.usingLimb, &player.limb(RightHand));
    EXPECT_EQ(player.limb(Core).power, 7);
    EXPECT_EQ(player.limb(Back).facing, Facing::Forwards);
    EXPECT_EQ(player.limb(Back).bend, Bend::Down);
}

}  // namespace
}  // namespace pinfall
