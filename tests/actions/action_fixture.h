// Positions for the action tests: a match at its start, every limb of both wrestlers at power 1,
// and small helpers that set up grips, reach and the selection on a Game.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <span>
#include <utility>
#include <vector>

#include "actions/perform.h"
#include "actions/selection.h"
#include "game/game.h"
#include "model/dice.h"
#include "rules/progression.h"

namespace pinfall::test {

// A fresh match position: start-up, the match screen, no dice scripted, equal powers everywhere.
inline void startPosition(Game& game) {
    dice::clearScript(game.dice);
    startUp(game);
    dice::clearScript(game.dice);
    game.gameScreen = GameScreen::Match;
    for (Limb& limb : game.enemy.limbs) limb.power = 1;
}

inline Limb& own(Game& game, int id) {
    return game.player.limb(id);
}
inline Limb& foe(Game& game, int id) {
    return game.enemy.limb(id);
}
inline void use(Game& game, int id) {
    game.player.usingLimb = &own(game, id);
}
inline void aim(Game& game, int id) {
    game.player.target = &foe(game, id);
}
// The own limb `ownId` grips the Enemy's limb `foeId`.
inline void grip(Game& game, int ownId, int foeId) {
    own(game, ownId).attachedTo = &foe(game, foeId);
}
// The Enemy's limb `foeId` grips the own limb `ownId`.
inline void grippedBy(Game& game, int foeId, int ownId) {
    foe(game, foeId).attachedTo = &own(game, ownId);
}
// Two columns apart: out of reach.
inline void enemyAway(Game& game) {
    placeAt(game.enemy, game.player.x + 2, game.player.y);
}
// The Right Arm turned forwards, which lets the Right Hand grab.
inline void freeRightArm(Game& game) {
    own(game, RightArm).facing = Facing::Forwards;
}

// Lets `change` alter the Player's action rules of limb `id`: the Player reads a changed copy
// from then on. The copies outlive any Game of the test; the next change of the same limb replaces
// its copy.
template <typename Change>
void changeRules(Game& game, int id, Change change) {
    static std::array<std::vector<ActionRule>, kLimbCount> copies;
    const auto index = static_cast<std::size_t>(id);
    const std::span<const ActionRule> rules = game.player.actionRules[index];
    std::vector<ActionRule> changed(rules.begin(), rules.end());
    change(changed);
    copies[index] = std::move(changed);
    game.player.actionRules[index] = copies[index];
}

using Position = void (*)(Game&);

// Positions that tables of cases share.
inline void asStarted(Game&) {}
inline void rightHandGripsCore(Game& game) {
    grip(game, RightHand, Core);
}
inline void leftHandGripsRightHand(Game& game) {
    grippedBy(game, LeftHand, RightHand);
}

struct ActionFixture : ::testing::Test {
    Game game;
    void SetUp() override { startPosition(game); }
    void TearDown() override { dice::clearScript(game.dice); }
    Limb& own(int id) { return test::own(game, id); }
    Limb& foe(int id) { return test::foe(game, id); }
    const std::string& message() const { return game.player.message; }
    // Runs the action with exactly these rolls scripted.
    void run(PlayerAction action, const std::vector<int>& rolls = {}) {
        dice::scriptRolls(game.dice, rolls);
        runPlayerAction(game, action);
    }
};

}  // namespace pinfall::test
