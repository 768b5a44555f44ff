// The compact layout, on a screen from kCompactColumns x kCompactRows up to below the classic
// layout's size: the same game in the same words, drawn into the compact windows. The match
// screen shows the mat, the limb lists (both wrestlers' where there is room, otherwise the one
// kLimbListKey picks), the menu of the current selection state, BODY AWARENESS with the message
// lines wrapped at word boundaries, the turn clock and the counts.
#pragma once

#include <curses.h>

#include <string>
#include <vector>

#include "model/game_state.h"

namespace pinfall::ui {

// A rectangle of the status window, in the window's own rows and columns.
struct Box {
    int top;
    int left;
    int rows;
    int columns;
};

// Where the match screen's parts stand in a compact status window of `rows` x `columns`. Both
// limb lists stand side by side when the window is wide or tall enough for them beside or above
// the menu; otherwise only one does, and firstList holds whichever is shown.
struct CompactPlan {
    bool bothLists = false;
    Box firstList{};   // the Player's; when only one list stands, the one shown
    Box secondList{};  // the Enemy's, when both stand
    Box menu{};
    Box awareness{};  // target and own limb, the messages, the turn clock and the counts
};

CompactPlan compactPlan(int rows, int columns);

// The heading of a limb list: whose it is and, when only one list stands, the key that flips it.
std::string limbListHeading(bool enemy, bool flips);

// The rows of the awareness box, `width` columns wide and at most `height` rows: the target and
// own limb on top, the turn clock and the counts at the foot, the two message lines wrapped at
// word boundaries between them in the rows left (the Player's first).
std::vector<std::string> compactAwarenessRows(const Game& game, int width, int height);

// Draws the match screen into the erased status window.
void drawCompactMatch(WINDOW* statusWindow, const Game& game, bool enemyLimbsShown);

// Draws a screen between matches into the erased status window: its text wrapped at word
// boundaries, and the state of the run at the foot.
void drawCompactBetween(WINDOW* statusWindow, const Game& game);

// "last key 49": the code of the last key, which the classic layout shows below SIGHT.
std::string lastKeyText(int key);

// The corner below the mat: the help and coach hints on one row and, during a match, the code of
// the last key below them.
void drawCompactCorner(WINDOW* corner, const Game& game);

}  // namespace pinfall::ui
