// The pass: runPass advances the Game (model/game_state.h) by one key; start-up builds it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "game/message_log.h"
#include "mat/mat.h"
#include "model/action_outcome.h"
#include "model/game_state.h"
#include "model/player_action.h"

namespace pinfall {

// What one pass did: its events in order, and the facts its listeners ask most, read from them.
struct PassReport {
    GameScreen screen = GameScreen::TitleMenu;  // the screen that served the key
    PassEvents events;                          // everything the pass did, in order
    std::vector<std::string> lastTurn;          // at a turn end: what it changed (describeTurnEnd)

    // The action the key ran, and how it or the step ended.
    std::optional<PlayerAction> action() const;
    ActionOutcome outcome() const;
    bool stepMade() const;
    // The Player's turn ended and the Enemy took its turn.
    bool turnEnded() const { return hasEvent(events, EventKind::TurnEnded); }
    bool screenChanged() const { return hasEvent(events, EventKind::ScreenChanged); }
    bool matchWon() const;
    bool matchLost() const;
};

// Builds and links both wrestlers and the mat and sets the counters: the state at program start.
void startUp(Game& game);

// Builds the Enemy for a new match at the current enemyLevel and remembers that level.
void rebuildEnemy(Game& game);

// Handles one key on the screen that is current; on the match screen it then runs the rules that
// follow every key (grips drop out of reach, the Player's fatigue held in 0..100) and the turn
// clock. Returns what the pass did.
PassReport runPass(Game& game, int key);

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
