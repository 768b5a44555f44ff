// Building and printing the check line and the career records.
#include "app/run_reports.h"

#include <algorithm>
#include <cstdio>
#include <iostream>

#include "model/time_stamp.h"
#include "rules/counter_texts.h"
#include "store/files.h"
#include "ui/terminal/shown_text.h"

namespace pinfall::app {
namespace {

// Turns a checked journal or a whole career into plain text and prints it. checkJournalFile and
// printRecords load the data, have checkLine or recordsText build the complete text in memory, and
// pass it to writeOut, which sends it to standard output line by line. Problems are told on
// standard error, and the return value is the exit status. Paths, start times and other text from
// outside go through ui::shownText before they join a line.
constexpr std::size_t kBestRuns = 10;

std::string row(const std::string& label, const std::string& value) {
    std::string text = label;
    // Pads the label to 30 columns so that the values line up; resize would also cut a longer
    // label, so keep labels shorter than that.
    text.resize(30, ' ');
    return text + value + "\n";
}

std::string endingWord(const std::string& ending) {
    if (ending == journal::kEndedByExit) return "finished";
    if (ending == journal::kEndedAbandoned) return "abandoned";
    if (ending == kEndedCutShort) return "cut short";
    // An ending that matches none of the three above is shown as unfinished too.
    return "unfinished";
}

std::string bestRunLine(std::size_t place, const CareerRun& run) {
    const RunFigures& figures = run.summary.figures;
    // With counts that fit their columns this part takes 47 characters, and "unfinished" just
    // fills the ten kept for the ending. Texts of unknown length are added later as strings, so
    // they cannot be cut by the buffer.
    char text[96];
    std::snprintf(text, sizeof text, "%2zu. %3d won %3d lost %7zu %-4s  %-10s  ", place,
                  figures.matchesWon, figures.matchesLost, figures.keys,
                  figures.keys == 1 ? "key" : "keys", endingWord(run.summary.ending).c_str());
    const bool classic = run.summary.opponent == Opponent::Classic;
    const std::string opponent =
        classic ? "" : std::string("[") + opponentName(run.summary.opponent) + "]  ";
    // The start time comes from the summary file as it is: text from outside like the path.
    return text + ui::shownText(readableTime(run.summary.startTime)) + "  " + opponent +
           ui::shownText(run.journalPath) + "\n";
}

// Writes the report on standard output; a write that fails (a full disk, a closed pipe) is said in
// one line on standard error, since the report would otherwise be lost without a word.
bool writeOut(const std::string& text, const char* what) {
    bool written = true;
    for (std::size_t start = 0; written && start < text.size();) {
        // Without a further newline find gives npos, and min brings that back to the end of the
        // text.
        const std::size_t end = std::min(text.find('\n', start), text.size());
        written = ui::writeShownLine(ui::LineOut::Output,
                                     std::string_view(text).substr(start, end - start));
        // Steps over the newline: "a\nb\n" has size 4, so start goes 0, 2, 4 and the last newline
        // makes no extra empty line.
        start = end + 1;
    }
    if (written) return true;
    std::cerr << "pinfall: cannot write the " << what << '\n';
    return false;
}

}  // namespace

std::string checkLine(std::size_t keysInJournal, const RunCheck& check) {
    const RunFigures& figures = check.figures;
    const std::string keys = countText(static_cast<long long>(keysInJournal), "key", "keys");
    const std::string counted =
        countText(static_cast<long long>(figures.turnEnds), "turn end", "turn ends") + ", " +
        countText(figures.matchesWon, "match won", "matches won") + ", " +
        std::to_string(figures.matchesLost) + " lost";
    if (!check.replay.mismatchAfterKey) return keys + ", " + counted + ": ok";
    const std::size_t wrong = *check.replay.mismatchAfterKey;
    // Zero is a real result, not a missing one: the state already differed before a key was
    // played, so there are no counts to tell.
    if (wrong == 0) return keys + ": goes wrong before the first key";
    // The keys are those of the whole journal; the rest was counted only as far as the replay went.
    return keys + "; up to key " + std::to_string(wrong) + ", " + counted + ": goes wrong at key " +
           std::to_string(wrong);
}

// Hours are neither padded nor wrapped into days: 3725 seconds give 1, 62 % 60 = 2 and 5, so
// "1:02:05", and 90000 seconds give "25:00:00".
std::string playedTime(long long seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60,
                  seconds % 60);
    return text;
}

namespace {

// The totals of the runs against one opponent.
std::string totalsText(const CareerTotals& totals) {
    std::string text = row("Runs", std::to_string(totals.runs));
    text += row("Matches won", std::to_string(totals.matchesWon));
    text += row("Matches lost", std::to_string(totals.matchesLost));
    text += row("Tournaments won", std::to_string(totals.tournamentsWon));
    text += row("Longest winning streak", std::to_string(totals.longestStreak));
    // A negative level means that no Enemy was beaten; level 0 is a level like the others.
    text += row("Strongest Enemy beaten", totals.strongestBeaten < 0
                                              ? "none"
                                              : "level " + std::to_string(totals.strongestBeaten));
    return text + row("Time played", playedTime(totals.secondsPlayed));
}

}  // namespace

std::string recordsText(const Career& career, const std::string& stateDir) {
    // The runs against the strong opponent are counted apart, and told only when there are some.
    const CareerTotals strong = careerTotals(career, Opponent::Strong);
    std::string text = "Career in " + ui::shownText(stateDir) +
                       (strong.runs > 0 ? ", against the classic opponent" : "") + "\n";
    text += totalsText(careerTotals(career, Opponent::Classic));
    if (strong.runs > 0) text += "\nAgainst the strong opponent\n" + totalsText(strong);
    // The whole career is handed over, not one opponent's runs, which is why bestRunLine names an
    // opponent other than the classic one.
    const std::vector<CareerRun> best = bestRuns(career, kBestRuns);
    if (best.empty()) return text + "\nNo runs yet.\n";
    text += "\nBest runs (most wins, then fewest keys):\n";
    for (std::size_t i = 0; i < best.size(); ++i) text += bestRunLine(i + 1, best[i]);
    return text;
}

int checkJournalFile(const std::string& path) {
    const journal::Parsed parsed = loadJournal(path);
    if (!parsed.journal) {
        ui::writeShownLine(ui::LineOut::Errors,
                           "pinfall: cannot check " + ui::shownText(path + ": " + parsed.problem));
        return 1;
    }
    const RunCheck check = checkRun(*parsed.journal);
    if (!writeOut(checkLine(parsed.journal->keys.size(), check) + "\n", "check line")) return 1;
    // A journal that goes wrong has its line on standard output like a good one; the status tells
    // a script the difference.
    return check.replay.mismatchAfterKey ? 1 : 0;
}

int printRecords(const std::string& stateDir) {
    if (!factsOf(stateDir)) {
        ui::writeShownLine(ui::LineOut::Errors,
                           "pinfall: no records: " + ui::shownText(stateDir) + " cannot be found");
        return 1;
    }
    const Career career = readCareer(stateDir);
    const bool written = writeOut(recordsText(career, stateDir), "records");
    // Skipped entries are told after the report and on standard error, so they stay out of
    // redirected output; they do not change the exit status.
    for (const std::string& skipped : career.skipped) {
        ui::writeShownLine(ui::LineOut::Errors, "pinfall: skipped " + ui::shownText(skipped));
    }
    return written ? 0 : 1;
}

}  // namespace pinfall::app
