// Finding the runs being played in a state directory.
#include "run/live_runs.h"

#include <memory>

#include "run/career.h"
#include "run/journal_replay.h"
#include "run/resume.h"
#include "run/run_record.h"
#include "store/files.h"

namespace pinfall {
namespace {

// Fills in what the journal says: its start and where the run stands after its last key.
void readJournalOf(LiveRunInfo& info) {
    const journal::Parsed parsed = loadJournal(info.path);
    // A journal that does not parse leaves only the problem; the caller still lists the run with
    // its owner and times.
    if (!parsed.journal) {
        info.problem = parsed.problem;
        return;
    }
    info.startTime = parsed.journal->header.startTime;
    info.opponent = parsed.journal->header.opponent;
    const auto game = std::make_unique<Game>();
    const ReplayResult replay = replayJournal(*parsed.journal, *game);
    // The start time and opponent are already filled in, but the score of a replay that went
    // astray is not copied.
    if (replay.mismatchAfterKey) {
        info.problem = mismatchProblem(*parsed.journal, *replay.mismatchAfterKey);
        return;
    }
    info.tournamentWins = game->tournamentWins;
    info.tournamentsWon = game->tournamentsWon;
    info.enemyLevel = game->opponentLevel;
}

}  // namespace

std::vector<LiveRunInfo> findLiveRuns(const std::string& stateDir) {
    std::vector<LiveRunInfo> runs;
    for (const std::string& name : liveJournalNames(stateDir)) {
        LiveRunInfo info;
        info.path = stateDir + "/" + name;
        const std::optional<FileFacts> facts = factsOfLink(info.path);
        // A name without facts, or one that is not a plain file, is left out of the list
        // altogether.
        if (!facts || !facts->plain) continue;
        info.owner = userName(facts->owner);
        info.lastKey = facts->modified;
        info.beingPlayed = lockHeldOn(facts->device, facts->inode);
        // The size is tested before loading, so an overlong journal costs no replay yet still
        // appears with its owner, last key and lock state.
        if (facts->size > kMostBytesReplayed) {
            info.problem =
                "it is too long to be read here (" + std::to_string(facts->size) + " bytes)";
        } else {
            readJournalOf(info);
        }
        runs.push_back(std::move(info));
    }
    return runs;
}

std::string agoText(std::time_t then, std::time_t now) {
    // A time later than now counts as 0 seconds instead of going negative.
    const long long seconds = now > then ? static_cast<long long>(now - then) : 0;
    if (seconds < 60) return std::to_string(seconds) + " s ago";
    if (seconds < 3600) return std::to_string(seconds / 60) + " min ago";
    // Divisions round down and hours run up to two days: 172799 seconds gives 47 h, 172800 gives 2
    // days, so "1 days" cannot appear.
    if (seconds < 2 * 86400) return std::to_string(seconds / 3600) + " h ago";
    return std::to_string(seconds / 86400) + " days ago";
}

}  // namespace pinfall
