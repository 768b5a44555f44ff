// The real game in tmux: the help page over the title menu, Ctrl-R, and the coach panel that a
// wide terminal shows beside a match and hides again when the terminal narrows.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "support/e2e_screens.h"
#include "support/temp_dir.h"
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
    // On the title menu too, with the counts of the run.
    EXPECT_TRUE(hasCoach(terminal.waitForScreen(hasCoach))) << terminal.screenText();
    terminal.sendKeys({"1"});
    // The title menu has the coach too: wait for the match beside it, not the menu still shown.
    const auto matchWithCoach = [](const auto& rows) {
        return isMatchScreen(rows) && hasCoach(rows);
    };
    std::vector<std::string> wide = terminal.waitForScreen(matchWithCoach);
    ASSERT_TRUE(matchWithCoach(wide)) << terminal.screenText();
    // The odds of the action list, below the best move now.
    std::vector<std::string> coach;
    for (std::size_t row = 0; row < wide.size(); ++row)
        coach.push_back(from(wide, row, kCoachColumn));
    const auto grab = std::find(coach.begin(), coach.end(), " 1:Grab: Right Arm is Back");
    EXPECT_NE(grab, coach.end()) << terminal.screenText();
    EXPECT_TRUE(std::any_of(coach.begin(), grab, [](const std::string& row) {
        return row.find("Best now: ") != std::string::npos;
    })) << terminal.screenText();

    terminal.resize(120, 30);
    const std::vector<std::string> narrow = terminal.waitForScreen(
        [](const auto& rows) { return isMatchScreen(rows) && nothingRightOfTheGame(rows); });
    EXPECT_TRUE(nothingRightOfTheGame(narrow)) << terminal.screenText();
    EXPECT_TRUE(isMatchScreen(narrow));

    terminal.resize(160, 30);
    wide = terminal.waitForScreen(matchWithCoach);
    EXPECT_TRUE(matchWithCoach(wide)) << terminal.screenText();
}

bool contains(const std::vector<std::string>& screen, const std::string& text) {
    return std::any_of(screen.begin(), screen.end(), [&text](const std::string& row) {
        return row.find(text) != std::string::npos;
    });
}

// Four Resists with nothing to resist cost 3 each: the fourth ends the turn, and the Enemy acts.
std::vector<std::string> resistThroughATurn(TmuxTerminal& terminal) {
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(terminal.waitForInputRead());
        terminal.sendKeys({"9"});
    }
    EXPECT_TRUE(terminal.waitForInputRead());
    return terminal.waitForScreen([](const auto& rows) {
        return isMatchScreen(rows) && contains(rows, "Current Turn: 0") &&
               contains(rows, keyCodeLine('9'));
    });
}

// At the game's own size Tab shows the coach page over a match: the odds and costs of the
// actions with the chosen limbs and what the last turn changed. Any key brings back the very
// same match screen; the game never sees either key, so the journal holds neither.
TEST(Coach, TabAt120x30ShowsThePageAndAnyKeyBringsTheSameMatchBackUnjournaled) {
    test::TempDir dir;
    TmuxTerminal terminal({"--state-dir", dir / "state", "--seed", "34"});
    ASSERT_TRUE(terminal.waitForText("SELECT WHAT TO DO"));
    const std::vector<std::string> title = terminal.screen();
    EXPECT_EQ(from(title, 21, 0), "Tab coach");
    EXPECT_EQ(from(title, 22, 0), "Enemy pinned 0/3");
    terminal.sendKeys({"1"});
    ASSERT_TRUE(isMatchScreen(terminal.waitForScreen(isMatchScreen)));
    terminal.sendKeys({"3"});
    const std::vector<std::string> match = resistThroughATurn(terminal);
    ASSERT_TRUE(contains(match, "Current Turn: 0")) << terminal.screenText();

    terminal.sendKeys({"Tab"});
    ASSERT_TRUE(terminal.waitForText("ODDS, using Right Hand on Core")) << terminal.screenText();
    const std::vector<std::string> page = terminal.screen();
    EXPECT_TRUE(contains(page, "2:Push ")) << terminal.screenText();
    EXPECT_TRUE(contains(page, "%, costs ")) << terminal.screenText();
    EXPECT_TRUE(contains(page, "9:Resist: nothing grips this limb (still costs 3)"));
    EXPECT_TRUE(contains(page, "LAST TURN, what it changed"));
    EXPECT_TRUE(contains(page, "@ M1 T1 Can't resist on at limb")) << terminal.screenText();

    terminal.sendKeys({"x"});
    EXPECT_EQ(terminal.waitForScreen([&](const auto& rows) { return rows == match; }), match);

    // The journal is written out at a turn end.
    resistThroughATurn(terminal);
    const std::string journal = test::readWholeFile(dir / "state/current.journal");
    EXPECT_NE(journal.find("\nk 57 "), std::string::npos) << journal;
    EXPECT_EQ(journal.find("\nk 9 "), std::string::npos) << journal;
    EXPECT_EQ(journal.find("\nk 120 "), std::string::npos) << journal;
}

// The offer to continue an unfinished run: '?' opens the help page there too, and Tab the coach
// page; the key that closes either, '2' here, does not start anew.
TEST(Help, QuestionMarkAndTabOnTheOfferToContinueARun) {
    test::TempDir dir;
    const std::vector<std::string> args{"--state-dir", dir / "state", "--seed", "35"};
    {
        TmuxTerminal first(args);
        ASSERT_TRUE(first.waitForText("SELECT WHAT TO DO"));
        first.sendKeys({"1"});
        ASSERT_TRUE(isMatchScreen(first.waitForScreen(isMatchScreen)));
    }
    TmuxTerminal terminal(args);
    ASSERT_TRUE(terminal.waitForText("AN UNFINISHED RUN WAS FOUND")) << terminal.screenText();
    EXPECT_TRUE(terminal.waitForText("2:Start anew, keeping the old run in your records", 0ms));
    const std::vector<std::string> offer = terminal.screen();
    terminal.sendKeys({"?"});
    ASSERT_TRUE(
        terminal.waitForText("KEYS ON THIS SCREEN: the offer to continue an unfinished run"))
        << terminal.screenText();
    terminal.sendKeys({"2"});
    EXPECT_EQ(terminal.waitForScreen([&](const auto& rows) { return rows == offer; }), offer);
    // Tab opens the coach page of the run it offers, which any key closes just as well.
    terminal.sendKeys({"Tab"});
    ASSERT_TRUE(terminal.waitForText("Enemy pinned 0/3  You were pinned 0/3"))
        << terminal.screenText();
    terminal.sendKeys({"2"});
    EXPECT_EQ(terminal.waitForScreen([&](const auto& rows) { return rows == offer; }), offer);
    terminal.sendKeys({"1"});
    EXPECT_TRUE(isMatchScreen(terminal.waitForScreen(isMatchScreen))) << terminal.screenText();
}

}  // namespace
}  // namespace pinfall::e2e
