// Creation and refresh order of the three windows.
#include "ui/windows.h"

#include <initializer_list>

namespace pinfall::ui {
namespace {

// The spaces are literal border characters; zeros in their place would make curses draw its
// default lines.
WINDOW* openWindow(const WindowPlace& place) {
    WINDOW* window = newwin(place.rows, place.columns, place.top, place.left);
    wborder(window, ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ');
    return window;
}

}  // namespace

Windows createWindows() {
    Windows windows;
    windows.matWindow = openWindow(kMatPlace);
    windows.statusWindow = openWindow(kStatusPlace);
    windows.actionWindow = openWindow(kActionPlace);
    return windows;
}

void destroyWindows(Windows& windows) {
    // The loop walks over the addresses of the members, so that each pointer can be set to null
    // after delwin; a second call then finds nothing to delete.
    for (WINDOW** window : {&windows.matWindow, &windows.statusWindow, &windows.actionWindow}) {
        if (*window != nullptr) delwin(*window);
        *window = nullptr;
    }
}

// Where windows overlap, the one queued later replaces the cells of the earlier.
void queueWindows(const Windows& windows) {
    wnoutrefresh(windows.matWindow);
    wnoutrefresh(windows.statusWindow);
    wnoutrefresh(windows.actionWindow);
}

void putText(WINDOW* window, const std::string& text) {
    waddnstr(window, text.c_str(), static_cast<int>(text.size()));
}

}  // namespace pinfall::ui
