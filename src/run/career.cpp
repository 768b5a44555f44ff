// Reading the career from the state directory.
#include "run/career.h"

#include <algorithm>

#include "store/files.h"

namespace pinfall {
namespace {

// A journal's name: <name>.journal, or <name>.journal-N for a run kept beside another that had
// the same name.
bool isJournalName(const std::string& name) {
    const std::size_t suffix = name.rfind(".journal");
    if (suffix == std::string::npos || suffix == 0) return false;
    const std::string rest = name.substr(suffix + 8);
    return rest.empty() || (rest.size() > 1 && rest[0] == '-' &&
                            rest.find_first_not_of("0123456789", 1) == rest.npos);
}

// The paths of the journals right in `dir`, sorted by name.
std::vector<std::string> journalsIn(const std::string& dir) {
    std::vector<std::string> paths;
    for (const std::string& name : namesIn(dir)) {
        if (isJournalName(name)) paths.push_back(dir + "/" + name);
    }
    std::sort(paths.begin(), paths.end());
    return paths;
}

// The summary kept beside a finished run's journal, when it is whole and made from that journal.
std::optional<RunSummary> keptSummary(const std::string& journalPath, const FileFacts& facts) {
    // A summary is one short line: anything longer (or a FIFO, or a device) is not one.
    const std::optional<std::string> text = readSmallFile(summaryPathFor(journalPath), 4096);
    if (!text) return std::nullopt;
    std::optional<RunSummary> summary = parseSummary(*text);
    if (!summary || summary->journalBytes != facts.size) {
        return std::nullopt;
    }
    return summary;
}

void readRun(const std::string& path, bool finished, Career& career) {
    const std::optional<FileFacts> facts = factsOf(path);
    if (!facts || !facts->plain) {
        career.skipped.push_back(path + ": it is not a plain file");
        return;
    }
    std::optional<RunSummary> summary;
    if (finished) summary = keptSummary(path, *facts);
    const bool kept = summary.has_value();
    std::string problem;
    if (!summary && facts->size > kMostBytesReplayed) {
        career.skipped.push_back(path + ": it is too long to be counted here (" +
                                 std::to_string(facts->size) + " bytes)");
        return;
    }
    if (!summary) summary = replayedSummary(path, facts->size, facts->modified, problem);
    if (!summary) {
        career.skipped.push_back(path + ": " + problem);
        return;
    }
    // A run kept in runs/ without its ending was cut short: a write to its journal failed.
    if (finished && summary->ending.empty()) summary->ending = kEndedCutShort;
    if (finished && !kept) keepSummary(path, *summary);
    if (summary->figures.keys == 0) return;  // nothing was played
    career.runs.push_back({path, *summary});
}

}  // namespace

Career readCareer(const std::string& stateDir) {
    Career career;
    for (const std::string& path : journalsIn(stateDir + "/runs")) readRun(path, true, career);
    for (const std::string& path : journalsIn(stateDir)) readRun(path, false, career);
    return career;
}

CareerTotals careerTotals(const Career& career, Opponent opponent) {
    CareerTotals totals;
    for (const CareerRun& run : career.runs) {
        if (run.summary.opponent != opponent) continue;
        const RunFigures& figures = run.summary.figures;
        ++totals.runs;
        totals.matchesWon += figures.matchesWon;
        totals.matchesLost += figures.matchesLost;
        totals.tournamentsWon += figures.tournamentsWon;
        totals.longestStreak = std::max(totals.longestStreak, figures.longestStreak);
        totals.strongestBeaten = std::max(totals.strongestBeaten, figures.strongestBeaten);
        totals.secondsPlayed += run.summary.secondsPlayed;
    }
    return totals;
}

std::vector<CareerRun> bestRuns(const Career& career, std::size_t count) {
    std::vector<CareerRun> runs = career.runs;
    std::stable_sort(runs.begin(), runs.end(), [](const CareerRun& a, const CareerRun& b) {
        const RunFigures& x = a.summary.figures;
        const RunFigures& y = b.summary.figures;
        if (x.matchesWon != y.matchesWon) return x.matchesWon > y.matchesWon;
        return x.keys < y.keys;
    });
    if (runs.size() > count) runs.resize(count);
    return runs;
}

}  // namespace pinfall
