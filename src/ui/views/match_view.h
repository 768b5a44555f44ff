// The match screen: the STATS and SIGHT panels, the ACTIONS, BODY AWARENESS and TURN panels, the
// code of the last key, the mat and the state of the match below it.
#pragma once

#include <string>
#include <vector>

#include "model/game_state.h"
#include "ui/terminal/windows.h"

namespace pinfall::ui {

// The last line of the lists in the action panel.
inline constexpr const char* kGoBackLine = "Press escape to go back";

// A limb's line in STATS and SIGHT: name, posture, fatigue and power.
std::string limbLine(const Limb& limb);
// The same line showing the given fatigue.
std::string limbLine(const Limb& limb, FatigueCount fatigue);

// The fatigue a limb's line shows: the Player's within 0..100 (holdFatigue), since the Enemy's
// turn, drawn in the same frame, may have raised it past the limit that the next key's pass
// applies to the record.
FatigueCount shownFatigue(const Limb& limb, bool holdFatigue);

// The lines of the panels, shared by both layouts: the menu of the current selection state (the
// main choice, a limb list or the action list), BODY AWARENESS (target, own limb, its grip and the
// message line) and TURN.
std::vector<std::string> menuLines(const Game& game);
std::vector<std::string> awarenessLines(const Game& game);
std::vector<std::string> turnLines(const Game& game);

// Draws the whole match screen into the three windows; the status and action windows are expected
// to be erased, the mat is overwritten cell by cell. Refreshes nothing.
void drawMatchScreen(const Windows& windows, const Game& game);

// The state of the run for the corner below the mat and the coach, one line of at most 19
// characters each, on every screen: both pin counts, the tournament wins, the tournaments won (once
// there is one) and the Enemy's level. Between matches the pins are those that decided the last
// match and the level is the coming Enemy's.
std::vector<std::string> matchStateLines(const Game& game);

// The level of the Enemy the next match meets, on a screen between matches.
int comingEnemyLevel(const Game& game);

void drawStatusPanels(WINDOW* statusWindow, const Game& game);
void drawActionPanels(WINDOW* actionWindow, const Game& game);
void drawMat(WINDOW* matWindow, const Game& game);

}  // namespace pinfall::ui
