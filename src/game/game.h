// The Game: both wrestlers, the mat, the screen and selection state, the turn clock's counters and
// the values that belong to the whole run. One call, runPass, advances it by one key.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "actions/player_action.h"
#include "game/message_log.h"
#include "mat/mat.h"
#include "model/action_outcome.h"
#include "model/wrestler.h"

namespace pinfall {

enum GameScreen : int {
    Match = 0,
    TitleMenu = 1,
    MatchWon = 2,
    MatchLost = 3,
    Upgrade = 4,
    Sleep = 5,
    TournamentWon = 7,
};

// The Turn Max of a fresh wrestler; conditioning raises it.
inline constexpr int kStartingTurnMax = 10;

enum SelectionState : int {
    MainChoice = 0,
    ChooseBodyTarget = 1,
    ChooseAction = 2,
    ChooseBodyPart = 3,
};

struct Game {
    Game() = default;
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    Wrestler player;
    Wrestler enemy;
    Mat mat;
    GameScreen gameScreen = TitleMenu;
    SelectionState selectionState = MainChoice;
    int currentTurn = 0;
    int turnMax = kStartingTurnMax;
    int enemyPinCount = 0;
    int playerPinCount = 0;
    // Values of the whole run.
    int enemyLevel = 1;
    int tournamentWins = 0;
    bool quitRequested = false;
    // The code of the key handled in the last pass, shown at the end of the status window.
    int lastKey = 0;
    // The level the Enemy of the current match was built at.
    int opponentLevel = 0;
    // The latest messages of both wrestlers, noted by runPass during a match.
    MessageLog messageLog;
    // What the last turn end of the match changed (describeTurnEnd); none before the first.
    std::optional<std::vector<std::string>> lastTurn;
};

// What one pass did.
struct PassReport {
    GameScreen screen = TitleMenu;                // the screen that served the key
    std::optional<PlayerAction> action;           // the action the key ran
    ActionOutcome outcome = ActionOutcome::None;  // how that action, or the step, ended
    bool stepMade = false;
    bool turnEnded = false;   // the Player's turn ended and the Enemy took its turn
    bool enemySpoke = false;  // the Enemy's turn wrote its message
    bool matchWon = false;
    bool matchLost = false;
    std::vector<std::string> lastTurn;  // at a turn end: what it changed (describeTurnEnd)
};

// The counters a new match starts from: no time spent, the main choice, no pins, no last turn.
inline void resetMatchCounters(Game& game) {
    game.currentTurn = 0;
    game.selectionState = MainChoice;
    game.enemyPinCount = 0;
    game.playerPinCount = 0;
    game.lastTurn.reset();
}

// Builds and links both wrestlers and the mat and sets the counters: the state at program start.
void startUp(Game& game);

// Builds the Enemy for a new match at the current enemyLevel and remembers that level.
void rebuildEnemy(Game& game);

// Handles one key on the screen that is current; on the match screen it then runs the rules that
// follow every key (grips drop out of reach, the Player's fatigue held in 0..100) and the turn
// clock. Returns what the pass did.
PassReport runPass(Game& game, int key);

// The rules applied after every key of a match, before the turn clock.
void applyPassRules(Game& game);

// Holds every Enemy limb's fatigue at kMostFatigue at most, after every key of a match: a bound no
// real match comes near, there only so that an endless one cannot overflow.
void holdFatigue(Game& game);

}  // namespace pinfall
