// Two games in one process draw from their own dice: played key by key side by side, each ends
// exactly as it ends when played alone.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>

#include "game/game.h"
#include "run/digest.h"
#include "run/journal_replay.h"
#include "scripted/fuzz_keys.h"

namespace pinfall::test {
namespace {

constexpr int kKeys = 4000;

// The next fuzzed key for the game; the title menu's exit is never pressed, so one game takes
// every key.
int nextKey(KeySource& keys, const Game& game) {
    const int key = keys.next(game);
    return game.gameScreen == GameScreen::TitleMenu && key == '2' ? '1' : key;
}

std::string playAlone(std::uint32_t seed) {
    Game game;
    startRun(game, seed);
    KeySource keys(seed);
    for (int played = 0; played < kKeys; ++played) runPass(game, nextKey(keys, game));
    return stateText(game);
}

TEST(IndependentGames, TwoGamesPlayedKeyByKeyEndAsWhenPlayedAlone) {
    for (const auto& [first, second] : {std::pair<std::uint32_t, std::uint32_t>{42, 43},
                                        std::pair<std::uint32_t, std::uint32_t>{7, 7}}) {
        Game one;
        Game two;
        startRun(one, first);
        startRun(two, second);
        KeySource keysOne(first);
        KeySource keysTwo(second);
        for (int played = 0; played < kKeys; ++played) {
            runPass(one, nextKey(keysOne, one));
            runPass(two, nextKey(keysTwo, two));
        }
        EXPECT_EQ(stateText(one), playAlone(first)) << "seed " << first;
        EXPECT_EQ(stateText(two), playAlone(second)) << "seed " << second;
    }
}

}  // namespace
}  // namespace pinfall::test
