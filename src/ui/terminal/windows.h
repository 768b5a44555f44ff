// The three windows the game draws into, the screen sizes they need, and two small windows beside
// them: the help hint in the corner below the mat and, on a wide screen, the coach panel. From
// kScreenColumns x kScreenRows up the windows stand at their classic places; on a smaller screen
// of at least kCompactColumns x kCompactRows they stand at the compact layout's.
#pragma once

#include <curses.h>

#include <string>

namespace pinfall::ui {

inline constexpr int kScreenRows = 30;
inline constexpr int kScreenColumns = 120;
inline constexpr int kCompactRows = 24;
inline constexpr int kCompactColumns = 80;

// The classic layout from kScreenColumns x kScreenRows up, the compact one below it.
inline bool classicLayoutFits(int rows, int columns) {
    return rows >= kScreenRows && columns >= kScreenColumns;
}

struct WindowPlace {
    int rows;
    int columns;
    int top;
    int left;
};

// statusWindow and actionWindow overlap in screen columns 71 to 75; during a match actionWindow is
// refreshed last, so it shows there.
inline constexpr WindowPlace kMatPlace{20, 20, 0, 0};
inline constexpr WindowPlace kStatusPlace{30, 56, 0, 20};
inline constexpr WindowPlace kActionPlace{30, 49, 0, 71};
// Below the mat, where none of the three windows reaches.
inline constexpr WindowPlace kHintPlace{10, 20, 20, 0};
// Right of the game; opened only on a screen at least kCoachScreenColumns wide, widened up to
// kCoachMostColumns on a wider one so that fewer lines wrap, and as tall as the screen.
inline constexpr WindowPlace kCoachPlace{30, 40, 0, 120};
inline constexpr int kCoachScreenColumns = kCoachPlace.left + kCoachPlace.columns;
inline constexpr int kCoachMostColumns = 80;

// The compact layout on a screen of `rows` x `columns`: the mat and the corner below it as in the
// classic one; the status window takes everything right of the mat, and the action window only its
// last row, for a notice.
WindowPlace compactStatusPlace(int rows, int columns);
WindowPlace compactActionPlace(int rows, int columns);
WindowPlace compactHintPlace(int rows);

struct Windows {
    WINDOW* matWindow = nullptr;
    WINDOW* statusWindow = nullptr;
    WINDOW* actionWindow = nullptr;
    WINDOW* hintWindow = nullptr;
    WINDOW* coachWindow = nullptr;  // none on a screen narrower than kCoachScreenColumns
    bool compact = false;           // at the compact layout's places
};

// Opens the three windows at the places of the layout the screen size takes, each with a blank
// border, on the current curses screen, then the hint window and, when the screen is wide enough
// for the classic layout's coach panel, the coach window. When curses cannot
// make one of them (out of memory), none is left open: every window is null.
Windows createWindows();

void destroyWindows(Windows& windows);

// Queues the windows for the next doupdate. On the match screen actionWindow goes after
// statusWindow and shows in the five columns they share; on every other screen it is blank and
// goes first, so that the status window's text shows whole; in the compact layout it always goes
// first. The corner and the coach panel last.
void queueWindows(const Windows& windows, bool matchScreen);

// Writes text at the window's cursor as plain text (never as a format).
void putText(WINDOW* window, const std::string& text);

// Marks every open window as changed, so the next update copies all of it to the screen again.
void touchWindows(const Windows& windows);

}  // namespace pinfall::ui
