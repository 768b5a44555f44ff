// The three windows the game draws into, and the screen size they need.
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

// statusWindow and actionWindow overlap in screen columns 71 to 75; actionWindow is refreshed last,
// so it shows there.
inline constexpr WindowPlace kMatPlace{20, 20, 0, 0};
inline constexpr WindowPlace kStatusPlace{30, 56, 0, 20};
inline constexpr WindowPlace kActionPlace{30, 49, 0, 71};

struct Windows {
    WINDOW* matWindow = nullptr;
    WINDOW* statusWindow = nullptr;
    WINDOW* actionWindow = nullptr;
};

// Opens the three windows at their places, each with a blank border, on the current curses screen.
Windows createWindows();

void destroyWindows(Windows& windows);

// Queues the three windows for the next doupdate, actionWindow last.
void queueWindows(const Windows& windows);

// Writes text at the window's cursor as plain text (never as a format).
void putText(WINDOW* window, const std::string& text);

}  // namespace pinfall::ui
