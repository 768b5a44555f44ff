// Drawing of the current screen.
#include "ui/views/screen_view.h"

#include "game/screens.h"
#include "ui/views/coach_view.h"
#include "ui/views/compact_view.h"
#include "ui/views/help_view.h"
#include "ui/views/match_view.h"

namespace pinfall::ui {

// Erases only the mat. The pieces are written one after another from the status window's cursor,
// so the caller must have erased that window and the action window first, as drawCurrentScreen
// does.
void drawBetweenScreen(const Windows& windows, const Game& game) {
    werase(windows.matWindow);
    for (const std::string& piece : screenText(game, game.gameScreen)) {
        putText(windows.statusWindow, piece);
    }
}

void drawCorner(const Windows& windows, const Game& game) {
    WINDOW* corner = windows.hintWindow;
    if (corner == nullptr) return;
    werase(corner);
    if (windows.compact) {
        drawCompactCorner(corner, game);
        return;
    }
    mvwaddstr(corner, 0, 0, kHelpHint);
    if (windows.coachWindow == nullptr) mvwaddstr(corner, 1, 0, kCoachHint);
    int row = kCornerStateRow;
    for (const std::string& line : matchStateLines(game)) mvwaddstr(corner, row++, 0, line.c_str());
}

void drawCurrentScreen(const Windows& windows, const Game& game, bool enemyLimbsShown) {
    werase(windows.statusWindow);
    werase(windows.actionWindow);
    if (windows.compact) {
        if (game.gameScreen == GameScreen::Match) {
            drawCompactMatch(windows.statusWindow, game, enemyLimbsShown);
            // No erase is needed before drawMat, which overwrites the mat cell by cell; a screen
            // between matches draws no mat and has to blank the old one itself.
            drawMat(windows.matWindow, game);
        } else {
            werase(windows.matWindow);
            drawCompactBetween(windows.statusWindow, game);
        }
    } else if (game.gameScreen == GameScreen::Match) {
        drawMatchScreen(windows, game);
    } else {
        drawBetweenScreen(windows, game);
    }
    // The corner and the coach panel belong to both layouts and to every screen, so they follow
    // the branches. drawCorner tests its own window for null; the coach window is tested here.
    drawCorner(windows, game);
    if (windows.coachWindow != nullptr) drawCoachPanel(windows.coachWindow, game);
}

}  // namespace pinfall::ui
