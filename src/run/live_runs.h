// The runs of a state directory that are being played now, for watching them: whose they are, when
// they started, how far the player has come and when the last key was played. A journal whose game
// is gone (killed, its lock let go) is told apart as stopped. Everything here only reads.
#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "model/game_state.h"

namespace pinfall {

struct LiveRunInfo {
    std::string path;
    std::string owner;      // the user the journal belongs to
    std::string startTime;  // as the journal's header has it
    int tournamentWins = 0;
    int tournamentsWon = 0;
    int enemyLevel = 0;  // of the Enemy of the match being played or last played
    Opponent opponent = Opponent::Classic;
    std::time_t lastKey = 0;   // when the journal was last written
    bool beingPlayed = false;  // a running game holds its lock
    std::string problem;       // set when the journal cannot be read or replayed
};

// The live journals of `stateDir`, in their name order.
std::vector<LiveRunInfo> findLiveRuns(const std::string& stateDir);

// "5 s ago", "3 min ago", "2 h ago", "4 days ago".
std::string agoText(std::time_t then, std::time_t now);

}  // namespace pinfall
