// Building and printing the check line and the career records.
#include "app/run_reports.h"

#include <cstdio>
#include <iostream>

#include "model/time_stamp.h"
#include "ui/terminal/shown_text.h"

namespace pinfall::app {
namespace {

constexpr std::size_t kBestRuns = 10;

std::string row(const std::string& label, const std::string& value) {
    std::string text = label;
    text.resize(30, ' ');
    return text + value + "\n";
}

std::string endingWord(const std::string& ending) {
    if (ending == journal::kEndedByExit) return "finished";
    if (ending == journal::kEndedAbandoned) return "abandoned";
    if (ending == kEndedCutShort) return "cut short";
    return "unfinished";
}

std::string bestRunLine(std::size_t place, const CareerRun& run) {
    const RunFigures& figures = run.summary.figures;
    char text[96];
    std::snprintf(text, sizeof text, "%2zu. %3d won %3d lost %7zu keys  %-10s  %s  ", place,
                  figures.matchesWon, figures.matchesLost, figures.keys,
                  endingWord(run.summary.ending).c_str(),
                  readableTime(run.summary.startTime).c_str());
    return text + ui::shownText(run.journalPath) + "\n";
}

// Writes the report on standard output; a write that fails (a full disk, a closed pipe) is said in
// one line on standard error, since the report would otherwise be lost without a word.
bool writeOut(const std::string& text, const char* what) {
    std::cout << text << std::flush;
    if (std::cout) return true;
    std::cerr << "pinfall: cannot write the " << what << '\n';
    return false;
}

}  // namespace

std::string checkLine(std::size_t keysInJournal, const RunCheck& check) {
    const RunFigures& figures = check.figures;
    std::string line = std::to_string(keysInJournal) + " keys, " +
                       std::to_string(figures.turnEnds) + " turn ends, " +
                       std::to_string(figures.matchesWon) + " matches won, " +
                       std::to_string(figures.matchesLost) + " lost: ";
    if (!check.replay.mismatchAfterKey) return line + "ok";
    if (*check.replay.mismatchAfterKey == 0) return line + "goes wrong before the first key";
    return line + "goes wrong at key " + std::to_string(*check.replay.mismatchAfterKey);
}

std::string playedTime(long long seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60,
                  seconds % 60);
    return text;
}

std::string recordsText(const Career& career, const std::string& stateDir) {
    const CareerTotals totals = careerTotals(career);
    std::string text = "Career in " + ui::shownText(stateDir) + "\n";
    text += row("Runs", std::to_string(totals.runs));
    text += row("Matches won", std::to_string(totals.matchesWon));
    text += row("Matches lost", std::to_string(totals.matchesLost));
    text += row("Tournaments won", std::to_string(totals.tournamentsWon));
    text += row("Longest winning streak", std::to_string(totals.longestStreak));
    text += row("Strongest Enemy beaten", totals.strongestBeaten < 0
                                              ? "none"
                                              : "level " + std::to_string(totals.strongestBeaten));
    text += row("Time played", playedTime(totals.secondsPlayed));
    const std::vector<CareerRun> best = bestRuns(career, kBestRuns);
    if (best.empty()) return text + "\nNo runs yet.\n";
    text += "\nBest runs (most wins, then fewest keys):\n";
    for (std::size_t i = 0; i < best.size(); ++i) text += bestRunLine(i + 1, best[i]);
    return text;
}

int checkJournalFile(const std::string& path) {
    const journal::Parsed parsed = loadJournal(path);
    if (!parsed.journal) {
        std::cerr << "pinfall: cannot check " << ui::shownText(path + ": " + parsed.problem)
                  << '\n';
        return 1;
    }
    const RunCheck check = checkRun(*parsed.journal);
    if (!writeOut(checkLine(parsed.journal->keys.size(), check) + "\n", "check line")) return 1;
    return check.replay.mismatchAfterKey ? 1 : 0;
}

int printRecords(const std::string& stateDir) {
    const Career career = readCareer(stateDir);
    const bool written = writeOut(recordsText(career, stateDir), "records");
    for (const std::string& skipped : career.skipped) {
        std::cerr << "pinfall: skipped " << ui::shownText(skipped) << '\n';
    }
    return written ? 0 : 1;
}

}  // namespace pinfall::app
