// The fuzzer's key source.
#include "scripted/fuzz_keys.h"

#include <climits>
#include <iterator>

#include "model/keys.h"
#include "scripted/bout_driver.h"

namespace pinfall::test {
namespace {

// Keys the game knows somewhere, and odd codes a terminal can hand over.
constexpr int kKnownKeys[] = {'0', '1',          '2',      '3',        '4',        '5',        '6',
                              '7', '8',          '9',      '-',        '=',        'q',        'Q',
                              '?', keys::Escape, keys::Up, keys::Down, keys::Left, keys::Right};
constexpr int kExtremeKeys[] = {INT_MIN, INT_MIN + 1, -1000000,    -256,   -2, -1, 0, 255, 256, 601,
                                1 << 16, 1 << 24,     INT_MAX - 1, INT_MAX};

}  // namespace

int KeySource::next(const Game& game) {
    // runLeft_ starts at 0, so the first call picks a kind before it draws a key.
    if (runLeft_ == 0) startRun();
    --runLeft_;
    switch (kind_) {
        case Kind::Pin:
            return nextKey(game, BoutStyle::Pin);
        case Kind::Passive:
            return nextKey(game, BoutStyle::Passive);
        case Kind::Random:
            break;
    }
    const int roll = below(100);
    if (roll < 50) return kKnownKeys[below(std::size(kKnownKeys))];
    if (roll < 90) return below(602) - 1;  // -1 .. 600
    return kExtremeKeys[below(std::size(kExtremeKeys))];
}

// n must be at least 1, as n - 1 would wrap round for 0. The upper bound is inclusive: below(100)
// gives 0 to 99.
int KeySource::below(std::size_t n) {
    return static_cast<int>(std::uniform_int_distribution<std::size_t>(0, n - 1)(random_));
}

void KeySource::startRun() {
    const int roll = below(100);
    // Half the runs are Pin, 15% Passive and 35% Random.
    kind_ = roll < 50 ? Kind::Pin : roll < 65 ? Kind::Passive : Kind::Random;
    // The added 1 rules out an empty run, which next() would count down to -1, past its test for
    // 0. Random runs last 1 to 200 keys, scripted ones 1 to 400.
    runLeft_ = 1 + below(kind_ == Kind::Random ? 200 : 400);
}

}  // namespace pinfall::test
