// A live game's lobby figures, read again only when its journal changes.
#include "live_figures.h"

#include <sys/stat.h>

#include "run/live_runs.h"

namespace pinfall::server {

const LiveFigures& LiveFiguresCache::at(Clock::time_point now) {
    if (everChecked_ && now - checked_ < kMinInterval) return figures_;
    everChecked_ = true;
    checked_ = now;
    Stamp stamp;
    struct stat status {};
    if (stat((stateDir_ + "/current.journal").c_str(), &status) == 0)
        stamp = {
            status.st_ino, status.st_size,
            static_cast<long long>(status.st_mtim.tv_sec) * 1000000000LL + status.st_mtim.tv_nsec};
    if (stamp == stamp_) return figures_;
    stamp_ = stamp;
    ++reads_;
    figures_ = {};
    for (const LiveRunInfo& run : findLiveRuns(stateDir_)) {
        if (!run.beingPlayed) continue;
        figures_ = {run.startTime, run.tournamentWins, run.enemyLevel};
    }
    return figures_;
}

}  // namespace pinfall::server
