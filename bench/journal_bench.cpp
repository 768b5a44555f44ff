// The journal's cost: a pass of the core with its key journaled beside the same pass without, and
// resuming runs of 20,000 and 200,000 keys from their journals beside playing those keys with no
// journal.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench_support.h"
#include "run/journal_file.h"
#include "run/journal_replay.h"
#include "run/resume.h"

namespace pinfall::bench {
namespace {

// A state directory of its own on the disk the game would use, removed afterwards.
struct StateDir {
    std::string path;
    StateDir() {
        char pattern[] = "/tmp/pinfall-bench-XXXXXX";
        path = mkdtemp(pattern);
    }
    ~StateDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    StateDir(const StateDir&) = delete;
    StateDir& operator=(const StateDir&) = delete;
};

// journaled:0 runs the pass alone, journaled:1 the pass and its record. Passes that end a turn or
// change the screen, whose record is flushed to disk, are left out of both figures.
void BM_CorePass(benchmark::State& state) {
    StateDir dir;
    std::string notice;
    LiveRun run = startFreshRun(state.range(0) == 1 ? dir.path : "", kSeed, 0, notice);
    Game& game = *run.game;
    IterationTimes times(state);
    for (auto _ : state) {
        const int key = scriptedKey(game);
        times.start();
        const PassReport report = runPass(game, key);
        if (recordPass(run.journal, report, game, key)) run.journal.sync();
        times.stop();
        if (takesDigest(report)) times.dropLast();
    }
}
BENCHMARK(BM_CorePass)
    ->ArgName("journaled")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// A run of `keys` keys of the scripted player journaled in `dir` as the live game writes it (the
// flushes left out: they change nothing in the file). Returns the keys.
std::vector<int> journaledRun(const std::string& dir, int keys) {
    std::string notice;
    std::vector<int> played;
    LiveRun run = startFreshRun(dir, kSeed, 0, notice);
    for (int i = 0; i < keys; ++i) {
        played.push_back(scriptedKey(*run.game));
        const PassReport report = runPass(*run.game, played.back());
        recordPass(run.journal, report, *run.game, played.back(), 250);
    }
    return played;
}

// keys: the length of the run. resume:0 plays the run's keys through the core with no journal;
// resume:1 finds the run's journal in the state directory, reads it and replays it with every
// digest checked, as a start of the game does. The counter cpu_us_per_key is the CPU time of one
// iteration over the number of keys.
void BM_LongRun(benchmark::State& state) {
    StateDir dir;
    const int keyCount = static_cast<int>(state.range(0));
    const std::vector<int> keys = journaledRun(dir.path, keyCount);
    for (auto _ : state) {
        if (state.range(1) == 1) {
            RunSearch search = findUnfinishedRun(dir.path, 0);
            if (!search.unfinished) state.SkipWithError(search.notice.c_str());
            benchmark::DoNotOptimize(search);
        } else {
            auto game = std::make_unique<Game>();
            startRun(*game, kSeed);
            for (int key : keys) runPass(*game, key);
            benchmark::DoNotOptimize(game->gameScreen);
        }
    }
    // A rate counter is divided by the CPU time: keys per CPU second, inverted.
    state.counters["cpu_us_per_key"] =
        benchmark::Counter(keyCount * 1e-6, benchmark::Counter::kIsIterationInvariantRate |
                                                benchmark::Counter::kInvert);
}
BENCHMARK(BM_LongRun)
    ->ArgNames({"keys", "resume"})
    ->ArgsProduct({{20'000, 200'000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pinfall::bench
