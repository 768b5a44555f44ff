// `pinfall --watch`: the runs being played in the state directory listed, and the chosen one
// followed in the replay viewer.
#pragma once

#include <ctime>
#include <string>
#include <vector>

#include "run/live_runs.h"

namespace pinfall::app {

// The listing --watch prints: whether a run of `stateDir` is being played, then a line per run,
// numbered when it is being played and can be followed, marked when it cannot be read or its game
// is gone; each line broken to fit 80 columns.
std::vector<std::string> watchListLines(const std::string& stateDir,
                                        const std::vector<LiveRunInfo>& runs, std::time_t now);

// Lists the runs of `stateDir` and follows the one chosen (at once when there is one; asked on
// standard input when there are several); returns the exit status.
int watchLiveRuns(const std::string& stateDir);

}  // namespace pinfall::app
