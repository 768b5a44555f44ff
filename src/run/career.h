// The player's career: every run whose journal lies in the state directory, finished runs in runs/
// and unfinished ones beside it, read from their summaries or, without one, by replaying them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "run/run_record.h"

namespace pinfall {

// A journal of more bytes than this (some 500,000 keys, far beyond a real run) is not replayed
// to count it: a finished run has its summary from the game that played it, and a longer journal
// would hold the career up for seconds.
inline constexpr std::uint64_t kMostBytesReplayed = std::uint64_t{8} << 20;

struct CareerRun {
    std::string journalPath;
    RunSummary summary;
};

struct Career {
    std::vector<CareerRun> runs;  // in the order of their journals' names
    // A journal that was left out, as "<path>: <why>".
    std::vector<std::string> skipped;
};

// Reads every run in the state directory; changes no journal. A finished run without a summary
// is replayed and gets one, so that the next reading is quick. A run without a key is no run and
// is left out.
Career readCareer(const std::string& stateDir);

// Sums of counts that each fit an int.
struct CareerTotals {
    long long runs = 0;
    long long matchesWon = 0;
    long long matchesLost = 0;
    long long tournamentsWon = 0;
    int longestStreak = 0;
    int strongestBeaten = -1;  // -1 when no match was won
    long long secondsPlayed = 0;
};

// The totals of the runs against one opponent: the figures of different opponents are kept apart.
CareerTotals careerTotals(const Career& career, Opponent opponent = Opponent::Classic);

// The best runs first: most matches won, then fewest keys; at most `count`.
std::vector<CareerRun> bestRuns(const Career& career, std::size_t count);

}  // namespace pinfall
