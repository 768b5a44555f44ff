// The help page: the keys of the current screen, what every action does and costs, the pin, the
// points and the tournament, drawn over the whole screen while it is open. Also the short hint
// below the mat that says how to open it.
#pragma once

#include <curses.h>

#include <cstddef>
#include <string>
#include <vector>

#include "model/game_state.h"

namespace pinfall::ui {

inline constexpr const char* kHelpHint = "? help";

struct HelpLine {
    std::string text;
    std::size_t headingLength = 0;  // the first characters, drawn as a heading
};

// The page for a screen; every line fits the game's 120 columns and the page its 30 rows.
std::vector<HelpLine> helpPage(GameScreen screen);

// The page over the offer to continue an unfinished run: its two keys, then what every page says.
std::vector<HelpLine> offerHelpPage();

// Draws the page for the current screen over the whole of stdscr-sized `window`.
void drawHelpPage(WINDOW* window, const Game& game);

// Draws any page of such lines over the whole of `window`.
void drawHelpLines(WINDOW* window, const std::vector<HelpLine>& lines);

// Draws the page of the offer to continue an unfinished run in the same way.
void drawOfferHelpPage(WINDOW* window);

}  // namespace pinfall::ui
