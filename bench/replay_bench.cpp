// The replay viewer's jumps on a long run: standing at the end of a journal of 100,000 keys and
// going back to keys spread over the whole run, each jump timed on its own.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench_support.h"
#include "run/journal_replay.h"
#include "run/replay_cursor.h"

namespace pinfall::bench {
namespace {

constexpr std::size_t kJournalKeys = 100'000;

std::vector<int> scriptedRun(std::size_t count) {
    auto game = std::make_unique<Game>();
    startRun(*game, kSeed);
    std::vector<int> keys;
    while (keys.size() < count) {
        keys.push_back(scriptedKey(*game));
        runPass(*game, keys.back());
    }
    return keys;
}

// Each iteration: from the end of the run back to a key (a different one each time, over the
// whole run); the return to the end is not timed.
void BM_JumpBack(benchmark::State& state) {
    ReplayCursor cursor(kSeed);
    cursor.addKeys(scriptedRun(kJournalKeys));
    cursor.seek(kJournalKeys);
    IterationTimes times(state);
    std::size_t target = 7;
    for (auto _ : state) {
        target = (target * 7919 + 104'729) % kJournalKeys;
        times.start();
        cursor.seek(target);
        times.stop();
        benchmark::DoNotOptimize(cursor.game().gameScreen);
        cursor.seek(kJournalKeys);
    }
}
BENCHMARK(BM_JumpBack)->Iterations(200)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pinfall::bench
