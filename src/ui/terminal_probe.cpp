// The check of the terminal before curses starts. Kept apart: term.h defines many short macros.
// clang-format off
#include "ui/terminal.h"  // before term.h, whose macros would rewrite its names
#include <term.h>
// clang-format on
#include <unistd.h>

#include <cstdlib>

namespace pinfall::ui {

std::string terminalProblem() {
    if (isatty(STDIN_FILENO) == 0 || isatty(STDOUT_FILENO) == 0) {
        return "pinfall: standard input and output must be a terminal";
    }
    const char* type = std::getenv("TERM");
    if (type == nullptr || *type == '\0') {
        return "pinfall: TERM is not set, so the terminal type is unknown";
    }
    int error = 0;
    // With an error pointer, setupterm reports instead of printing.
    if (setupterm(type, STDOUT_FILENO, &error) != OK) {
        return std::string("pinfall: unknown terminal type '") + type + "' (check TERM)";
    }
    const char* moveCursor = tigetstr("cup");
    const bool canMoveCursor = moveCursor != nullptr && moveCursor != reinterpret_cast<char*>(-1);
    del_curterm(cur_term);
    if (!canMoveCursor) {
        return std::string("pinfall: terminal type '") + type + "' cannot move the cursor";
    }
    return "";
}

}  // namespace pinfall::ui
