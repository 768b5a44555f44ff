// A match pass as the terminal loop runs it: the key, the rules, the turn clock (with the Enemy's
// turn) and the frame drawn by the game's own drawing code into curses windows on a null terminal.
#include <benchmark/benchmark.h>

#include "bench_support.h"
#include "ui/curses_screen.h"
#include "ui/terminal/terminal.h"
#include "ui/views/frame_view.h"

namespace pinfall::bench {
namespace {

struct DrawnGame {
    test::CursesScreen curses;
    ui::Terminal terminal{ui::createWindows(), false};
    Game game;

    DrawnGame() {
        startMatch(game);
        ui::showFrame(terminal, game);
    }
    ~DrawnGame() { ui::destroyWindows(terminal.windows); }
    DrawnGame(const DrawnGame&) = delete;
    DrawnGame& operator=(const DrawnGame&) = delete;

    void pass(int key) {
        runPass(game, key);
        ui::showFrame(terminal, game);
    }
    void backToMatch() {
        bench::backToMatch(game, [this](int key) { pass(key); });
    }
};

// Every timed pass ends the Player's turn, so the Enemy takes a turn in each.
void BM_MatchPassWithEnemyTurn(benchmark::State& state) {
    DrawnGame drawn;
    IterationTimes times(state);
    for (auto _ : state) {
        drawn.game.currentTurn = drawn.game.turnMax;
        const int key = scriptedKey(drawn.game);
        times.start();
        drawn.pass(key);
        times.stop();
        drawn.backToMatch();
    }
}
// A p99 of one run is at the mercy of whatever else the machine does in that half second; the
// table takes the median of five runs.
BENCHMARK(BM_MatchPassWithEnemyTurn)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// Passes as the scripted player plays them: most spend time, some end the turn.
void BM_MatchPass(benchmark::State& state) {
    DrawnGame drawn;
    IterationTimes times(state);
    for (auto _ : state) {
        const int key = scriptedKey(drawn.game);
        times.start();
        drawn.pass(key);
        times.stop();
        drawn.backToMatch();
    }
}
BENCHMARK(BM_MatchPass)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
}  // namespace pinfall::bench
