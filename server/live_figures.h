// What the lobby shows of a live game beside its name: when the run started, its tournament wins
// and its Enemy's level. Reading them means replaying the journal, so each game keeps them and
// reads them again only when its journal has changed, and at most once a second: listing the live
// games costs no replay per request, however often the lobby asks.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>

namespace pinfall::server {

struct LiveFigures {
    std::string started;  // as the journal's header has it
    int tournamentWins = 0;
    int enemyLevel = 0;
};

class LiveFiguresCache {
  public:
    using Clock = std::chrono::steady_clock;
    static constexpr auto kMinInterval = std::chrono::seconds(1);

    // The figures of the run being played in `stateDir`.
    explicit LiveFiguresCache(std::string stateDir) : stateDir_(std::move(stateDir)) {}
    // The figures as of at most a second before `now`.
    const LiveFigures& at(Clock::time_point now);
    // How many times the journal was read: what the cache saves.
    int reads() const { return reads_; }

  private:
    // What tells that the journal changed: which file, how long, when written.
    struct Stamp {
        ino_t inode = 0;
        off_t size = -1;
        long long modified = 0;
        bool operator==(const Stamp&) const = default;
    };
    std::string stateDir_;
    LiveFigures figures_;
    Stamp stamp_;
    Clock::time_point checked_{};
    bool everChecked_ = false;
    int reads_ = 0;
};

}  // namespace pinfall::server
