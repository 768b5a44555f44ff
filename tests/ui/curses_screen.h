// A real curses screen on a null terminal, 120x30, for reading back what the game draws.
#pragma once

#include <curses.h>

#include <cstdio>
#include <string>
#include <vector>

namespace pinfall::test {

struct CursesScreen {
    FILE* out = std::fopen("/dev/null", "w");
    FILE* in = std::fopen("/dev/null", "r");
    SCREEN* screen = nullptr;

    CursesScreen() {
        screen = newterm("xterm-256color", out, in);
        set_term(screen);
        resizeterm(30, 120);
    }
    ~CursesScreen() {
        endwin();
        delscreen(screen);
        std::fclose(out);
        std::fclose(in);
    }
    CursesScreen(const CursesScreen&) = delete;
    CursesScreen& operator=(const CursesScreen&) = delete;
};

// One row of a window as text, trailing blanks removed.
inline std::string rowOf(WINDOW* window, int row) {
    const int width = getmaxx(window);
    std::string text(static_cast<std::size_t>(width) + 1, '\0');
    mvwinnstr(window, row, 0, text.data(), width);
    text.resize(text.find('\0'));
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

// Every row of a window.
inline std::vector<std::string> rowsOf(WINDOW* window) {
    std::vector<std::string> rows;
    for (int row = 0; row < getmaxy(window); ++row) rows.push_back(rowOf(window, row));
    return rows;
}

}  // namespace pinfall::test
