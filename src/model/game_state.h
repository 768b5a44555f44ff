// The Game: both wrestlers, the mat, the screen and selection state, the turn clock's counters and
// the values that belong to the whole run. Every part of the game reads and changes this record;
// the pass that drives it (game/game.h) sits at the top.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/dice.h"
#include "model/grid.h"
#include "model/messages.h"
#include "model/pass_event.h"
#include "model/wrestler.h"

namespace pinfall {

enum class GameScreen : int {
    Match = 0,
    TitleMenu = 1,
    MatchWon = 2,
    MatchLost = 3,
    Upgrade = 4,
    Sleep = 5,
    TournamentWon = 7,
};

enum class SelectionState : int {
    MainChoice = 0,
    ChooseBodyTarget = 1,
    ChooseAction = 2,
    ChooseBodyPart = 3,
};

// The numbers a screen and a selection state are recorded by, in the pass's events (a screen) and
// in the digest.
inline constexpr int screenNumber(GameScreen screen) {
    return static_cast<int>(screen);
}
inline constexpr int selectionNumber(SelectionState state) {
    return static_cast<int>(state);
}

// Both are written out as their numbers (the golden transcript shows the screen so).
std::ostream& operator<<(std::ostream& out, GameScreen screen);
std::ostream& operator<<(std::ostream& out, SelectionState state);

// How the last decided match ended, kept for the player to read between matches and at the start of
// the next one. Shown only: no rule reads it.
struct MatchEnd {
    int enemyPins = 0;  // the pin counts that decided it
    int playerPins = 0;
    std::vector<std::string> decision;   // the pins counted and the outcome
    std::vector<std::string> enemyTurn;  // what the Enemy's turn after the deciding pin changed
};

// Who plays the Enemy for the whole run: the described modes (classic), or the look-ahead over the
// same actions (strong). Chosen when the run starts and kept in its journal.
enum class Opponent : int { Classic = 0, Strong = 1 };

// The opponent's name on the command line, in the journal and in the records: "classic", "strong".
const char* opponentName(Opponent opponent);
// The opponent of that name; none for a name this game does not know.
std::optional<Opponent> opponentNamed(std::string_view name);

// The Turn Max of a fresh wrestler; conditioning raises it.
inline constexpr int kStartingTurnMax = 10;

struct Game {
    Game() {
        player.events = &events;
        enemy.events = &events;
    }
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    Wrestler player;
    Wrestler enemy;
    Mat mat;
    GameScreen gameScreen = GameScreen::TitleMenu;
    SelectionState selectionState = SelectionState::MainChoice;
    int currentTurn = 0;
    int turnMax = kStartingTurnMax;
    int enemyPinCount = 0;
    int playerPinCount = 0;
    // Values of the whole run.
    int enemyLevel = 1;
    int tournamentWins = 0;
    // The tournaments won in the run. It follows from the keys like the rest, but the digest
    // leaves it out, so that the journals of games that did not count it still continue.
    int tournamentsWon = 0;
    bool quitRequested = false;
    // The code of the key handled in the last pass, shown at the end of the status window.
    int lastKey = 0;
    // The level the Enemy of the current match was built at.
    int opponentLevel = 0;
    // Who plays the Enemy; a value of the whole run, set before it starts.
    Opponent opponent = Opponent::Classic;
    // Every random draw of the game; startRun seeds them for the run.
    Dice dice;
    // The latest messages of both wrestlers, noted by runPass during a match.
    MessageLog messageLog;
    // What the last turn end of the match changed (describeTurnEnd); none before the first.
    std::optional<std::vector<std::string>> lastTurn;
    // The end of the last decided match of the run; none before the first.
    std::optional<MatchEnd> lastMatchEnd;
    // What the pass under way has done so far (model/pass_event.h); runPass empties it first and
    // hands it on in its report. Not part of the state a journal checks.
    PassEvents events;
};

// Shows `screen` from now on and tells the pass when that changes the screen.
void showScreen(Game& game, GameScreen screen);

// The counters a new match starts from: no time spent, the main choice, no pins, no last turn.
inline void resetMatchCounters(Game& game) {
    game.currentTurn = 0;
    game.selectionState = SelectionState::MainChoice;
    game.enemyPinCount = 0;
    game.playerPinCount = 0;
    game.lastTurn.reset();
}

}  // namespace pinfall
