// What the end-to-end tests ask of the game's screen in tmux: is this the match screen, and a key
// pressed with a wait for the screen that shows its code at the end of the status window.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/tmux_terminal.h"

namespace pinfall::e2e {

inline constexpr std::size_t kStatusColumn = 20;
inline constexpr std::size_t kKeyCodeRow = 29;

inline bool isMatchScreen(const std::vector<std::string>& screen) {
    return !screen.empty() && screen[0].find("STATS") != std::string::npos;
}

// The row that ends the status window and names the code of the last key.
inline std::string keyCodeLine(int code) {
    return "--------------------" + std::to_string(code);
}

// Sends a key and waits for the match screen that shows its code.
inline std::vector<std::string> pressAndWait(TmuxTerminal& terminal, const std::string& key,
                                             int code) {
    terminal.sendKeys({key});
    const std::string shown = keyCodeLine(code);
    const auto screen = terminal.waitForScreen(
        [&](const auto& rows) { return from(rows, kKeyCodeRow, kStatusColumn) == shown; });
    EXPECT_EQ(from(screen, kKeyCodeRow, kStatusColumn), shown) << terminal.screenText();
    return screen;
}

}  // namespace pinfall::e2e
