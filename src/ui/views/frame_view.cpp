// The frame shown after each key.
#include "ui/views/frame_view.h"

#include "ui/terminal/signals.h"
#include "ui/terminal/windows.h"
#include "ui/views/coach_view.h"
#include "ui/views/naive_redraw.h"
#include "ui/views/screen_view.h"

namespace pinfall::ui {
namespace {

// The help page lies on stdscr, over the whole screen.
void drawHelpScreen(const Game& game, const FrameOverlay* overlay, int page) {
    // An overlay's own help page takes the place of the game's. Both calls end in drawHelpLines,
    // which erases the window first and takes the page number modulo the page count, so a counter
    // that runs past the last page starts again at the first.
    if (overlay != nullptr) {
        drawHelpLines(stdscr, overlay->helpPage, page);
    } else {
        drawHelpPage(stdscr, game, page);
    }
    wnoutrefresh(stdscr);
}

// The status lines take the last rows of the corner window.
void drawOverlayStatus(WINDOW* window, const std::vector<std::string>& lines) {
    // With 10 rows and 3 lines the first goes to row 7 and the last to row 9.
    int row = getmaxy(window) - static_cast<int>(lines.size());
    for (const std::string& line : lines) {
        wmove(window, row++, 0);
        wclrtoeol(window);
        // Cut to the window's width, so a long line can't run on into the next row.
        putText(window, line.substr(0, static_cast<std::size_t>(getmaxx(window))));
    }
}

}  // namespace

// The order of the tests is the precedence: a size notice hides an open help page, which hides an
// open coach page.
void showFrame(const Terminal& terminal, const Game& game, const FrameOverlay* overlay) {
    OutputGuard output;
    if (terminal.tooSmall || terminal.tooLarge) {
        drawSizeNotice(terminal);
    } else if (terminal.helpOpen) {
        drawHelpScreen(game, overlay, terminal.page);
    } else if (terminal.coachOpen) {
        drawCoachPage(stdscr, game, terminal.page);
        wnoutrefresh(stdscr);
    } else if (kNaiveRedraw) {
        // This path returns before the overlay and the doupdate below.
        showNaiveFrame(terminal.windows, game);
        return;
    } else {
        // The status lines go over the finished screen, so they must follow it and come before the
        // windows are queued.
        drawCurrentScreen(terminal.windows, game, terminal.enemyLimbsShown);
        if (overlay != nullptr && terminal.windows.hintWindow != nullptr) {
            drawOverlayStatus(terminal.windows.hintWindow, overlay->status);
        }
        queueWindows(terminal.windows, game.gameScreen == GameScreen::Match);
    }
    // Whatever was queued above reaches the terminal here in one update.
    doupdate();
}

std::string showOffscreenFrame(OffscreenTerminal& screen, const Game& game,
                               const FrameOverlay* overlay) {
    return screen.show([&](const Terminal& terminal) { showFrame(terminal, game, overlay); });
}

}  // namespace pinfall::ui
