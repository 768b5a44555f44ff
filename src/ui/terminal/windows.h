// The three windows the game draws into, the screen size they need, and two small windows beside
// them: the help hint in the corner below the mat and, on a wide screen, the coach panel.
#pragma once

#include <curses.h>

#include <string>

namespace pinfall::ui {

inline constexpr int kScreenRows = 30;
inline constexpr int kScreenColumns = 120;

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

struct Windows {
    WINDOW* matWindow = nullptr;
    WINDOW* statusWindow = nullptr;
    WINDOW* actionWindow = nullptr;
    WINDOW* hintWindow = nullptr;
    WINDOW* coachWindow = nullptr;  // none on a screen narrower than kCoachScreenColumns
};

// Opens the three windows at their places, each with a blank border, on the current curses screen,
// then the hint window and, when the screen is wide enough, the coach window. When curses cannot
// make one of them (out of memory), none is left open: every window is null.
Windows createWindows();

void destroyWindows(Windows& windows);

// Queues the windows for the next doupdate. On the match screen actionWindow goes after
// statusWindow and shows in the five columns they share; on every other screen it is blank and
// goes first, so that the status window's text shows whole. The corner and the coach panel last.
void queueWindows(const Windows& windows, bool matchScreen);

// Writes text at the window's cursor as plain text (never as a format).
void putText(WINDOW* window, const std::string& text);

// Marks every open window as changed, so the next update copies all of it to the screen again.
void touchWindows(const Windows& windows);

}  // namespace pinfall::ui
