// Drawing of the current screen.
#include "ui/screen_view.h"

#include "game/screens.h"
#include "ui/coach_view.h"
#include "ui/help_view.h"
#include "ui/match_view.h"

namespace pinfall::ui {

// Fills the windows for one frame, chosen by gameScreen, and leaves sending them to the terminal
// to showFrame. drawBetweenScreen erases just the mat, so it relies on drawCurrentScreen having
// erased the status and action windows first.
void drawBetweenScreen(const Windows& windows, const Game& game) {
    werase(windows.matWindow);
    for (const std::string& piece : screenText(game, game.gameScreen)) {
        putText(windows.statusWindow, piece);
    }
}

void drawCurrentScreen(const Windows& windows, const Game& game) {
    werase(windows.statusWindow);
    werase(windows.actionWindow);
    if (game.gameScreen == Match) {
        drawMatchScreen(windows, game);
    } else {
        drawBetweenScreen(windows, game);
    }
    if (windows.hintWindow != nullptr) {
        drawHelpHint(windows.hintWindow);
        if (game.gameScreen == Match) drawMatchState(windows.hintWindow, game);
    }
    // Drawn between matches too, unlike the match state above.
    if (windows.coachWindow != nullptr) drawCoachPanel(windows.coachWindow, game);
}

}  // namespace pinfall::ui
