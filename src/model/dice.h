// The game's dice: every random draw of the game goes through here.
//
// The game draws `rand() % n` from one sequence seeded once, and picks one element of a list with a
// fresh MT19937 per pick. A run seeds both from its one seed (given, or fresh from the system's
// random source): the picks' seeds come from a stream that seed starts, so a seed replays a game.
// The sequences are computed here, the same on every build and C library: the rand sequence is the
// one glibc's rand gives after srand(seed), and a pick maps the MT19937's words to the range as
// libstdc++'s uniform_int_distribution does, so journals written by earlier builds replay.
// Tests script exact values instead.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace pinfall {

// The sequence of glibc's rand after srand(seed): an additive feedback generator over 31 words,
// each new word the sum of the words 3 and 31 back, the first 310 outputs thrown away.
struct RandSequence {
    explicit RandSequence(std::uint32_t seed = 1);
    std::array<std::uint32_t, 31> words{};
    std::size_t front = 3;  // the word 3 back, which the next output adds into
    std::size_t rear = 0;   // the word 31 back
};

// The next value of the sequence, in 0..2^31-1.
int nextRand(RandSequence& sequence);

}  // namespace pinfall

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
// next scripted pick. count must be positive and below 2^32.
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
