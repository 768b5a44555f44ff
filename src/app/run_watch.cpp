// Choosing a live run to follow.
#include "app/run_watch.h"

#include <algorithm>
#include <iostream>

#include "app/replay_viewer.h"
#include "model/time_stamp.h"
#include "rules/counter_texts.h"
#include "store/files.h"
#include "ui/terminal/exit_codes.h"
#include "ui/terminal/shown_text.h"
#include "ui/terminal/text_wrap.h"
#include "ui/terminal/windows.h"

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

// The list fits the narrowest terminal the game plays in: a line longer than that goes on in rows
// below its text, a path broken after a slash, dot or dash as the notices break it.
constexpr auto kListColumns = static_cast<std::size_t>(ui::kCompactColumns);
const std::string kGoesOn = "     ";

std::vector<std::string> listed(const std::string& lead, const std::string& text) {
    std::vector<std::string> rows =
        ui::wrapText(text, kListColumns - lead.size(), kListColumns - kGoesOn.size());
    for (std::size_t i = 0; i < rows.size(); ++i) rows[i].insert(0, i == 0 ? lead : kGoesOn);
    return rows;
}

// A line a run: numbered when it is being played and can be followed, marked when it cannot be
// read or its game is gone.
std::vector<std::string> liveRunLines(const std::vector<LiveRunInfo>& runs, std::time_t now) {
    std::vector<std::string> lines;
    int number = 0;
    for (const LiveRunInfo& run : runs) {
        const std::vector<std::string> about = describe(run, now);
        // Only the runs that can be followed get the numbers the question asks for.
        const std::string lead = canBeFollowed(run) ? "  " + std::to_string(++number) + ". "
                                 : run.beingPlayed  ? "  cannot be followed: "
                                                    : "  stopped (no game holds it): ";
        for (std::size_t i = 0; i < about.size(); ++i) {
            for (const std::string& line : listed(i == 0 ? lead : kGoesOn, about[i]))
                lines.push_back(line);
        }
    }
    return lines;
}

}  // namespace

std::vector<std::string> watchListLines(const std::string& stateDir,
                                        const std::vector<LiveRunInfo>& runs, std::time_t now) {
    const std::string dir = ui::shownText(stateDir);
    const bool anyLive = std::any_of(runs.begin(), runs.end(), canBeFollowed);
    std::vector<std::string> lines =
        ui::wrapText(anyLive ? "Runs being played in " + dir + ":"
                             : "No run is being played in " + dir + " now.",
                     kListColumns);
    for (std::string& line : liveRunLines(runs, now)) lines.push_back(std::move(line));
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
    bool written = true;
    for (const std::string& line : watchListLines(stateDir, runs, std::time(nullptr))) {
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
