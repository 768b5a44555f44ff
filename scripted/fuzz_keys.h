// The fuzzer's keys: runs of random key codes, known and odd, alternate with runs of the scripted
// player's keys, which win matches (the pin style) or lose them (the passive style).
#pragma once

#include <cstddef>
#include <cstdint>
#include <random>

#include "game/game.h"

namespace pinfall::test {

class KeySource {
  public:
    explicit KeySource(std::uint32_t seed) : random_(seed) {}

    // The next key for the game in this state.
    int next(const Game& game);

  private:
    enum class Kind { Pin, Passive, Random };

    int below(std::size_t n);
    void startRun();

    std::mt19937 random_;
    Kind kind_ = Kind::Pin;
    int runLeft_ = 0;
};

}  // namespace pinfall::test
