// The records the lobby shows: the best finished runs of all players, read from the one-line
// summaries beside their journals.
#pragma once

#include <cstddef>
#include <string>

namespace pinfall::server {

// The `most` best runs under `dataDir`/players (most tournaments, then wins, then streak) as a
// JSON array of {"name", "run", "start", "ending", "won", "lost", "tournaments", "streak", "keys"}.
std::string bestRunsJson(const std::string& dataDir, std::size_t most = 50);

}  // namespace pinfall::server
