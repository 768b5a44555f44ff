// Small helpers for building positions in tests.
#pragma once

#include <gtest/gtest.h>

#include "game/game.h"
#include "model/dice.h"
#include "rules/progression.h"

namespace pinfall::test {

// A game at program start with no scripted dice left over from another test. The Enemy is the
// first of the run, built at level 1 from rand draws; tests that need exact powers set them.
struct GameFixture : ::testing::Test {
    Game game;
    void SetUp() override {
        dice::clearScript(game.dice);
        startUp(game);
        dice::clearScript(game.dice);
    }
    void TearDown() override { dice::clearScript(game.dice); }
    Wrestler& player() { return game.player; }
    Wrestler& enemy() { return game.enemy; }
    // Starts a match from the title menu.
    void startMatch() { game.gameScreen = GameScreen::Match; }
};

}  // namespace pinfall::test
