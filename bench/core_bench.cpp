// The core without a terminal: one Enemy turn, whole games of scripted keys through runPass, and
// the odds of the eleven actions.
#include <benchmark/benchmark.h>

#include "actions/odds.h"
#include "bench_support.h"
#include "model/dice.h"
#include "opponent/enemy_turn.h"

namespace pinfall::bench {
namespace {

// The Enemy's turns between the scripted player's keys; after each, the one-turn flags are put
// back as the turn clock does.
void BM_EnemyTurn(benchmark::State& state) {
    Game game;
    startMatch(game);
    IterationTimes times(state);
    for (auto _ : state) {
        times.start();
        runEnemyTurn(game.enemy, game.player, game.mat, game.dice);
        times.stop();
        for (Limb& limb : game.player.limbs) limb.unbraced = 1;
        for (Limb& limb : game.enemy.limbs) limb.heldDown = 0;
        runPass(game, scriptedKey(game));
        backToMatch(game, [&game](int key) { runPass(game, key); });
    }
}
BENCHMARK(BM_EnemyTurn)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Keys per second: matches won and lost, the screens between them and tournaments, no drawing.
// With clock_seeded:1 the Enemy's picks are seeded from std::random_device, as in a normal game.
void BM_HeadlessCore(benchmark::State& state) {
    Game game;
    startMatch(game);
    if (state.range(0) == 1) dice::seedFromClock(game.dice);
    for (auto _ : state) runPass(game, scriptedKey(game));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_HeadlessCore)->ArgName("clock_seeded")->Arg(0)->Arg(1);

void BM_OddsOfAllActions(benchmark::State& state) {
    Game game;
    startMatch(game);
    for (auto _ : state) {
        for (int action = 0; action < kPlayerActionCount; ++action) {
            benchmark::DoNotOptimize(actionOdds(game, static_cast<PlayerAction>(action)));
        }
    }
    state.SetItemsProcessed(state.iterations() * kPlayerActionCount);
}
BENCHMARK(BM_OddsOfAllActions);

}  // namespace
}  // namespace pinfall::bench
