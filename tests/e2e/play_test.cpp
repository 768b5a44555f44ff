// The real game in tmux: the title menu, the match screen, the menus, exiting and replaying a seed.
#include <gtest/gtest.h>

#include "support/e2e_screens.h"
#include "tmux_terminal.h"

namespace pinfall::e2e {
namespace {

constexpr std::size_t kActionColumn = 71;

TEST(Play, TitleMenuBeforeAnyKeyThenMatchScreenAtOnce) {
    TmuxTerminal terminal({"--seed", "11"});
    ASSERT_TRUE(terminal.waitForText("SELECT WHAT TO DO"));
    const std::vector<std::string> title = terminal.screen();
    EXPECT_EQ(from(title, 0, 20), "SELECT WHAT TO DO");
    EXPECT_EQ(from(title, 1, 20), "1:Play");
    EXPECT_EQ(from(title, 2, 20), "2:Exit");

    terminal.sendKeys({"1"});
    const std::vector<std::string> match = terminal.waitForScreen(isMatchScreen);
    ASSERT_TRUE(isMatchScreen(match)) << terminal.screenText();
    ASSERT_GE(match.size(), 30u);
    EXPECT_EQ(match[12].substr(10, 1), "@");
    EXPECT_EQ(match[11].substr(10, 1), "&");
    EXPECT_EQ(match[0].substr(0, 20), std::string(20, '#'));
    EXPECT_TRUE(from(match, 2, 20).starts_with("Core In Air Back Up;Fatigue:0;Power:1 "));
    EXPECT_EQ(from(match, 29, 20), "--------------------49");
    EXPECT_EQ(from(match, 1, kActionColumn), "1:Choose Body Target");
}

TEST(Play, KeysChangeTheActionsMenu) {
    TmuxTerminal terminal({"--seed", "12"});
    ASSERT_TRUE(terminal.waitForText("SELECT WHAT TO DO"));
    terminal.sendKeys({"1"});
    ASSERT_TRUE(terminal.waitForText("1:Choose Body Target"));

    const auto menuAfter = [&](const std::string& key, std::size_t row, const std::string& line) {
        const auto sent = std::chrono::steady_clock::now();
        terminal.sendKeys({key});
        const auto screen = terminal.waitForScreen(
            [&](const auto& rows) { return from(rows, row, kActionColumn) == line; });
        EXPECT_EQ(from(screen, row, kActionColumn), line) << "after " << key << "\n"
                                                          << terminal.screenText();
        // Escape must not wait for the rest of an escape sequence (curses waits 1 s by default).
        EXPECT_LT(std::chrono::steady_clock::now() - sent, 700ms) << "after " << key;
    };
    menuAfter("1", 12, "=:Left Foot");  // the Enemy's limbs to target
    menuAfter("Escape", 1, "1:Choose Body Target");
    menuAfter("2", 13, "Press escape to go back");  // the own limbs
    menuAfter("0", 17, "Using: Left Hand");
    menuAfter("Escape", 3, "3:Choose Action");
    menuAfter("3", 1, "Attack Target Part");
    menuAfter("Escape", 2, "2:Choose your Body Part to Use");
}

TEST(Play, ExitFromTheTitleMenuGivesTheShellBackWithTheCursor) {
    TmuxTerminal terminal({"--seed", "13"});
    ASSERT_TRUE(terminal.waitForText("SELECT WHAT TO DO"));
    EXPECT_FALSE(terminal.cursorVisible());
    terminal.sendKeys({"2"});
    EXPECT_EQ(terminal.waitForExit(), 0);
    EXPECT_FALSE(terminal.waitForText("SELECT WHAT TO DO", 0ms)) << terminal.screenText();
    EXPECT_TRUE(terminal.cursorVisibleAfter());
}

// The corner below the mat: both pin counts out of 3, the tournament and the Enemy's level. On
// seed 154 a Player who only holds down a free hand is pinned at the fourth turn end.
TEST(Play, TheCornerBelowTheMatCountsThePins) {
    TmuxTerminal terminal({"--seed", "154"});
    ASSERT_TRUE(terminal.waitForText("SELECT WHAT TO DO"));
    terminal.sendKeys({"1"});
    const std::vector<std::string> start = terminal.waitForScreen(isMatchScreen);
    ASSERT_GE(start.size(), 30u);
    EXPECT_EQ(start[20].substr(0, 20), "? help              ");
    EXPECT_EQ(start[21].substr(0, 20), "Tab coach           ");
    EXPECT_EQ(start[22].substr(0, 20), "Enemy pinned 0/3    ");
    EXPECT_EQ(start[23].substr(0, 20), "You were pinned 0/3 ");
    EXPECT_EQ(start[24].substr(0, 20), "Tournament 0/11     ");
    EXPECT_EQ(start[25].substr(0, 20), "Enemy level 1       ");

    terminal.sendKeys({"3"});
    for (int key = 0; key < 8; ++key) {
        ASSERT_TRUE(terminal.waitForInputRead());
        terminal.sendKeys({"-"});
    }
    const auto pinned = terminal.waitForScreen([](const auto& rows) {
        return rows.size() > 23 && rows[23].starts_with("You were pinned 1/3");
    });
    ASSERT_GT(pinned.size(), 23u);
    EXPECT_EQ(pinned[22].substr(0, 20), "Enemy pinned 0/3    ") << terminal.screenText();
    EXPECT_EQ(pinned[23].substr(0, 20), "You were pinned 1/3 ") << terminal.screenText();
}

// Keys whose codes differ, so each shows as a new code at the end of the status window.
const std::vector<std::pair<std::string, int>> kReplayKeys{
    {"3", 51}, {"4", 52},      {"2", 50},      {"Up", 259}, {"6", 54},     {"Left", 260},
    {"9", 57}, {"Escape", 27}, {"Right", 261}, {"=", 61},   {"Down", 258}, {"-", 45}};

std::vector<std::vector<std::string>> playAndRecord(const std::string& seed) {
    TmuxTerminal terminal({"--seed", seed});
    std::vector<std::vector<std::string>> screens;
    EXPECT_TRUE(terminal.waitForText("SELECT WHAT TO DO"));
    terminal.sendKeys({"1"});
    screens.push_back(terminal.waitForScreen(isMatchScreen));
    for (const auto& [key, code] : kReplayKeys) {
        screens.push_back(pressAndWait(terminal, key, code));
    }
    return screens;
}

TEST(Play, SameSeedAndKeysShowTheSameScreens) {
    const auto first = playAndRecord("4242");
    const auto second = playAndRecord("4242");
    ASSERT_EQ(first.size(), second.size());
    for (std::size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i], second[i]) << "screen " << i;
}

}  // namespace
}  // namespace pinfall::e2e
