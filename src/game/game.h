// The pass: runPass advances the Game (model/game_state.h) by one key and reports what it did.
// Start-up and the progression between matches are the rules' (rules/progression.h).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "model/action_outcome.h"
#include "model/game_state.h"
#include "model/pass_event.h"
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

// Handles one key on the screen that is current; on the match screen it then runs the rules that
// follow every key (grips drop out of reach, the Player's fatigue held in 0..100) and the turn
// clock. Returns what the pass did.
PassReport runPass(Game& game, int key);

}  // namespace pinfall
