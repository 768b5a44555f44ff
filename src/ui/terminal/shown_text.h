// Text from outside the game (an argument, a path, a file name, words read from a file) as the
// game shows it on the screen or in a line on standard output or standard error.
#pragma once

#include <string>
#include <string_view>

namespace pinfall::ui {

// Control characters (C0, DEL, C1, also in UTF-8) as \xHH and a backslash doubled, so that no
// argument or file can steer the terminal; every other character as it is.
std::string shownText(std::string_view text);

// Where a line goes.
enum class LineOut {
    Output,  // standard output
    Errors,  // standard error
    // Standard error, only what it takes at once: after a signal the terminal may read no more.
    ErrorsWithoutWaiting,
};

// Writes one line that carries text from outside the game, and a newline after it: every such line
// reaches standard output or standard error through here. A control character in it is shown as
// shownText shows it; backslashes stay as they are, so a line whose outside pieces went through
// shownText reads the same. Whether the whole line was written.
bool writeShownLine(LineOut out, std::string_view line);

}  // namespace pinfall::ui
