// The words of the counters shown in more than one place (the match corner, the turn report, the
// offer to continue a run, the list of live runs): each counter is told by one function here.
#pragma once

#include <string>

#include "model/pass_event.h"
#include "rules/progression.h"
#include "rules/turn_clock.h"

namespace pinfall {

// "Enemy pinned 1/3", "You were pinned 0/3": how often `side` was pinned in the match.
inline std::string pinCountText(Side side, int pins) {
    return (side == Side::Enemy ? "Enemy pinned " : "You were pinned ") + std::to_string(pins) +
           "/" + std::to_string(kPinsToDecide);
}

// "Tournament 4/11": the wins toward the tournament.
inline std::string tournamentText(int wins) {
    return "Tournament " + std::to_string(wins) + "/" + std::to_string(kWinsPerTournament + 1);
}

// "Tournaments won 1": the tournaments won in the run.
inline std::string tournamentsWonText(int won) {
    return "Tournaments won " + std::to_string(won);
}

// "Enemy level 3".
inline std::string enemyLevelText(int level) {
    return "Enemy level " + std::to_string(level);
}

// "1 key", "2 keys": a count and its noun, in the singular for one.
inline std::string countText(long long count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

// "1 point", "2 points": a price in upgrade points.
inline std::string pointsText(int points) {
    return countText(points, "point", "points");
}

// "three": a count the rules text spells out in words; digits past twenty.
inline std::string numberWord(int number) {
    static constexpr const char* kWords[] = {
        "zero",     "one",     "two",     "three",     "four",     "five",     "six",
        "seven",    "eight",   "nine",    "ten",       "eleven",   "twelve",   "thirteen",
        "fourteen", "fifteen", "sixteen", "seventeen", "eighteen", "nineteen", "twenty"};
    if (number < 0 || number > 20) return std::to_string(number);
    return kWords[number];
}

}  // namespace pinfall
