// A match with no end: the Enemy's fatigue grows past anything a 32-bit count holds and is held at
// its bound after every key, without overflow anywhere the game adds it up or compares it.
#include <gtest/gtest.h>

#include <climits>
#include <random>

#include "model/keys.h"
#include "rules/progression.h"
#include "support/fixtures.h"
#include "ui/views/match_view.h"

namespace pinfall::test {
namespace {

using EndlessMatch = GameFixture;

constexpr int kMatchKeys[] = {'1', '2',          '3',      '4',        '5',        '6',
                              '7', '8',          '9',      '0',        '-',        '=',
                              'q', keys::Escape, keys::Up, keys::Down, keys::Left, keys::Right};

TEST_F(EndlessMatch, FatigueAtTheBoundStaysThereThroughEveryRule) {
    dice::seedFixed(game.dice, 5);
    std::mt19937 keysDrawn(5);
    for (int pass = 0; pass < 20'000; ++pass) {
        if (game.gameScreen != GameScreen::Match) {
            game.gameScreen = GameScreen::Match;
            rebuildEnemy(game);
        }
        // Every Enemy limb at or near the bound: contests, the tiredness sum and the drawing all
        // work with it this pass.
        for (Limb& limb : enemy().limbs) limb.fatigue = kMostFatigue - (pass % 3);
        runPass(game, kMatchKeys[keysDrawn() % std::size(kMatchKeys)]);
        // A lost match has built a fresh Enemy; otherwise every rule has only added.
        const FatigueCount least = game.gameScreen == GameScreen::MatchLost ? 0 : kMostFatigue - 2;
        for (const Limb& limb : enemy().limbs) {
            ASSERT_GE(limb.fatigue, least) << "pass " << pass;
            ASSERT_LE(limb.fatigue, kMostFatigue) << "pass " << pass;
        }
    }
}

TEST_F(EndlessMatch, FatigueBeyondThirtyTwoBitsIsShownAsItIs) {
    startMatch();
    Limb& neck = enemy().limb(Neck);
    neck.fatigue = static_cast<FatigueCount>(INT_MAX) * 3;
    runPass(game, keys::Escape);
    EXPECT_EQ(neck.fatigue, static_cast<FatigueCount>(INT_MAX) * 3);
    EXPECT_NE(ui::limbLine(neck).find(";Fatigue:6442450941;"), std::string::npos)
        << ui::limbLine(neck);
}

}  // namespace
}  // namespace pinfall::test
