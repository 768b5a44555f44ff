// The coach: what the game knows, said plainly before the player presses a key. Beside the game on
// a wide screen as a panel, and at any size as a page over the screen that Tab opens. During a
// match: the pin counts, the tournament so far, the best action now and the best ones after it,
// the odds and costs of every action with the current selection, the last turn and the latest
// messages of both wrestlers; on the upgrade screen what power and conditioning do; between matches
// how the last match ended.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "model/game_state.h"
#include "ui/terminal/colors.h"

namespace pinfall::ui {

inline constexpr const char* kCoachHint = "Tab coach";
// The corner below the mat tells the state of the run from this row on, below the two hints.
inline constexpr int kCornerStateRow = 2;

// The messages the panel lists, newest first; the page lists every message the log keeps.
inline constexpr std::size_t kCoachMessages = 10;

// One row of the coach: its first leadLength characters drawn in the role, the rest plain.
struct CoachRow {
    std::string text;
    Role role = Role::Plain;
    std::size_t leadLength = 0;
};

// The rows of the panel, wrapped to `width` columns. When they take more than `height` rows, the
// last turn and the messages share what is left below the odds, each cut at its end (the oldest
// messages go first), whole lines at a time. During a match: the pins, the tournament, the best
// move now, the odds and costs of the actions, what the last turn end changed and the latest
// messages. On the upgrade screen: each limb's power and fatigue, Turn Max now and after
// conditioning, and what one more point of power does. On the title menu and the other screens
// between matches: the pins, the tournament, the coming Enemy's level, how the last match ended and
// the latest messages.
std::vector<CoachRow> coachRows(const Game& game, int width, int height);

// Draws the panel into its window.
void drawCoachPanel(WINDOW* window, const Game& game);

// The lines of the coach page, each wrapped to `width` columns into one or more rows: the panel's
// lines with every message the log keeps, each with the match and turn it was said in; between
// matches the pins, the tournament, the coming Enemy's level, how the last match ended and the
// messages.
std::vector<std::vector<CoachRow>> coachPageLines(const Game& game, int width);

// Draws the page over the whole of the stdscr-sized `window`, in as many columns as its width
// holds; a wrapped line stays in one column. When the lines take more columns than one screen
// holds, they go on over further pages, each with its foot on the last row, and `page` picks the
// one shown (past the last page, counting on from the first).
void drawCoachPage(WINDOW* window, const Game& game, int page = 0);

}  // namespace pinfall::ui
