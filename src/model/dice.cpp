// The game's dice: the rand sequence for every roll, a fresh MT19937 for every pick.
#include "model/dice.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <memory>

namespace pinfall {

RandSequence::RandSequence(std::uint32_t seed) {
    // The first 31 words: 16807 * previous mod 2^31 - 1 (Schrage's method keeps it in range),
    // starting from the seed read as a signed 32-bit word; a seed of 0 counts as 1.
    std::int32_t word = static_cast<std::int32_t>(seed == 0 ? 1 : seed);
    words[0] = static_cast<std::uint32_t>(word);
    for (std::size_t i = 1; i < words.size(); ++i) {
        const std::int64_t high = word / 127773;
        const std::int64_t low = word % 127773;
        std::int64_t next = 16807 * low - 2836 * high;
        if (next < 0) next += 2147483647;
        word = static_cast<std::int32_t>(next);
        words[i] = static_cast<std::uint32_t>(word);
    }
    for (int discarded = 0; discarded < 310; ++discarded) nextRand(*this);
}

int nextRand(RandSequence& sequence) {
    std::uint32_t& word = sequence.words[sequence.front];
    word += sequence.words[sequence.rear];  // modulo 2^32
    const int value = static_cast<int>(word >> 1);
    sequence.front = (sequence.front + 1) % sequence.words.size();
    sequence.rear = (sequence.rear + 1) % sequence.words.size();
    return value;
}

}  // namespace pinfall

namespace pinfall::dice {
namespace {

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

std::uint32_t nextPickSeed(Dice& dice) {
    if (dice.pickSeeds) return static_cast<std::uint32_t>((*dice.pickSeeds)());
    return systemSource()();
}

// A value in 0..range-1 from 32-bit words, as libstdc++'s uniform_int_distribution draws it from a
// 32-bit generator for a range below 2^32: Lemire's multiply-and-shift, drawing again while the
// low half of the product falls below 2^32 mod range.
std::uint32_t inRange(std::mt19937& generator, std::uint32_t range) {
    std::uint64_t product = static_cast<std::uint64_t>(generator()) * range;
    if (static_cast<std::uint32_t>(product) < range) {
        const std::uint32_t threshold = (0u - range) % range;
        while (static_cast<std::uint32_t>(product) < threshold) {
            product = static_cast<std::uint64_t>(generator()) * range;
        }
    }
    return static_cast<std::uint32_t>(product >> 32);
}

}  // namespace

std::uint32_t freshSeed() {
    return systemSource()();
}

void seedFixed(Dice& dice, std::uint32_t seed) {
    dice.rand = RandSequence(seed);
    dice.pickSeeds.emplace(seed);
}

void seedFromClock(Dice& dice) {
    dice.rand = RandSequence(static_cast<std::uint32_t>(std::time(nullptr)));
    dice.pickSeeds.reset();
}

int below(Dice& dice, int n) {
    ++dice.rollsDrawn;
    if (!dice.scriptedRolls.empty()) {
        const int value = dice.scriptedRolls.front();
        dice.scriptedRolls.pop_front();
        if (value < 0 || value >= n) {
            std::fprintf(stderr, "scripted roll %d is outside 0..%d\n", value, n - 1);
            std::abort();
        }
        return value;
    }
    return nextRand(dice.rand) % n;
}

std::size_t pickIndex(Dice& dice, std::size_t count) {
    ++dice.picksDrawn;
    if (!dice.scriptedPicks.empty()) {
        const std::size_t value = dice.scriptedPicks.front();
        dice.scriptedPicks.pop_front();
        if (value >= count) {
            std::fprintf(stderr, "scripted pick %zu is outside 0..%zu\n", value, count - 1);
            std::abort();
        }
        return value;
    }
    if (count == 0 || count > UINT32_MAX) {
        std::fprintf(stderr, "cannot pick one of %zu elements\n", count);
        std::abort();
    }
    // Selection sampling of one element: element i is taken with chance 1 / (elements left).
    std::mt19937 generator(nextPickSeed(dice));
    for (std::size_t i = 0; i + 1 < count; ++i) {
        if (inRange(generator, static_cast<std::uint32_t>(count - i)) == 0) return i;
    }
    return count - 1;
}

void scriptRolls(Dice& dice, const std::vector<int>& rolls) {
    dice.scriptedRolls.insert(dice.scriptedRolls.end(), rolls.begin(), rolls.end());
}

void scriptPicks(Dice& dice, const std::vector<std::size_t>& picks) {
    dice.scriptedPicks.insert(dice.scriptedPicks.end(), picks.begin(), picks.end());
}

void clearScript(Dice& dice) {
    dice.scriptedRolls.clear();
    dice.scriptedPicks.clear();
    dice.rollsDrawn = 0;
    dice.picksDrawn = 0;
}

}  // namespace pinfall::dice
