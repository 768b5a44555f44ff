// The naive frame of the comparison build.
#include "ui/views/naive_redraw.h"

#include "ui/views/screen_view.h"

namespace pinfall::ui {

void showNaiveFrame(const Windows& windows, const Game& game) {
    // wclear marks each panel for a clear of the whole screen at its next refresh.
    wclear(windows.statusWindow);
    wclear(windows.actionWindow);
    drawCurrentScreen(windows, game);
    const bool match = game.gameScreen == GameScreen::Match;
    // As queueWindows orders them: the compact layout's action window never goes on top.
    const bool actionOnTop = match && !windows.compact;
    wrefresh(windows.matWindow);
    if (!actionOnTop) wrefresh(windows.actionWindow);
    wrefresh(windows.statusWindow);
    if (actionOnTop) wrefresh(windows.actionWindow);
    // Any window beside the three, as the game's own frame shows it.
    queueWindows(windows, match);
    doupdate();
}

}  // namespace pinfall::ui
