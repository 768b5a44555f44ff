// The screens between matches and the progression that links matches: wins, losses, points,
// conditioning, the next Enemy's level and the tournament.
#pragma once

#include <string>
#include <vector>

#include "model/game_state.h"

namespace pinfall {

inline constexpr int kPointsPerWin = 10;
inline constexpr int kWinsPerTournament = 10;  // a win that brings the count above this takes it

// Stands for any of the limb keys (1 to 9, 0, - and =) in a screen's key list.
inline constexpr int kAnyLimbKey = -1;
// Stands for a key the match pass handles; the screen table only tells the help page about it.
inline constexpr int kMatchKey = -2;

// One key of a screen: the key, how the help page names it and what it says it does, and what it
// does (nothing here for the keys of a match).
struct ScreenKey {
    int key;
    const char* label;
    const char* help;
    void (*run)(Game& game, int key);
};

// One screen: its name on the help page and on the offer to continue an unfinished run, its keys,
// and the text it prints into the status window (none for a match).
struct ScreenFacts {
    GameScreen screen;
    const char* helpName;
    const char* stoppedOnName;
    std::vector<ScreenKey> keys;
    std::vector<std::string> (*text)(const Game& game);
};

// The row of `screen`; every GameScreen has one.
const ScreenFacts& screenFacts(GameScreen screen);

// Handles a key on one of the screens between matches (every screen but Match): runs the first of
// the screen's keys that matches it.
void handleScreenKey(Game& game, GameScreen screen, int key);

// The text a between-match screen prints into the status window, piece by piece; pieces hold
// their own line feeds. None for a match.
std::vector<std::string> screenText(const Game& game, GameScreen screen);

// Applied by the turn clock when the Enemy, or the Player, has been pinned three times.
void winMatch(Game& game);
void loseMatch(Game& game);

}  // namespace pinfall
