// The end of the Player's turn and the rules applied after every key of a match: grips that drop
// out of reach, the fatigue bounds, and at a turn end the pins, a decided match and the Enemy's
// turn.
#pragma once

#include <cstddef>
#include <optional>

#include "model/game_state.h"

namespace pinfall {

// The Player's fatigue is held within 0..kMostPlayerFatigue after every key of a match.
inline constexpr FatigueCount kMostPlayerFatigue = 100;

// The wrestler's message goes into the pass's events, and from there into the message log.
void noteSaid(const Wrestler& wrestler);

struct EndedTurn {
    bool ended = false;       // the Player's turn ended and the Enemy took its turn
    bool enemySpoke = false;  // the Enemy's turn wrote its message
    // When the turn end decided the match: the pin counts that decided it, and where the events
    // of the Enemy's turn that still follows begin, once the win or loss was applied.
    struct Decided {
        int enemyPins = 0;
        int playerPins = 0;
        std::size_t from = 0;
    };
    std::optional<Decided> decided;
};

// Ends the Player's turn when currentTurn has reached turnMax: the pins are counted, a decided
// match is won or lost, then the Enemy takes its turn.
EndedTurn endTurn(Game& game);

// The rules applied after every key of a match, before the turn clock.
void applyPassRules(Game& game);

// Holds every Enemy limb's fatigue at kMostFatigue at most, after every key of a match: a bound no
// real match comes near, there only so that an endless one cannot overflow.
void holdFatigue(Game& game);

}  // namespace pinfall
