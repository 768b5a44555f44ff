// A game brought into a match, and per-iteration timing with a p99.
#include "bench_support.h"

#include <algorithm>

#include "scripted/bout_driver.h"

namespace pinfall::bench {

// Scripted keys drive a seeded game into a match, and stopwatch readings become percentile
// counters. Each stop() needs a start() before it, since it measures from the latest begin_. The
// counters are written on destruction, so the benchmark state must outlive the timer.
int scriptedKey(const Game& game) {
    return test::nextStrategicKey(game);
}

void startMatch(Game& game, std::uint32_t seed, int warmUpKeys) {
    test::startSeededGame(game, seed);
    backToMatch(game, [&game](int key) { runPass(game, key); });
    for (int i = 0; i < warmUpKeys && game.gameScreen == GameScreen::Match; ++i) {
        runPass(game, scriptedKey(game));
    }
    // The warm-up stops early if a key ends the match; this plays on into the next one.
    backToMatch(game, [&game](int key) { runPass(game, key); });
}

void IterationTimes::stop() {
    const double seconds = std::chrono::duration<double>(Clock::now() - begin_).count();
    state_.SetIterationTime(seconds);
    seconds_.push_back(seconds);
}

IterationTimes::~IterationTimes() {
    if (seconds_.empty()) return;
    std::sort(seconds_.begin(), seconds_.end());
    auto at = [this](double fraction) {
        // With 50 samples, p99 takes index 49 (49.5 cut down), the largest time.
        const auto index =
            static_cast<std::size_t>(fraction * static_cast<double>(seconds_.size()));
        return seconds_[std::min(index, seconds_.size() - 1)] * 1e6;
    };
    state_.counters["p50_us"] = at(0.50);
    state_.counters["p99_us"] = at(0.99);
    state_.counters["max_us"] = seconds_.back() * 1e6;
}

}  // namespace pinfall::bench
