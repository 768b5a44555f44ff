// The game's dice: every random draw of a game goes through the Dice it owns.
//
// A game draws `rand() % n` from one sequence seeded once, and picks one element of a list with a
// fresh MT19937 per pick. A run seeds both from its one seed (given, or fresh from the system's
// random source): the picks' seeds come from a stream that seed starts, so a seed replays a game.
// The sequences are computed here, the same on every build and C library: the rand sequence is the
// one glibc's rand gives after srand(seed), and a pick maps the MT19937's words to the range as
// libstdc++'s uniform_int_distribution does, so journals written by earlier builds replay.
// Tests script exact values into a game's dice instead.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <random>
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

// A game's dice. A default one rolls as rand does before any srand and seeds each pick from the
// system's random source.
struct Dice {
    RandSequence rand;
    std::optional<std::mt19937> pickSeeds;  // set under a fixed seed
    std::deque<int> scriptedRolls;
    std::deque<std::size_t> scriptedPicks;
    std::size_t rollsDrawn = 0;
    std::size_t picksDrawn = 0;
};

}  // namespace pinfall

namespace pinfall::dice {

// A fresh seed for a run from the system's random source: two games started in the same second
// get different seeds.
std::uint32_t freshSeed();

// Seeds rand as srand(seed) does, and a seed stream with `seed`, which then supplies each pick's
// seed. Scripted values and counters stay.
void seedFixed(Dice& dice, std::uint32_t seed);

// Seeds rand from the clock; picks are seeded from the system's random source.
void seedFromClock(Dice& dice);

// A value in 0..n-1: rand() % n, or the next scripted roll. n must be positive.
int below(Dice& dice, int n);

// An index in 0..count-1, every one equally likely (selection sampling on a fresh MT19937), or the
// next scripted pick. count must be positive and below 2^32.
std::size_t pickIndex(Dice& dice, std::size_t count);

// Tests: the next calls of below() return these values, in order, before rand is used again.
void scriptRolls(Dice& dice, const std::vector<int>& rolls);
// Tests: the next calls of pickIndex() return these indexes, in order.
void scriptPicks(Dice& dice, const std::vector<std::size_t>& picks);
// Forgets any scripted values and resets the counters.
void clearScript(Dice& dice);
// Number of below() and pickIndex() calls since the dice were seeded or clearScript() was called.
inline std::size_t rollsDrawn(const Dice& dice) {
    return dice.rollsDrawn;
}
inline std::size_t picksDrawn(const Dice& dice) {
    return dice.picksDrawn;
}
// Scripted values not yet used.
inline std::size_t scriptedRollsLeft(const Dice& dice) {
    return dice.scriptedRolls.size();
}

}  // namespace pinfall::dice

namespace pinfall {

// rand % 100.
inline int percentRoll(Dice& dice) {
    return dice::below(dice, 100);
}

}  // namespace pinfall
