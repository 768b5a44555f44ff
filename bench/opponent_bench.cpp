// How well the opponents play, from fixed seeds: whole matches of the scripted players against the
// classic and the strong Enemy at a level, the turns the strong Enemy needs against a Player who
// does nothing, and the strong Enemy's cost per turn. Prints markdown tables and exits with status
// 1 when a goal is missed. `make bench-opponent` runs it; `make bench` too.
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "game/game.h"
#include "opponent/strong_turn.h"
#include "rules/progression.h"
#include "run/journal_replay.h"
#include "scripted/bout_driver.h"

namespace pinfall::bench {
namespace {

constexpr int kMatches = 20;
constexpr std::uint32_t kFirstSeed = 1;
// No match of these players comes near it; one that does is counted as neither won nor lost.
constexpr int kMostKeys = 4000;

struct MatchResult {
    bool won = false;
    bool lost = false;
    int turns = 0;
};

// A run on `seed` whose first match is against an Enemy built at `level`, on the match screen.
void startAtLevel(Game& game, std::uint32_t seed, Opponent opponent, int level) {
    startRun(game, seed, opponent);
    game.enemyLevel = level;
    rebuildEnemy(game);
    game.enemyLevel = 0;
    runPass(game, '1');
}

MatchResult playMatch(std::uint32_t seed, Opponent opponent, int level, test::BoutStyle style) {
    Game game;
    startAtLevel(game, seed, opponent, level);
    MatchResult result;
    for (int key = 0; key < kMostKeys && game.gameScreen == GameScreen::Match; ++key) {
        const PassReport report = runPass(game, test::nextKey(game, style));
        if (report.turnEnded()) ++result.turns;
        result.won = report.matchWon();
        result.lost = report.matchLost();
    }
    return result;
}

const char* styleName(test::BoutStyle style) {
    switch (style) {
        case test::BoutStyle::Pin:
            return "scripted";
        case test::BoutStyle::Passive:
            return "idle";
        case test::BoutStyle::Coach:
            return "coach-following";
    }
    return "";
}

struct Record {
    int won = 0;
    int lost = 0;
    int longest = 0;
};

Record playMatches(Opponent opponent, int level, test::BoutStyle style, int matches) {
    Record record;
    for (int i = 0; i < matches; ++i) {
        const MatchResult result =
            playMatch(kFirstSeed + static_cast<std::uint32_t>(i), opponent, level, style);
        record.won += int{result.won};
        record.lost += int{result.lost};
        record.longest = std::max(record.longest, result.turns);
    }
    return record;
}

struct WinGoal {
    test::BoutStyle style;
    Opponent opponent;
    int level;
    int matches;
    int leastWon;  // -1: none
    int mostWon;   // -1: none
};

std::string goalText(const WinGoal& goal) {
    if (goal.leastWon == goal.matches) return "wins every match";
    if (goal.leastWon >= 0) return "wins at least " + std::to_string(goal.leastWon);
    if (goal.mostWon >= 0) return "wins at most " + std::to_string(goal.mostWon);
    return "";
}

bool winTable() {
    // clang-format off
    const std::vector<WinGoal> goals{
        {test::BoutStyle::Pin, Opponent::Strong, 1, kMatches, -1, kMatches / 2},
        {test::BoutStyle::Pin, Opponent::Strong, 11, kMatches, -1, kMatches / 10},
        {test::BoutStyle::Pin, Opponent::Classic, 1, kMatches, kMatches, -1},
        {test::BoutStyle::Pin, Opponent::Classic, 11, kMatches, -1, -1},
        {test::BoutStyle::Coach, Opponent::Strong, 1, kMatches, kMatches * 6 / 10, -1},
        {test::BoutStyle::Coach, Opponent::Strong, 11, kMatches, -1, -1},
        {test::BoutStyle::Coach, Opponent::Classic, 1, kMatches, kMatches, -1},
        {test::BoutStyle::Coach, Opponent::Classic, 11, kMatches, -1, -1},
    };
    // clang-format on
    bool met = true;
    std::printf("| player | opponent | level | matches | won | lost | goal | met |\n");
    std::printf("|---|---|---|---|---|---|---|---|\n");
    for (const WinGoal& goal : goals) {
        const Record record = playMatches(goal.opponent, goal.level, goal.style, goal.matches);
        const bool ok = (goal.leastWon < 0 || record.won >= goal.leastWon) &&
                        (goal.mostWon < 0 || record.won <= goal.mostWon);
        met = met && ok;
        std::printf("| %s | %s | %d | %d | %d | %d | %s | %s |\n", styleName(goal.style),
                    opponentName(goal.opponent), goal.level, goal.matches, record.won, record.lost,
                    goalText(goal).c_str(), goalText(goal).empty() ? "" : (ok ? "yes" : "NO"));
        std::fflush(stdout);
    }
    return met;
}

constexpr int kMostIdleTurns = 8;

bool idleTable() {
    bool met = true;
    std::printf(
        "\n| strong Enemy level | matches | won by the Enemy | most turns to win | goal | "
        "met |\n");
    std::printf("|---|---|---|---|---|---|\n");
    for (int level = 1; level <= 11; ++level) {
        const Record record =
            playMatches(Opponent::Strong, level, test::BoutStyle::Passive, kMatches);
        const bool ok = record.lost == kMatches && record.longest <= kMostIdleTurns;
        met = met && ok;
        std::printf("| %d | %d | %d | %d | every match within %d turns | %s |\n", level, kMatches,
                    record.lost, record.longest, kMostIdleTurns, ok ? "yes" : "NO");
        std::fflush(stdout);
    }
    return met;
}

constexpr double kMostTurnMillis = 20;

// The processor time of this thread, in milliseconds: what the turn costs, whatever else the
// machine runs at the time.
double threadMillis() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

struct Spread {
    std::vector<double> millis;
    double at(double fraction) const {
        const auto index = static_cast<std::size_t>(fraction * static_cast<double>(millis.size()));
        return millis[std::min(index, millis.size() - 1)];
    }
};

void printSpread(const char* what, Spread& spread, bool goal) {
    std::sort(spread.millis.begin(), spread.millis.end());
    const bool ok = spread.at(0.99) <= kMostTurnMillis;
    std::printf("| %s | %zu | %.2f | %.2f | %.2f | %s | %s |\n", what, spread.millis.size(),
                spread.at(0.5), spread.at(0.99), spread.millis.back(), goal ? "p99 <= 20 ms" : "",
                goal ? (ok ? "yes" : "NO") : "");
}

// The strong Enemy's turns of level-11 matches against the scripted player, timed one by one: the
// pass that ends the Player's turn, most of which is the Enemy's turn.
bool costTable() {
    Spread processor;
    Spread wall;
    for (int i = 0; i < kMatches; ++i) {
        Game game;
        startAtLevel(game, kFirstSeed + static_cast<std::uint32_t>(i), Opponent::Strong, 11);
        for (int key = 0; key < kMostKeys && game.gameScreen == GameScreen::Match; ++key) {
            const int next = test::nextKey(game, test::BoutStyle::Pin);
            const auto begin = std::chrono::steady_clock::now();
            const double used = threadMillis();
            const PassReport report = runPass(game, next);
            const double usedAfter = threadMillis();
            const auto end = std::chrono::steady_clock::now();
            if (!report.turnEnded()) continue;
            processor.millis.push_back(usedAfter - used);
            wall.millis.push_back(std::chrono::duration<double, std::milli>(end - begin).count());
        }
    }
    if (processor.millis.empty()) return false;
    std::printf(
        "\n| strong Enemy level 11, per turn | turns | median ms | p99 ms | max ms | goal | "
        "met |\n");
    std::printf("|---|---|---|---|---|---|---|\n");
    printSpread("processor time of the pass", processor, true);
    printSpread("wall-clock time of the pass", wall, false);
    std::sort(processor.millis.begin(), processor.millis.end());
    return processor.at(0.99) <= kMostTurnMillis;
}

}  // namespace
}  // namespace pinfall::bench

int main() {
    using namespace pinfall::bench;
    std::printf(
        "Matches from seeds %u to %u, each the first match of its run against an Enemy "
        "built at the level given.\n\n",
        kFirstSeed, kFirstSeed + kMatches - 1);
    const bool wins = winTable();
    const bool idle = idleTable();
    const bool cost = costTable();
    return wins && idle && cost ? 0 : 1;
}
