// Drawing of the compact layout.
#include "ui/views/compact_view.h"

#include <algorithm>

#include "game/screens.h"
#include "rules/turn_clock.h"
#include "ui/terminal/colors.h"
#include "ui/terminal/key_filter.h"
#include "ui/terminal/text_wrap.h"
#include "ui/views/coach_view.h"
#include "ui/views/help_view.h"
#include "ui/views/limb_codes.h"
#include "ui/views/match_view.h"

namespace pinfall::ui {
namespace {

// A limb list is a heading and one row a limb; the menu a heading and at most 14 rows (the action
// list with its two family headings and the way back).
constexpr int kListWidth = 28;
// Used as the height of a list box, but drawLimbList doesn't check it: the lists stay inside only
// while a wrestler has kLimbCount limbs.
constexpr int kListRows = 1 + kLimbCount;
constexpr int kMenuWidth = 30;
// Also the row where the awareness box starts when the menu stands beside a list, so a list taller
// than this would run into that box.
constexpr int kMenuRows = 15;
// One blank column keeps the lists off the mat, and one keeps the boxes apart.
constexpr int kGap = 1;

// Texts joined two blanks apart on rows of `width`; a text longer than a row is wrapped alone.
std::vector<std::string> packed(const std::vector<std::string>& texts, int width) {
    // At least 1: a negative width turned into size_t would become a huge limit, and nothing would
    // wrap.
    const auto limit = static_cast<std::size_t>(std::max(width, 1));
    std::vector<std::string> rows;
    for (const std::string& text : texts) {
        if (text.empty()) continue;
        // The 2 is the gap: with a limit of 20, a row of 10 takes a text of 8 exactly, while one
        // of 9 starts a new row. The text after a wrapped one may still join its last row.
        if (!rows.empty() && rows.back().size() + 2 + text.size() <= limit) {
            rows.back() += "  " + text;
        } else {
            for (const std::string& row : wrapText(text, limit)) rows.push_back(row);
        }
    }
    return rows;
}

// The text's rows, wrapped at word boundaries.
std::vector<std::string> wrapped(const std::string& text, int width) {
    return wrapText(text, static_cast<std::size_t>(std::max(width, 1)));
}

// Cuts the text at `width` instead of wrapping it, so that a box can't write into its neighbour; a
// negative width draws nothing. Shorter text isn't padded, so whatever stood to its right stays.
void putRow(WINDOW* window, int row, int column, const std::string& text, int width,
            Role role = Role::Plain) {
    wmove(window, row, column);
    putRoleText(window, role, text.substr(0, static_cast<std::size_t>(std::max(width, 0))));
}

void drawLimbList(WINDOW* window, const Box& box, const Wrestler& wrestler, bool enemy,
                  bool flips) {
    putRow(window, box.top, box.left, limbListHeading(enemy, flips), box.columns, Role::Heading);
    const bool pinned = isPinned(wrestler);
    int row = box.top + 1;
    for (const Limb& limb : wrestler.limbs) {
        // A pin marks the Back's row alone; the other limbs stay plain.
        const Role role = pinned && limb.id == Back ? Role::Pinned : Role::Plain;
        putRow(window, row++, box.left, compactLimbLine(limb, shownFatigue(limb, !enemy)),
               box.columns, role);
    }
}

void drawMenu(WINDOW* window, const Box& box, const Game& game) {
    putRow(window, box.top, box.left, "ACTIONS", box.columns, Role::Heading);
    int row = box.top + 1;
    for (const std::string& line : menuLines(game)) {
        // Menu lines past the box are dropped, since the awareness box may start on the very next
        // row.
        if (row >= box.top + box.rows) break;
        putRow(window, row++, box.left, line, box.columns);
    }
}

// The state of the run in two rows: both pin counts, then the tournament, the tournaments won
// (once there is one) and the Enemy's level.
std::vector<std::string> stateRows(const Game& game, int width) {
    const std::vector<std::string> state = matchStateLines(game);
    // Packed apart from the rest, so that the tournament never joins the pin counts' row even
    // where there is room. A narrow width gives more than two rows.
    std::vector<std::string> rows = packed({state[0], state[1]}, width);
    const std::vector<std::string> rest(state.begin() + 2, state.end());
    for (const std::string& row : packed(rest, width)) rows.push_back(row);
    return rows;
}

}  // namespace

// Tries the roomiest arrangement first and falls back to one list at a time. Sizes are those of
// the status window, not of the screen.
CompactPlan compactPlan(int rows, int columns) {
    const Box first{0, kGap, kListRows, kListWidth};
    const Box second{0, first.left + kListWidth + kGap, kListRows, kListWidth};
    const int besideBoth = second.left + kListWidth + kGap;
    // The menu would start at column 59 (1 + 28 + 1 + 28 + 1), so this arrangement needs 89
    // columns.
    if (besideBoth + kMenuWidth <= columns) {
        return {true,
                first,
                second,
                {0, besideBoth, kMenuRows, kMenuWidth},
                {kMenuRows, kGap, rows - kMenuRows, columns - kGap}};
    }
    // Too narrow for three boxes abreast but tall enough to put the menu under the lists. The
    // awareness box then takes the space right of the menu: at 60 columns it starts at 32 and is
    // 28 wide.
    if (kListRows + kGap + kMenuRows <= rows) {
        const int top = kListRows + kGap;
        const int left = kGap + kMenuWidth + kGap;
        return {true,
                first,
                second,
                {top, kGap, kMenuRows, kMenuWidth},
                {top, left, rows - top, columns - left}};
    }
    // The menu takes the second list's place and ends exactly at column 60. The second box stays
    // empty and must not be drawn, which is what the false tells drawCompactMatch.
    return {false,
            first,
            {},
            {0, second.left, kMenuRows, kMenuWidth},
            {kMenuRows, kGap, rows - kMenuRows, columns - kGap}};
}

// `flips` is set only where one list is shown at a time, as the key has nothing to switch when
// both are visible.
std::string limbListHeading(bool enemy, bool flips) {
    std::string heading = enemy ? "SIGHT (Enemy)" : "STATS (you)";
    if (flips) heading += std::string("  ") + static_cast<char>(kLimbListKey) + " flips";
    return heading;
}

// Returns at most `height` rows, which must not be negative.
std::vector<std::string> compactAwarenessRows(const Game& game, int width, int height) {
    const std::vector<std::string> awareness = awarenessLines(game);
    std::vector<std::string> rows = packed({awareness[0], awareness[1]}, width);
    for (const std::string& row : wrapped(awareness[2], width)) rows.push_back(row);
    const std::vector<std::string> turn = turnLines(game);
    std::vector<std::string> foot = packed({turn[0], turn[1], turn[2]}, width);
    for (const std::string& row : stateRows(game, width)) foot.push_back(row);

    std::vector<std::string> messages = wrapped(awareness[3], width);
    for (const std::string& row : wrapped(game.enemy.message, width)) messages.push_back(row);
    // Room is given out by importance, not in screen order: the top rows first, then the foot, and
    // the messages get what remains. With a height of 8, 3 top rows, 3 foot rows and 4 message
    // rows, only 2 message rows are kept; the Enemy's message, being last, is cut first.
    const int top = std::min(static_cast<int>(rows.size()), height);
    const int footRows = std::min(static_cast<int>(foot.size()), height - top);
    const int messageRows = std::min(static_cast<int>(messages.size()), height - top - footRows);
    rows.resize(static_cast<std::size_t>(top));
    rows.insert(rows.end(), messages.begin(), messages.begin() + messageRows);
    rows.insert(rows.end(), foot.begin(), foot.begin() + footRows);
    return rows;
}

// The plan is worked out anew on each draw, so a changed window size needs no other step. Nothing
// is erased here: old text between the boxes stays unless the window was cleared before.
void drawCompactMatch(WINDOW* statusWindow, const Game& game, bool enemyLimbsShown) {
    const CompactPlan plan = compactPlan(getmaxy(statusWindow), getmaxx(statusWindow));
    if (plan.bothLists) {
        drawLimbList(statusWindow, plan.firstList, game.player, false, false);
        drawLimbList(statusWindow, plan.secondList, game.enemy, true, false);
    } else {
        drawLimbList(statusWindow, plan.firstList, enemyLimbsShown ? game.enemy : game.player,
                     enemyLimbsShown, true);
    }
    drawMenu(statusWindow, plan.menu, game);
    const Box& box = plan.awareness;
    int row = box.top;
    for (const std::string& text : compactAwarenessRows(game, box.columns, box.rows)) {
        putRow(statusWindow, row++, box.left, text, box.columns);
    }
}

void drawCompactBetween(WINDOW* statusWindow, const Game& game) {
    const int width = getmaxx(statusWindow);
    std::string text;
    // Joined before splitting, because a piece need not end where a line does.
    for (const std::string& piece : screenText(game, game.gameScreen)) text += piece;
    int row = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        // Steps over the newline; after the last line this passes the end of the text and stops
        // the loop. A newline at the very end adds no row.
        start = end + 1;
        if (line.empty()) ++row;
        for (const std::string& part : wrapped(line, width))
            putRow(statusWindow, row++, 0, part, width);
    }
    // Above the last row, which a notice may take.
    const std::vector<std::string> state = stateRows(game, width);
    // Counted up from the bottom: two state rows in a window of 24 go on rows 21 and 22, leaving
    // 23 free. Drawn after the screen's text, so they win where both reach the same row.
    row = getmaxy(statusWindow) - 1 - static_cast<int>(state.size());
    for (const std::string& line : state) putRow(statusWindow, row++, 0, line, width);
}

// Shows the key's number, not its character.
std::string lastKeyText(int key) {
    return "last key " + std::to_string(key);
}

void drawCompactCorner(WINDOW* corner, const Game& game) {
    putRow(corner, 0, 0, std::string(kHelpHint) + "  " + kCoachHint, getmaxx(corner));
    if (game.gameScreen == GameScreen::Match) {
        putRow(corner, 1, 0, lastKeyText(game.lastKey), getmaxx(corner));
    }
}

}  // namespace pinfall::ui
