// Drawing of whichever screen is current: the match screen or one of the screens between matches.
#pragma once

#include "game/game.h"
#include "ui/windows.h"

namespace pinfall::ui {

// A screen between matches: its text in the status window; the mat and the action window blank.
void drawBetweenScreen(const Windows& windows, const Game& game);

// Erases what the last frame left and draws the current screen, with the help hint below the mat
// (and, during a match, the state of the match under it) and, on a wide screen, the coach panel.
// Refreshes nothing.
void drawCurrentScreen(const Windows& windows, const Game& game);

}  // namespace pinfall::ui
