// Finding the runs being played in a state directory.
#include "run/live_runs.h"

#include <pwd.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>

#include "run/journal_replay.h"
#include "run/resume.h"
#include "run/run_record.h"

namespace pinfall {
namespace {

std::string ownerName(uid_t uid) {
    const passwd* entry = getpwuid(uid);
    return entry != nullptr && entry->pw_name != nullptr ? entry->pw_name : std::to_string(uid);
}

// Fills in what the journal says: its start and where the run stands after its last key.
void readJournalOf(LiveRunInfo& info) {
    const journal::Parsed parsed = loadJournal(info.path);
    if (!parsed.journal) {
        info.problem = parsed.problem;
        return;
    }
    info.startTime = parsed.journal->header.startTime;
    const auto game = std::make_unique<Game>();
    const ReplayResult replay = replayJournal(*parsed.journal, *game);
    if (replay.mismatchAfterKey) {
        info.problem = mismatchProblem(*parsed.journal, *replay.mismatchAfterKey);
        return;
    }
    info.tournamentWins = game->tournamentWins;
    info.enemyLevel = game->opponentLevel;
}

}  // namespace

bool lockHeldOn(unsigned long long device, unsigned long long inode) {
    std::ifstream locks("/proc/locks");
    std::string line;
    while (std::getline(locks, line)) {
        // "1: FLOCK  ADVISORY  WRITE 4242 08:01:1234 0 EOF"; waiters start with "->".
        std::istringstream words(line);
        std::string number, kind, mode, access, pid, where;
        words >> number >> kind >> mode >> access >> pid >> where;
        if (kind == "->") continue;
        unsigned int major = 0, minor = 0;
        unsigned long long node = 0;
        if (std::sscanf(where.c_str(), "%x:%x:%llu", &major, &minor, &node) != 3) continue;
        if (node == inode && makedev(major, minor) == device) return true;
    }
    return false;
}

std::vector<LiveRunInfo> findLiveRuns(const std::string& stateDir) {
    std::vector<LiveRunInfo> runs;
    for (const std::string& name : liveJournalNames(stateDir)) {
        LiveRunInfo info;
        info.path = stateDir + "/" + name;
        struct stat status {};
        if (lstat(info.path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) continue;
        info.owner = ownerName(status.st_uid);
        info.lastKey = status.st_mtime;
        info.beingPlayed = lockHeldOn(status.st_dev, status.st_ino);
        readJournalOf(info);
        runs.push_back(std::move(info));
    }
    return runs;
}

std::string agoText(std::time_t then, std::time_t now) {
    const long long seconds = now > then ? static_cast<long long>(now - then) : 0;
    if (seconds < 60) return std::to_string(seconds) + " s ago";
    if (seconds < 3600) return std::to_string(seconds / 60) + " min ago";
    if (seconds < 2 * 86400) return std::to_string(seconds / 3600) + " h ago";
    return std::to_string(seconds / 86400) + " days ago";
}

}  // namespace pinfall
