// The screens between matches (title, won and lost match, upgrade, night, won tournament): the
// table of their keys and texts. What their keys do to the run is the progression's
// (rules/progression.h).
#pragma once

#include <string>
#include <vector>

#include "model/game_state.h"

namespace pinfall {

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

}  // namespace pinfall
