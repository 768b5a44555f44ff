// The records the lobby shows: the best finished runs of all players. Each run's one-line summary
// beside its journal is read once, when the run has ended, into the index of finished runs; the
// records are read from the index alone.
#pragma once

#include <cstddef>
#include <ctime>
#include <map>
#include <string>

#include "accounts.h"

namespace pinfall::server {

// Keeps the index up to date with the players' runs/ folders under `dataDir`/players, reading
// only the summaries it does not hold yet.
class RunIndexer {
  public:
    RunIndexer(FinishedRunIndex& index, std::string dataDir)
        : index_(index), dataDir_(std::move(dataDir)) {}
    // Every player's runs: at start, for the runs that ended while no server watched.
    std::size_t indexAll();
    // The runs of the player added since the last look, when its runs/ folder has changed; the
    // number added.
    std::size_t indexPlayer(const std::string& name);

  private:
    std::size_t indexFolder(const std::string& name);
    FinishedRunIndex& index_;
    std::string dataDir_;
    std::map<std::string, std::timespec> seen_;  // when each player's runs/ last changed, as read
};

// The `most` best runs against each opponent, as the index ranks them, as a JSON array of
// {"name", "run", "start", "ending", "opponent", "won", "lost", "tournaments", "streak", "keys"}.
std::string bestRunsJson(FinishedRunIndex& index, std::size_t most = 50);

}  // namespace pinfall::server
