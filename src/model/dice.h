// The game's dice: every random draw of the game goes through here.
//
// The game draws `rand() % n` from one sequence seeded once, and picks one element of a list with a
// fresh MT19937 per pick. A run seeds both from its one seed (given, or fresh from the system's
// random source): the picks' seeds come from a stream that seed starts, so a seed replays a game.
// Tests script exact values instead.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace pinfall::dice {

// Seeds rand from the clock; picks are seeded from std::random_device.
void seedFromClock();

// A fresh seed for a run from the system's random source: two games started in the same second
// get different seeds.
std::uint32_t freshSeed();

// Seeds rand with `seed` and a seed stream with `seed`, which then supplies each pick's seed.
void seedFixed(std::uint32_t seed);

// A value in 0..n-1: rand() % n, or the next scripted roll. n must be positive.
int below(int n);

// An index in 0..count-1, every one equally likely (selection sampling on a fresh MT19937), or the
// next scripted pick. count must be positive.
std::size_t pickIndex(std::size_t count);

// Tests: the next calls of below() return these values, in order, before rand is used again.
void scriptRolls(const std::vector<int>& rolls);
// Tests: the next calls of pickIndex() return these indexes, in order.
void scriptPicks(const std::vector<std::size_t>& picks);
// Forgets any scripted values and resets the counters.
void clearScript();
// Number of below() and pickIndex() calls since the last clearScript().
std::size_t rollsDrawn();
std::size_t picksDrawn();
// Scripted values not yet used.
std::size_t scriptedRollsLeft();

}  // namespace pinfall::dice

namespace pinfall {

// rand % 100.
inline int percentRoll() {
    return dice::below(100);
}

}  // namespace pinfall
