// `pinfall --watch`: the runs being played in the state directory listed, and the chosen one
// followed in the replay viewer.
#pragma once

#include <ctime>
#include <string>
#include <vector>

#include "run/live_runs.h"

namespace pinfall::app {

// The listing --watch prints: a line per run, numbered when it is being played and can be
// followed, marked when it cannot be read or its game is gone, then what is left to do.
std::vector<std::string> liveRunLines(const std::vector<LiveRunInfo>& runs, std::time_t now);

// Lists the runs of `stateDir` and follows the one chosen (at once when there is one; asked on
// standard input when there are several); returns the exit status.
int watchLiveRuns(const std::string& stateDir);

}  // namespace pinfall::app
