// The journal's cost: a pass of the core with its key journaled beside the same pass without, and
// resuming a run of 20,000 keys from its journal beside playing those keys with no journal.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "bench_support.h"
#include "game/journal_file.h"
#include "game/resume.h"

namespace pinfall::bench {
namespace {

constexpr int kLongRunKeys = 20'000;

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
        const PassMark before = markPass(game);
        times.start();
        playJournaledKey(run.journal, game, key);
        times.stop();
        if (passTakesDigest(before, game)) times.dropLast();
    }
}
BENCHMARK(BM_CorePass)
    ->ArgName("journaled")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// resume:0 plays the run's keys through the core with no journal; resume:1 finds the run's journal
// in the state directory, reads it and replays it with every digest checked.
void BM_LongRun(benchmark::State& state) {
    StateDir dir;
    std::string notice;
    std::vector<int> keys;
    {
        LiveRun run = startFreshRun(dir.path, kSeed, 0, notice);
        for (int i = 0; i < kLongRunKeys; ++i) {
            keys.push_back(scriptedKey(*run.game));
            playJournaledKey(run.journal, *run.game, keys.back());
        }
    }
    for (auto _ : state) {
        if (state.range(0) == 1) {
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
}
BENCHMARK(BM_LongRun)->ArgName("resume")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pinfall::bench
