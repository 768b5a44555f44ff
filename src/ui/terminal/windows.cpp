// Creation and refresh order of the windows.
#include "ui/terminal/windows.h"

#include <algorithm>
#include <initializer_list>

namespace pinfall::ui {
namespace {

// The cursor stays hidden: an update may leave it wherever its output ended, with no move sent to
// put it at a window's cursor.
WINDOW* withoutCursor(WINDOW* window) {
    // A failed newwin passes through as null, for createWindows to find.
    if (window != nullptr) leaveok(window, TRUE);
    return window;
}

WINDOW* openWindow(const WindowPlace& place) {
    WINDOW* window = withoutCursor(newwin(place.rows, place.columns, place.top, place.left));
    // Blanks rather than zeros: for a zero, curses would draw its default line characters.
    if (window != nullptr) wborder(window, ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ');
    return window;
}

WINDOW* openPlainWindow(const WindowPlace& place) {
    return withoutCursor(newwin(place.rows, place.columns, place.top, place.left));
}

}  // namespace

// Takes the full height right of the mat, so its last row is also the row of compactActionPlace:
// on 24 rows both cover row 23. queueWindows settles which is copied last.
WindowPlace compactStatusPlace(int rows, int columns) {
    return {rows, columns - kMatPlace.columns, 0, kMatPlace.columns};
}

WindowPlace compactActionPlace(int rows, int columns) {
    return {1, columns - kMatPlace.columns, rows - 1, kMatPlace.columns};
}

WindowPlace compactHintPlace(int rows) {
    return {rows - kHintPlace.top, kHintPlace.columns, kHintPlace.top, kHintPlace.left};
}

// Opens all the windows the layout needs or none: after a failure every pointer is null, which
// lets fitToScreen test matWindow alone. LINES and COLS must already hold the new size.
Windows createWindows() {
    Windows windows;
    windows.compact = !classicLayoutFits(LINES, COLS);
    windows.matWindow = openWindow(kMatPlace);
    if (windows.compact) {
        windows.statusWindow = openWindow(compactStatusPlace(LINES, COLS));
        windows.actionWindow = openPlainWindow(compactActionPlace(LINES, COLS));
        windows.hintWindow = openPlainWindow(compactHintPlace(LINES));
    } else {
        windows.statusWindow = openWindow(kStatusPlace);
        windows.actionWindow = openWindow(kActionPlace);
        windows.hintWindow = openPlainWindow(kHintPlace);
    }
    const bool wide = !windows.compact && COLS >= kCoachScreenColumns;
    if (wide) {
        const int columns = std::min(COLS - kCoachPlace.left, kCoachMostColumns);
        // Every row of a taller screen.
        const int rows = std::max(LINES, kCoachPlace.rows);
        windows.coachWindow =
            withoutCursor(newwin(rows, columns, kCoachPlace.top, kCoachPlace.left));
    }
    // A missing coach window counts as a failure only on a wide screen; elsewhere its pointer
    // stays null by design.
    const bool allOpen = windows.matWindow != nullptr && windows.statusWindow != nullptr &&
                         windows.actionWindow != nullptr && windows.hintWindow != nullptr &&
                         (!wide || windows.coachWindow != nullptr);
    if (!allOpen) destroyWindows(windows);
    return windows;
}

// Takes any mix of open and null windows, and nulls each pointer so that a second call does
// nothing. Copies of a Windows share the same pointers, so only one of them may be destroyed.
void destroyWindows(Windows& windows) {
    for (WINDOW** window : {&windows.matWindow, &windows.statusWindow, &windows.actionWindow,
                            &windows.hintWindow, &windows.coachWindow}) {
        if (*window != nullptr) delwin(*window);
        *window = nullptr;
    }
}

// Copies changed cells to curses' virtual screen only; the terminal sees them at the next update.
// Where windows overlap, the one queued later wins: the status window, or the action window when
// matchScreen is set in the classic layout.
void queueWindows(const Windows& windows, bool matchScreen) {
    const bool actionOnTop = matchScreen && !windows.compact;
    wnoutrefresh(windows.matWindow);
    if (!actionOnTop) wnoutrefresh(windows.actionWindow);
    wnoutrefresh(windows.statusWindow);
    if (actionOnTop) wnoutrefresh(windows.actionWindow);
    for (WINDOW* window : {windows.hintWindow, windows.coachWindow}) {
        if (window != nullptr) wnoutrefresh(window);
    }
}

// Writes at the window's current cursor position, and the length is counted in bytes.
void putText(WINDOW* window, const std::string& text) {
    waddnstr(window, text.c_str(), static_cast<int>(text.size()));
}

// Marks every line as changed, since wnoutrefresh skips lines it believes unchanged. Without this,
// windows would stay hidden after closeHelp blanks stdscr. Nothing is copied until the windows are
// queued again.
void touchWindows(const Windows& windows) {
    for (WINDOW* window : {windows.matWindow, windows.statusWindow, windows.actionWindow,
                           windows.hintWindow, windows.coachWindow}) {
        if (window != nullptr) touchwin(window);
    }
}

}  // namespace pinfall::ui
