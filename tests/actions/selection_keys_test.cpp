// The key table of the match screen's selection states.
#include <gtest/gtest.h>

#include "actions/selection.h"
#include "model/keys.h"
#include "rules/progression.h"
#include "support/fixtures.h"

namespace pinfall {
namespace {

using test::GameFixture;

// Limb ids start at 0 while the keys start at '1', so the digit '0' stands for id 9, after '9',
// and the two signs follow it.
TEST(LimbForKey, MapsTheTwelveKeys) {
    // The position of a key in this string is the limb id it must give.
    const char keysInOrder[] = "1234567890-=";
    for (int id = 0; id < kLimbCount; ++id) EXPECT_EQ(limbForKey(keysInOrder[id]), id);
    // The list mixes characters with negative and large ints, so the element type is spelled out;
    // the compiler could not deduce one. The value 0 is the null character, not the digit '0', and
    // must not match.
    for (int key :
         std::initializer_list<int>{'a', 'q', '+', keys::Escape, keys::Left, -1, 0, 600}) {
        EXPECT_EQ(limbForKey(key), -1) << key;
    }
    EXPECT_EQ(limbLabel(0), "1:");
    EXPECT_EQ(limbLabel(9), "0:");
    EXPECT_EQ(limbLabel(10), "-:");
    EXPECT_EQ(limbLabel(11), "=:");
}

// A case starts from a freshly set-up game, so -1 can be checked as the starting pick instead of
// being skipped.
struct KeyCase {
    SelectionState from;
    int key;
    SelectionState toState;
    int target;  // expected target limb id of the player, or -1 for unchanged (Core)
    int own;     // expected own limb id, or -1 for unchanged (Right Hand)
};

class SelectionTable : public GameFixture {};

TEST_F(SelectionTable, EveryStateAndKey) {
    const KeyCase cases[] = {
        {SelectionState::MainChoice, keys::Escape, SelectionState::MainChoice, -1, -1},
        {SelectionState::MainChoice, '1', SelectionState::ChooseBodyTarget, -1, -1},
        {SelectionState::MainChoice, '2', SelectionState::ChooseBodyPart, -1, -1},
        {SelectionState::MainChoice, '3', SelectionState::ChooseAction, -1, -1},
        {SelectionState::MainChoice, '4', SelectionState::MainChoice, -1, -1},
        {SelectionState::MainChoice, '0', SelectionState::MainChoice, -1, -1},
        {SelectionState::MainChoice, '-', SelectionState::MainChoice, -1, -1},
        {SelectionState::MainChoice, '=', SelectionState::MainChoice, -1, -1},
        {SelectionState::ChooseBodyTarget, keys::Escape, SelectionState::MainChoice, -1, -1},
        {SelectionState::ChooseBodyTarget, '2', SelectionState::ChooseBodyTarget, RightLeg, -1},
        {SelectionState::ChooseBodyTarget, '4', SelectionState::ChooseBodyTarget, Back, -1},
        {SelectionState::ChooseBodyTarget, '0', SelectionState::ChooseBodyTarget, LeftHand, -1},
        {SelectionState::ChooseBodyTarget, '-', SelectionState::ChooseBodyTarget, RightFoot, -1},
        {SelectionState::ChooseBodyTarget, '=', SelectionState::ChooseBodyTarget, LeftFoot, -1},
        {SelectionState::ChooseBodyTarget, 'x', SelectionState::ChooseBodyTarget, -1, -1},
        {SelectionState::ChooseBodyPart, keys::Escape, SelectionState::MainChoice, -1, -1},
        {SelectionState::ChooseBodyPart, '1', SelectionState::ChooseBodyPart, -1, Core},
        {SelectionState::ChooseBodyPart, '7', SelectionState::ChooseBodyPart, -1, Neck},
        {SelectionState::ChooseBodyPart, '0', SelectionState::ChooseBodyPart, -1, LeftHand},
        {SelectionState::ChooseBodyPart, '-', SelectionState::ChooseBodyPart, -1, RightFoot},
        {SelectionState::ChooseBodyPart, '=', SelectionState::ChooseBodyPart, -1, LeftFoot},
        {SelectionState::ChooseAction, keys::Escape, SelectionState::MainChoice, -1, -1},
        {SelectionState::ChooseAction, '=', SelectionState::ChooseAction, -1, -1},
        {SelectionState::ChooseAction, 'z', SelectionState::ChooseAction, -1, -1},
    };
    for (const KeyCase& c : cases) {
        // Picks from the previous case would otherwise remain and make the -1 entries fail.
        startUp(game);
        game.gameScreen = GameScreen::Match;
        game.selectionState = c.from;
        handleSelectionKey(game, c.key);
        SCOPED_TRACE(::testing::Message() << "state " << c.from << " key " << c.key);
        EXPECT_EQ(game.selectionState, c.toState);
        // Target and own limb are compared by address: the target must point into the enemy's
        // limbs, the limb in use into the Player's.
        EXPECT_EQ(player().target, &enemy().limb(c.target < 0 ? Core : c.target));
        EXPECT_EQ(player().usingLimb, &player().limb(c.own < 0 ? RightHand : c.own));
        // Choosing is free: none of these keys may use up match time.
        EXPECT_EQ(game.currentTurn, 0);
    }
}

TEST_F(SelectionTable, LastPickWinsAndEscapeKeepsIt) {
    game.gameScreen = GameScreen::Match;
    // The first key opens the target list and is not a pick itself. '2' then picks the Right Leg,
    // '5' replaces it with the Left Arm, and Escape goes back to the main choice without undoing
    // that.
    for (int key : std::initializer_list<int>{'1', '2', '5', keys::Escape})
        handleSelectionKey(game, key);
    EXPECT_EQ(game.selectionState, SelectionState::MainChoice);
    EXPECT_EQ(player().target, &enemy().limb(LeftArm));
    EXPECT_EQ(player().message, "");
}

}  // namespace
}  // namespace pinfall
