// Creation and refresh order of the windows.
#include "ui/terminal/windows.h"

#include <algorithm>
#include <initializer_list>

namespace pinfall::ui {
namespace {

// The cursor stays hidden: an update may leave it wherever its output ended, with no move sent to
// put it at a window's cursor.
WINDOW* withoutCursor(WINDOW* window) {
    if (window != nullptr) leaveok(window, TRUE);
    return window;
}

WINDOW* openWindow(const WindowPlace& place) {
    WINDOW* window = withoutCursor(newwin(place.rows, place.columns, place.top, place.left));
    if (window != nullptr) wborder(window, ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ');
    return window;
}

}  // namespace

Windows createWindows() {
    Windows windows;
    windows.matWindow = openWindow(kMatPlace);
    windows.statusWindow = openWindow(kStatusPlace);
    windows.actionWindow = openWindow(kActionPlace);
    windows.hintWindow =
        withoutCursor(newwin(kHintPlace.rows, kHintPlace.columns, kHintPlace.top, kHintPlace.left));
    const bool wide = COLS >= kCoachScreenColumns;
    if (wide) {
        const int columns = std::min(COLS - kCoachPlace.left, kCoachMostColumns);
        // Every row of a taller screen.
        const int rows = std::max(LINES, kCoachPlace.rows);
        windows.coachWindow =
            withoutCursor(newwin(rows, columns, kCoachPlace.top, kCoachPlace.left));
    }
    const bool allOpen = windows.matWindow != nullptr && windows.statusWindow != nullptr &&
                         windows.actionWindow != nullptr && windows.hintWindow != nullptr &&
                         (!wide || windows.coachWindow != nullptr);
    if (!allOpen) destroyWindows(windows);
    return windows;
}

void destroyWindows(Windows& windows) {
    for (WINDOW** window : {&windows.matWindow, &windows.statusWindow, &windows.actionWindow,
                            &windows.hintWindow, &windows.coachWindow}) {
        if (*window != nullptr) delwin(*window);
        *window = nullptr;
    }
}

void queueWindows(const Windows& windows, bool matchScreen) {
    wnoutrefresh(windows.matWindow);
    if (!matchScreen) wnoutrefresh(windows.actionWindow);
    wnoutrefresh(windows.statusWindow);
    if (matchScreen) wnoutrefresh(windows.actionWindow);
    for (WINDOW* window : {windows.hintWindow, windows.coachWindow}) {
        if (window != nullptr) wnoutrefresh(window);
    }
}

void putText(WINDOW* window, const std::string& text) {
    waddnstr(window, text.c_str(), static_cast<int>(text.size()));
}

void touchWindows(const Windows& windows) {
    for (WINDOW* window : {windows.matWindow, windows.statusWindow, windows.actionWindow,
                           windows.hintWindow, windows.coachWindow}) {
        if (window != nullptr) touchwin(window);
    }
}

}  // namespace pinfall::ui
