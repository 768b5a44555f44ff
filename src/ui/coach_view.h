// The coach panel right of the game on a wide screen: during a match the pin counts, the
// tournament so far, the odds and costs of every action with the current selection, the last turn
// and the latest messages of both wrestlers; on the upgrade screen what power does.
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

// The rows of the panel, wrapped to `width` columns; when they take more than `height` rows, the
// last lines (the oldest messages) are left out whole. During a match: the pins, the tournament,
// the odds and costs of the actions, what the last turn end changed and the latest messages. On
// the upgrade screen: each limb's power and fatigue, Turn Max and what one more point of power
// does. No rows on the other screens.
std::vector<CoachRow> coachRows(const Game& game, int width, int height);

// Draws the panel into its window; on the screens without rows the window stays blank.
void drawCoachPanel(WINDOW* window, const Game& game);

}  // namespace pinfall::ui
