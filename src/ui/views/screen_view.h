// Drawing of whichever screen is current: the match screen or one of the screens between matches.
#pragma once

#include "model/game_state.h"
#include "ui/terminal/windows.h"

namespace pinfall::ui {

// A screen between matches: its text in the status window; the mat and the action window blank.
void drawBetweenScreen(const Windows& windows, const Game& game);

// The corner below the mat: the help hint, the coach page's hint when no coach panel stands
// beside the game, and the state of the run below them.
void drawCorner(const Windows& windows, const Game& game);

// Erases what the last frame left and draws the current screen in the layout the windows stand
// in, with the corner below the mat and, on a wide screen, the coach panel; enemyLimbsShown picks
// the compact layout's limb list where only one has room. Refreshes nothing.
void drawCurrentScreen(const Windows& windows, const Game& game, bool enemyLimbsShown = false);

}  // namespace pinfall::ui
