// A match in progress against an Enemy with power 1 in every limb, for scripting Enemy turns.
#pragma once

#include <gtest/gtest.h>

#include "model/dice.h"
#include "opponent/enemy_ai.h"
#include "opponent/enemy_modes.h"
#include "opponent/enemy_turn.h"
#include "opponent/mode_changes.h"
#include "support/fixtures.h"

namespace pinfall::test {

struct EnemyFixture : GameFixture {
    void SetUp() override {
        GameFixture::SetUp();
        buildEnemy(enemy(), player(), 0, game.dice);
        startMatch();
        dice::clearScript(game.dice);
    }

    // The working data of a turn, as the turn itself takes it when it starts.
    EnemyTurn stock() { return takeStock(enemy(), player(), game.mat, game.dice); }

    Limb& mine(int id) { return enemy().limb(id); }
    Limb& theirs(int id) { return player().limb(id); }

    static void grip(Limb& by, Limb& on) { by.attachedTo = &on; }

    // Every scripted roll was used and no roll beyond them was drawn.
    void expectRollsUsed(std::size_t count) {
        EXPECT_EQ(dice::rollsDrawn(game.dice), count);
        EXPECT_EQ(dice::scriptedRollsLeft(game.dice), 0u);
    }
};

}  // namespace pinfall::test
