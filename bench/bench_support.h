// What the benchmarks share: a game brought into a match, and per-iteration timing with a p99.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "game/game.h"

namespace pinfall::bench {

inline constexpr std::uint32_t kSeed = 14;

// Starts a seeded game and lets the scripted player press keys until a match is under way and
// `warmUpKeys` keys of it have been played.
void startMatch(Game& game, std::uint32_t seed = kSeed, int warmUpKeys = 12);

// Times single iterations; reports their median, p99 and maximum as counters, in microseconds.
class IterationTimes {
  public:
    explicit IterationTimes(benchmark::State& state) : state_(state) {}
    ~IterationTimes();
    IterationTimes(const IterationTimes&) = delete;
    IterationTimes& operator=(const IterationTimes&) = delete;

    void start() { begin_ = Clock::now(); }
    void stop();
    // Leaves the iteration just timed out of the median, p99 and maximum.
    void dropLast() { seconds_.pop_back(); }

  private:
    using Clock = std::chrono::steady_clock;
    benchmark::State& state_;
    Clock::time_point begin_;
    std::vector<double> seconds_;
};

// The key the scripted player presses next.
int scriptedKey(const Game& game);

// Plays scripted keys (through `pass`, which must run one key) until the match screen is back.
template <typename Pass>
void backToMatch(Game& game, Pass&& pass) {
    while (game.gameScreen != GameScreen::Match) pass(scriptedKey(game));
}

}  // namespace pinfall::bench
