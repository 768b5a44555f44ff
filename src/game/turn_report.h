// What a turn end changed, told as short plain lines: a read-only comparison of two snapshots of
// the wrestlers and the counters, one taken before the turn end and one after it.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "model/game_state.h"

namespace pinfall {

inline constexpr int kNoGrip = -1;

struct LimbSnapshot {
    int elevation = Elevation::InAir;
    int facing = Facing::Back;
    int bend = Bend::Up;
    int grips = kNoGrip;  // the id of the other wrestler's limb this one grips
    int unbraced = 1;
    int heldDown = 0;
};

struct WrestlerSnapshot {
    int x = 0;
    int y = 0;
    std::array<LimbSnapshot, kLimbCount> limbs{};
};

struct TurnSnapshot {
    WrestlerSnapshot player;
    WrestlerSnapshot enemy;
    bool inReach = true;
    int enemyPinCount = 0;
    int playerPinCount = 0;
    GameScreen gameScreen = Match;
};

TurnSnapshot takeSnapshot(const Game& game);

// The changes from `before` to `after`, in this order: the pins counted, the match decided, the
// wrestlers' steps, grips made and lost, holds and braces begun and ended, and every limb whose
// posture changed; the Enemy's side first. Empty when nothing changed.
//
// `before` is taken once the key that ends the Player's turn has been handled, ahead of the rules
// that follow every key, so grips dropped out of reach at that turn end are told too. When the
// match was decided, only the pins and the outcome are told: the wrestlers are refreshed or
// rebuilt then, and the screen after the match follows.
std::vector<std::string> describeTurnEnd(const TurnSnapshot& before, const TurnSnapshot& after);

// The wrestlers' changes alone, in the same order (steps, grips, holds, braces, postures): what
// the Enemy's turn after a deciding pin did, from a snapshot taken once the win or loss was
// applied.
std::vector<std::string> describeChanges(const TurnSnapshot& before, const TurnSnapshot& after);

}  // namespace pinfall
