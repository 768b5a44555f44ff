// Choosing a live run to follow.
#include "app/run_watch.h"

#include <iostream>

#include "app/replay_viewer.h"
#include "model/time_stamp.h"
#include "rules/counter_texts.h"
#include "store/files.h"
#include "ui/terminal/exit_codes.h"
#include "ui/terminal/shown_text.h"

namespace pinfall::app {
namespace {

// Two lines: the journal, whose it is and when it started; where the run stands, and against which
// opponent when it is not the classic one.
std::vector<std::string> describe(const LiveRunInfo& run, std::time_t now) {
    const std::string first = ui::shownText(fileName(run.path)) + " of " + ui::shownText(run.owner);
    if (!run.problem.empty()) return {first + ": " + ui::shownText(run.problem)};
    return {first + ", started " + ui::shownText(readableTime(run.startTime)),
            "tournament wins " + std::to_string(run.tournamentWins) + ", tournaments won " +
                std::to_string(run.tournamentsWon) + ", " + enemyLevelText(run.enemyLevel) +
                (run.opponent == Opponent::Classic
                     ? ""
                     : std::string(" (") + opponentName(run.opponent) + " opponent)") +
                ", last key " + agoText(run.lastKey, now)};
}

bool canBeFollowed(const LiveRunInfo& run) {
    return run.beingPlayed && run.problem.empty();
}

}  // namespace

std::vector<std::string> liveRunLines(const std::vector<LiveRunInfo>& runs, std::time_t now) {
    std::vector<std::string> lines;
    int number = 0;
    for (const LiveRunInfo& run : runs) {
        const std::vector<std::string> about = describe(run, now);
        // Only the runs that can be followed get the numbers the question asks for.
        const std::string lead = canBeFollowed(run) ? "  " + std::to_string(++number) + ". "
                                 : run.beingPlayed  ? "  cannot be followed: "
                                                    : "  stopped (no game holds it): ";
        lines.push_back(lead + about[0]);
        if (about.size() > 1) lines.push_back("     " + about[1]);
    }
    return lines;
}

int watchLiveRuns(const std::string& stateDir) {
    // A folder that is not there holds no run; one that cannot be listed may.
    const std::string problem = factsOf(stateDir) ? unreadableFolder(stateDir) : "";
    if (!problem.empty()) {
        ui::writeShownLine(ui::LineOut::Errors, "pinfall: cannot watch the runs in " +
                                                    ui::shownText(stateDir) + ": " + problem);
        return 1;
    }
    const std::vector<LiveRunInfo> runs = findLiveRuns(stateDir);
    std::vector<const LiveRunInfo*> live;
    for (const LiveRunInfo& run : runs) {
        if (canBeFollowed(run)) live.push_back(&run);
    }
    const std::string dir = ui::shownText(stateDir);
    bool written = ui::writeShownLine(ui::LineOut::Output,
                                      live.empty() ? "No run is being played in " + dir + " now."
                                                   : "Runs being played in " + dir + ":");
    for (const std::string& line : liveRunLines(runs, std::time(nullptr))) {
        written = written && ui::writeShownLine(ui::LineOut::Output, line);
    }
    if (!written) {
        std::cerr << "pinfall: cannot write the list of runs\n";
        return ui::kExitOutputFailed;
    }
    if (live.empty()) return 0;
    std::size_t chosen = 1;
    if (live.size() > 1) {
        std::cout << "Follow which run (1-" << live.size() << ")? " << std::flush;
        std::string answer;
        if (!std::getline(std::cin, answer)) return 0;
        try {
            chosen = std::stoul(answer);
        } catch (const std::exception&) {
            chosen = 0;
        }
        if (chosen < 1 || chosen > live.size()) {
            ui::writeShownLine(ui::LineOut::Errors,
                               "pinfall: no run numbered '" + ui::shownText(answer) + "'");
            return 1;
        }
    }
    std::cout.flush();
    return watchJournalFile(live[chosen - 1]->path, {.follow = true});
}

}  // namespace pinfall::app
