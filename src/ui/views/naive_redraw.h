// The comparison build's frame: both panel windows cleared before the drawing and every window
// refreshed on its own, so that each key repaints the whole screen twice. Built only into
// pinfall-naive (PINFALL_NAIVE_REDRAW) to measure the cost of the game's own frame against it.
#pragma once

#include "model/game_state.h"
#include "ui/terminal/windows.h"

namespace pinfall::ui {

#ifdef PINFALL_NAIVE_REDRAW
inline constexpr bool kNaiveRedraw = true;
#else
inline constexpr bool kNaiveRedraw = false;
#endif

// Clears the two panel windows, draws the current screen and refreshes the windows one by one.
void showNaiveFrame(const Windows& windows, const Game& game);

}  // namespace pinfall::ui
