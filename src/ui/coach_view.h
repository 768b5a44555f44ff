// The coach panel right of the game on a wide screen: the pin counts, the tournament so far, the
// odds of every action with the current selection and the latest messages of both wrestlers.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "game/game.h"
#include "ui/colors.h"

namespace pinfall::ui {

// The messages the panel lists, newest first.
inline constexpr std::size_t kCoachMessages = 10;

// One row of the panel: its first leadLength characters drawn in the role, the rest plain.
struct CoachRow {
    std::string text;
    Role role = Role::Plain;
    std::size_t leadLength = 0;
};

// The rows of the panel during a match, wrapped to `width` columns; when they take more than
// `height` rows, the last lines (the oldest messages) are left out whole.
std::vector<CoachRow> coachRows(const Game& game, int width, int height);

// Draws the panel into its window during a match; on every other screen the window stays blank.
void drawCoachPanel(WINDOW* window, const Game& game);

}  // namespace pinfall::ui
