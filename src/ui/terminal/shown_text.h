// Text from outside the game (an argument, a path, a file name, words read from a file) as the
// game shows it on the screen or in a line on standard error.
#pragma once

#include <string>
#include <string_view>

namespace pinfall::ui {

// Control characters (C0, DEL, C1, also in UTF-8) as \xHH and a backslash doubled, so that no
// argument or file can steer the terminal; every other character as it is.
std::string shownText(std::string_view text);

}  // namespace pinfall::ui
