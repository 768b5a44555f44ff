// The key table of the match screen's selection states.
#include <gtest/gtest.h>

#include "actions/selection.h"
#include "model/keys.h"
#include "support/fixtures.h"

namespace pinfall {
namespace {

using test::GameFixture;

TEST(LimbForKey, MapsTheTwelveKeys) {
    const char keysInOrder[] = "1234567890-=";
    for (int id = 0; id < kLimbCount; ++id) EXPECT_EQ(limbForKey(keysInOrder[id]), id);
    for (int key :
         std::initializer_list<int>{'a', 'q', '+', keys::Escape, keys::Left, -1, 0, 600}) {
        EXPECT_EQ(limbForKey(key), -1) << key;
    }
    EXPECT_EQ(limbLabel(0), "1:");
    EXPECT_EQ(limbLabel(9), "0:");
    EXPECT_EQ(limbLabel(10), "-:");
    EXPECT_EQ(limbLabel(11), "=:");
}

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
        {MainChoice, keys::Escape, MainChoice, -1, -1},
        {MainChoice, '1', ChooseBodyTarget, -1, -1},
        {MainChoice, '2', ChooseBodyPart, -1, -1},
        {MainChoice, '3', ChooseAction, -1, -1},
        {MainChoice, '4', MainChoice, -1, -1},
        {MainChoice, '0', MainChoice, -1, -1},
        {MainChoice, '-', MainChoice, -1, -1},
        {MainChoice, '=', MainChoice, -1, -1},
        {ChooseBodyTarget, keys::Escape, MainChoice, -1, -1},
        {ChooseBodyTarget, '2', ChooseBodyTarget, RightLeg, -1},
        {ChooseBodyTarget, '4', ChooseBodyTarget, Back, -1},
        {ChooseBodyTarget, '0', ChooseBodyTarget, LeftHand, -1},
        {ChooseBodyTarget, '-', ChooseBodyTarget, RightFoot, -1},
        {ChooseBodyTarget, '=', ChooseBodyTarget, LeftFoot, -1},
        {ChooseBodyTarget, 'x', ChooseBodyTarget, -1, -1},
        {ChooseBodyPart, keys::Escape, MainChoice, -1, -1},
        {ChooseBodyPart, '1', ChooseBodyPart, -1, Core},
        {ChooseBodyPart, '7', ChooseBodyPart, -1, Neck},
        {ChooseBodyPart, '0', ChooseBodyPart, -1, LeftHand},
        {ChooseBodyPart, '-', ChooseBodyPart, -1, RightFoot},
        {ChooseBodyPart, '=', ChooseBodyPart, -1, LeftFoot},
        {ChooseAction, keys::Escape, MainChoice, -1, -1},
        {ChooseAction, '=', ChooseAction, -1, -1},
        {ChooseAction, 'z', ChooseAction, -1, -1},
    };
    for (const KeyCase& c : cases) {
        startUp(game);
        game.gameScreen = Match;
        game.selectionState = c.from;
        handleSelectionKey(game, c.key);
        SCOPED_TRACE(::testing::Message() << "state " << c.from << " key " << c.key);
        EXPECT_EQ(game.selectionState, c.toState);
        EXPECT_EQ(player().target, &enemy().limb(c.target < 0 ? Core : c.target));
        EXPECT_EQ(player().usingLimb, &player().limb(c.own < 0 ? RightHand : c.own));
        EXPECT_EQ(game.currentTurn, 0);
    }
}

TEST_F(SelectionTable, LastPickWinsAndEscapeKeepsIt) {
    game.gameScreen = Match;
    for (int key : std::initializer_list<int>{'1', '2', '5', keys::Escape})
        handleSelectionKey(game, key);
    EXPECT_EQ(game.selectionState, MainChoice);
    EXPECT_EQ(player().target, &enemy().limb(LeftArm));
    EXPECT_EQ(player().message, "");
}

}  // namespace
}  // namespace pinfall
