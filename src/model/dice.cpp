// The game's dice: rand for every roll, a fresh MT19937 for every pick.
#include "model/dice.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <deque>
#include <exception>
#include <memory>
#include <optional>
#include <random>

namespace pinfall::dice {
namespace {

struct DiceState {
    std::optional<std::mt19937> seedStream;  // set under a fixed seed
    std::deque<int> scriptedRolls;
    std::deque<std::size_t> scriptedPicks;
    std::size_t rolls = 0;
    std::size_t picks = 0;
};

DiceState& state() {
    static DiceState dice;
    return dice;
}

// The system's non-deterministic source, opened once: opening costs far more than a value. The
// kernel's source is preferred; the library's default (on x86 the rdseed instruction) can take
// microseconds per value.
std::random_device& systemSource() {
    static const std::unique_ptr<std::random_device> device = [] {
        try {
            return std::make_unique<std::random_device>("getentropy");
        } catch (const std::exception&) {
            return std::make_unique<std::random_device>();
        }
    }();
    return *device;
}

std::uint32_t nextPickSeed() {
    DiceState& dice = state();
    if (dice.seedStream) return static_cast<std::uint32_t>((*dice.seedStream)());
    return systemSource()();
}

}  // namespace

void seedFromClock() {
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    state().seedStream.reset();
}

std::uint32_t freshSeed() {
    return systemSource()();
}

void seedFixed(std::uint32_t seed) {
    std::srand(seed);
    state().seedStream.emplace(seed);
}

int below(int n) {
    DiceState& dice = state();
    ++dice.rolls;
    if (!dice.scriptedRolls.empty()) {
        int value = dice.scriptedRolls.front();
        dice.scriptedRolls.pop_front();
        if (value < 0 || value >= n) {
            std::fprintf(stderr, "scripted roll %d is outside 0..%d\n", value, n - 1);
            std::abort();
        }
        return value;
    }
    return std::rand() % n;
}

std::size_t pickIndex(std::size_t count) {
    DiceState& dice = state();
    ++dice.picks;
    if (!dice.scriptedPicks.empty()) {
        std::size_t value = dice.scriptedPicks.front();
        dice.scriptedPicks.pop_front();
        if (value >= count) {
            std::fprintf(stderr, "scripted pick %zu is outside 0..%zu\n", value, count - 1);
            std::abort();
        }
        return value;
    }
    // Selection sampling of one element: element i is taken with chance 1 / (elements left).
    std::mt19937 generator(nextPickSeed());
    for (std::size_t i = 0; i + 1 < count; ++i) {
        std::uniform_int_distribution<std::size_t> left(0, count - i - 1);
        if (left(generator) == 0) return i;
    }
    return count - 1;
}

void scriptRolls(const std::vector<int>& rolls) {
    state().scriptedRolls.insert(state().scriptedRolls.end(), rolls.begin(), rolls.end());
}

void scriptPicks(const std::vector<std::size_t>& picks) {
    state().scriptedPicks.insert(state().scriptedPicks.end(), picks.begin(), picks.end());
}

void clearScript() {
    DiceState& dice = state();
    dice.scriptedRolls.clear();
    dice.scriptedPicks.clear();
    dice.rolls = 0;
    dice.picks = 0;
}

std::size_t rollsDrawn() {
    return state().rolls;
}
std::size_t picksDrawn() {
    return state().picks;
}
std::size_t scriptedRollsLeft() {
    return state().scriptedRolls.size();
}

}  // namespace pinfall::dice
