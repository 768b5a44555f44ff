// The check the fuzzer runs after every pass: the events the pass returned agree with what it did
// to the state. The test compares the states before and after the pass; the game never does.
#pragma once

#include <array>
#include <string>

#include "game/game.h"

namespace pinfall::test {

// What of a Game the events must account for.
struct LimbSeen {
    Posture posture;
    int grip = kNoLimb;
    int heldDown = 0;
    int unbraced = 1;
};

struct WrestlerSeen {
    int cell = 0;
    std::array<LimbSeen, kLimbCount> limbs{};
};

struct GameSeen {
    GameScreen screen = GameScreen::TitleMenu;
    int currentTurn = 0;
    int turnMax = 0;
    int pins[2] = {0, 0};  // by Side
    int aiMode = 0;
    WrestlerSeen sides[2];  // by Side
};

GameSeen seeGame(const Game& game);

// The first way in which `events` disagree with the change from `before` to `after`, or an empty
// text: every change of a posture, a grip, a hold, a brace, a cell, a pin count, the Enemy's mode
// and the screen has its events and no event comes without its change, and a turn end is told
// exactly when the Player's time reached Turn Max on the match screen.
std::string eventsFault(const GameSeen& before, const Game& after, const PassEvents& events);

}  // namespace pinfall::test
