// What a run came to: its figures counted by replaying its journal (keys, turn ends, matches won
// and lost, tournaments, the longest winning streak, the strongest Enemy beaten, the time played),
// and the one-line summary kept beside a finished run's journal so that they need no replay.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

#include "run/journal.h"
#include "run/journal_replay.h"

namespace pinfall {

inline constexpr std::string_view kSummaryMagic = "pinfall-summary";
inline constexpr int kSummaryFormat = 1;
// The summary of a run against another opponent than the classic one names it at its end.
inline constexpr int kOpponentSummaryFormat = 2;
// The ending of a kept run whose journal has none: a write failed (a full disk) before its end.
inline constexpr std::string_view kEndedCutShort = "cut-short";

struct RunFigures {
    std::size_t keys = 0;
    std::size_t turnEnds = 0;
    int matchesWon = 0;
    int matchesLost = 0;
    int tournamentsWon = 0;
    int longestStreak = 0;
    int strongestBeaten = -1;  // the highest level of an Enemy the Player pinned; -1 for none
};

// Counts what one pass did to the run, as its events tell: `streak` is the run of wins since the
// last loss.
void countPass(RunFigures& figures, int& streak, const PassReport& report, const Game& after);

// The figures of a run counted key by key, as it is played (so that its summary needs no replay)
// or replayed.
struct RunTally {
    RunFigures figures;
    int streak = 0;  // the wins since the last loss
};

// Counts one key and its pass.
void countKey(RunTally& tally, const PassReport& report, const Game& after);

// A journal replayed through the core with its figures counted as it goes.
struct RunCheck {
    RunFigures figures;  // up to where the replay stopped
    ReplayResult replay;
};

RunCheck checkRun(const journal::Journal& journal);

// The journal in an open file, read from its start, or why it cannot be read (a directory,
// another kind of file, a file far too large to be a journal, a failed read, or why its text is not
// a journal).
journal::Parsed readJournalFile(int fd);

// Why a journal cannot be replayed when its digest after key `key` does not match.
std::string mismatchProblem(const journal::Journal& journal, std::size_t key);

// A journal read from a path, or why it cannot be: the same reasons a resume gives.
journal::Parsed loadJournal(const std::string& path);

// What is kept about a run: its journal, its start, seed and ending, and its figures.
struct RunSummary {
    std::uint64_t journalBytes = 0;  // the size of the journal it was made from
    std::string startTime;
    std::uint32_t seed = 0;
    std::string ending;
    long long secondsPlayed = 0;
    RunFigures figures;
    Opponent opponent = Opponent::Classic;
};

// The summary of a journal from its check; `lastPlayed` is when its game last wrote to it.
RunSummary summarizeRun(const journal::Journal& journal, const RunCheck& check,
                        std::uint64_t journalBytes, std::time_t lastPlayed);

// The summary of a run from its header, ending and figures.
RunSummary summaryOf(const journal::Header& header, std::string_view ending,
                     const RunFigures& figures, std::uint64_t journalBytes, std::time_t lastPlayed);

// The summary of the journal at `journalPath`, of `journalBytes`, made by replaying it;
// `lastPlayed` is when its game last wrote to it. None when the journal cannot be read or replayed,
// and `problem` says why.
std::optional<RunSummary> replayedSummary(const std::string& journalPath,
                                          std::uint64_t journalBytes, std::time_t lastPlayed,
                                          std::string& problem);

// The summary's one line, with its line feed, and back.
std::string summaryLine(const RunSummary& summary);
std::optional<RunSummary> parseSummary(std::string_view text);

// A journal in runs/ keeps its summary beside it, in <journal>.summary.
std::string summaryPathFor(const std::string& journalPath);

// Writes the summary beside the journal at `journalPath` as a new file that replaces none.
bool keepSummary(const std::string& journalPath, const RunSummary& summary);

// Replays the finished run's journal at `journalPath` and writes its summary beside it, as a new
// file that replaces none. `lastPlayed` is when the run's game last wrote to its journal. False
// when the journal cannot be read or replayed, or the summary cannot be written.
bool writeRunSummary(const std::string& journalPath, std::time_t lastPlayed);

}  // namespace pinfall
