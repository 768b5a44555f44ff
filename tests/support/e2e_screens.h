// What the end-to-end tests ask of the game's screen in tmux: is this the match screen, a key
// pressed with a wait for the screen that shows its code at the end of the status window, and keys
// played with a wait until the game has read them all.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "e2e/process.h"
#include "e2e/tmux_terminal.h"
#include "model/keys.h"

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

// Below the mat, in the first columns: the corner, where a viewer shows its status and live play
// its help hint.
inline constexpr std::size_t kCornerTop = 20;
inline constexpr std::size_t kCornerColumns = 20;

// The screen with the corner blanked, to compare a viewer's screen with the game's.
inline std::vector<std::string> withoutCorner(std::vector<std::string> screen) {
    for (std::size_t row = kCornerTop; row < screen.size(); ++row) {
        std::string& line = screen[row];
        line = line.size() > kCornerColumns
                   ? std::string(kCornerColumns, ' ') + line.substr(kCornerColumns)
                   : "";
        line.erase(line.find_last_not_of(' ') + 1);
    }
    return screen;
}

// The name tmux send-keys takes for a key code of the game.
inline std::string tmuxName(int key) {
    switch (key) {
        case keys::Escape:
            return "Escape";
        case keys::Up:
            return "Up";
        case keys::Down:
            return "Down";
        case keys::Left:
            return "Left";
        case keys::Right:
            return "Right";
        default:
            return std::string(1, static_cast<char>(key));
    }
}

// Sends the keys and waits until the game has read and drawn them all; returns the screen. Given
// the game's journal, waits too until it holds every key sent: a lone Escape is read long before
// the game knows it for a key.
inline std::vector<std::string> play(TmuxTerminal& terminal, const std::vector<int>& keys,
                                     const std::string& journal = "") {
    using namespace std::chrono_literals;
    const std::size_t journaled = journal.empty() ? 0 : journaledKeys(journal);
    for (std::size_t i = 0; i < keys.size(); i += 40) {
        std::vector<std::string> names;
        for (std::size_t k = i; k < std::min(keys.size(), i + 40); ++k) {
            names.push_back(tmuxName(keys[k]));
        }
        terminal.sendKeys(names);
        EXPECT_TRUE(terminal.waitForInputRead(10s));
    }
    if (!journal.empty()) waitForJournaledKeys(journal, journaled + keys.size());
    return terminal.waitForScreen([](const std::vector<std::string>&) { return true; });
}

}  // namespace pinfall::e2e
