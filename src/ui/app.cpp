// The terminal side of the game.
#include "ui/app.h"

#include <curses.h>

#include "game/game.h"
#include "model/dice.h"

namespace pinfall::ui {

int runApp(int, char**) {
    dice::seedFromClock();
    Game game;
    startUp(game);
    initscr();
    cbreak();
    noecho();
    keypad(stdscr, TRUE);
    while (!game.quitRequested) runPass(game, wgetch(stdscr));
    endwin();
    return 0;
}

}  // namespace pinfall::ui
