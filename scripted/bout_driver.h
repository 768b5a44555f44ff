// A headless bout driver: plays whole matches through runPass with a scripted player on a fixed
// seed, with no terminal, and can write one transcript line per pass.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>

#include "game/game.h"

namespace pinfall::test {

// How the scripted player wrestles. Both get through every screen between matches the same way.
enum class BoutStyle {
    // Turns the Right Hand forwards, grabs the Enemy's Back with it, presses it down, twists it
    // and holds it down; steps toward the Enemy when out of reach.
    Pin,
    // Only spends its time (Hold Down with a free hand), so the Enemy has its way.
    Passive,
    // Plays the coach's best move now; spends its time as Passive when there is none, or steps
    // toward the Enemy when out of reach.
    Coach,
};

// Seeds the dice with `seed` and builds the state of program start (the title menu).
void startSeededGame(Game& game, std::uint32_t seed);

// The key the scripted player presses next, on whatever screen is current. During a match it
// first works the selection (Escape, a list, a limb) and then runs the action.
int nextStrategicKey(const Game& game);
int nextPassiveKey(const Game& game);
int nextCoachKey(const Game& game);
int nextKey(const Game& game, BoutStyle style);

// The key, the screen, the turn clock, the pin counts, both positions, the Enemy's mode and both
// messages after a pass.
std::string transcriptLine(const Game& game, int key);

// Plays `count` keys; with a transcript, writes one line per pass.
void playKeys(Game& game, int count, BoutStyle style = BoutStyle::Pin,
              std::ostream* transcript = nullptr);

// Plays until `done` holds after a pass, at most `maxKeys` keys. Returns the number of keys played,
// or -1 when `done` never held.
int playUntil(Game& game, const std::function<bool(const Game&)>& done, int maxKeys,
              BoutStyle style = BoutStyle::Pin, std::ostream* transcript = nullptr);

// Plays from the screen that is current until a match is decided (the screen after a pass is no
// longer Match, having been Match before it). Returns the keys played, or -1.
int playToMatchEnd(Game& game, int maxKeys, BoutStyle style = BoutStyle::Pin,
                   std::ostream* transcript = nullptr);

}  // namespace pinfall::test
