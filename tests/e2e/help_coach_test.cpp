// The real game in tmux: the help page over the title menu, Ctrl-R, and the coach panel that a
// wide terminal shows beside a match and hides again when the terminal narrows.
#include <gtest/gtest.h>

#include <fstream>

#include "support/e2e_screens.h"
#include "tmux_terminal.h"

namespace pinfall::e2e {
namespace {

constexpr std::size_t kCoachColumn = 120;

bool hasCoach(const std::vector<std::string>& screen) {
    return from(screen, 1, kCoachColumn) == " Enemy pinned 0/3  You were pinned 0/3";
}

bool nothingRightOfTheGame(const std::vector<std::string>& screen) {
    for (const std::string& row : screen) {
        if (row.size() > kCoachColumn) return false;
    }
    return true;
}

TEST(Help, QuestionMarkOnTheTitleMenuThenAnyKeyBringsTheTitleBack) {
    TmuxTerminal terminal({"--seed", "31"});
    ASSERT_TRUE(terminal.waitForText("SELECT WHAT TO DO"));
    const std::vector<std::string> title = terminal.screen();
    EXPECT_EQ(from(title, 20, 0), "? help");

    terminal.sendKeys({"?"});
    ASSERT_TRUE(terminal.waitForText("KEYS ON THIS SCREEN: the title menu"))
        << terminal.screenText();
    EXPECT_TRUE(terminal.waitForText("PINFALL HELP", 0ms));
    EXPECT_TRUE(terminal.waitForText("2:Push                  6 on success", 0ms));

    // '2' would end the game on the title menu: here it only closes the page.
    terminal.sendKeys({"2"});
    EXPECT_EQ(terminal.waitForScreen([&](const auto& rows) { return rows == title; }), title);
    EXPECT_NE(terminal.gamePid(), 0);  // the title came back: the game read the key and runs on
    terminal.sendKeys({"1"});
    EXPECT_TRUE(isMatchScreen(terminal.waitForScreen(isMatchScreen))) << terminal.screenText();
}

// Another program writes over the game's screen, as a background job or a wall message would.
void scribbleOver(pid_t game) {
    std::ofstream tty("/proc/" + std::to_string(game) + "/fd/1");
    tty << "\033[5;30HSCRIBBLED OVER\033[20;1HSCRIBBLED" << std::flush;
}

TEST(Help, CtrlRRepaintsAScribbledScreenWithoutTheGameSeeingIt) {
    TmuxTerminal terminal({"--seed", "32"});
    ASSERT_TRUE(terminal.waitForText("SELECT WHAT TO DO"));
    terminal.sendKeys({"1"});
    const std::vector<std::string> match = terminal.waitForScreen(isMatchScreen);
    ASSERT_TRUE(isMatchScreen(match));
    scribbleOver(terminal.gamePid());
    ASSERT_TRUE(terminal.waitForText("SCRIBBLED OVER")) << terminal.screenText();

    terminal.sendKeys({"C-r"});
    EXPECT_EQ(terminal.waitForScreen([&](const auto& rows) { return rows == match; }), match);
    EXPECT_EQ(from(match, 29, 20), "--------------------49");  // not 18, the code of Ctrl-R
}

TEST(Coach, ShownBesideAMatchOnAWideTerminalAndGoneWhenItNarrows) {
    TmuxTerminal terminal({"--seed", "33"}, 160, 30);
    ASSERT_TRUE(terminal.waitForText("SELECT WHAT TO DO"));
    EXPECT_TRUE(nothingRightOfTheGame(terminal.screen()));
    terminal.sendKeys({"1"});
    std::vector<std::string> wide = terminal.waitForScreen(hasCoach);
    ASSERT_TRUE(hasCoach(wide)) << terminal.screenText();
    EXPECT_EQ(from(wide, 4, kCoachColumn), " 1:Grab: Right Arm is Back");

    terminal.resize(120, 30);
    const std::vector<std::string> narrow = terminal.waitForScreen(
        [](const auto& rows) { return isMatchScreen(rows) && nothingRightOfTheGame(rows); });
    EXPECT_TRUE(nothingRightOfTheGame(narrow)) << terminal.screenText();
    EXPECT_TRUE(isMatchScreen(narrow));

    terminal.resize(160, 30);
    wide = terminal.waitForScreen(hasCoach);
    EXPECT_TRUE(hasCoach(wide)) << terminal.screenText();
}

}  // namespace
}  // namespace pinfall::e2e
