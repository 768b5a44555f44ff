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

// The page for a screen: its keys, the actions, the rules, the sizes of the two layouts and the
// compact layout's codes. Every line fits the classic layout's 120 columns.
std::vector<HelpLine> helpPage(GameScreen screen);

// The page over the offer to continue an unfinished run: its two keys, then what every page says.
std::vector<HelpLine> offerHelpPage();

// "page 1 of 2: Space turns the page, any other key closes it".
std::string pageFoot(int page, int pages);

// The lines wrapped at blanks into rows of at most `width` columns, on as many pages of `height`
// rows as they take; when more than one, the last row of each page is its foot.
std::vector<std::vector<HelpLine>> helpPages(const std::vector<HelpLine>& lines, int width,
                                             int height);

// Draws page `page` of the current screen's help over the whole of stdscr-sized `window` (past
// the last page, counting on from the first).
void drawHelpPage(WINDOW* window, const Game& game, int page = 0);

// Draws a page of any such lines over the whole of `window` in the same way.
void drawHelpLines(WINDOW* window, const std::vector<HelpLine>& lines, int page = 0);

// Draws a page of the help of the offer to continue an unfinished run in the same way.
void drawOfferHelpPage(WINDOW* window, int page = 0);

}  // namespace pinfall::ui
