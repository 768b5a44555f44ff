// The keys a terminal player reaches for besides the game's own: Ctrl-L repaints, Backspace goes
// back, the numeric keypad chooses like the main keys and F1 opens help. Each acts in the real
// game in tmux exactly as the key it stands for, and the journal records that key.
#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include "process.h"
#include "run/journal.h"
#include "support/e2e_screens.h"
#include "support/temp_dir.h"
#include "tmux_terminal.h"

namespace pinfall::e2e {
namespace {

using test::TempDir;
using Screen = std::vector<std::string>;

constexpr const char* kTitle = "SELECT WHAT TO DO";

std::vector<std::string> stateArgs(const TempDir& dir, int seed) {
    return {"--seed", std::to_string(seed), "--state-dir", dir / "state"};
}

std::string journalOf(const TempDir& dir) {
    return test::readWholeFile(dir / "state/current.journal");
}

// Another program writes over the game's screen, as a background job or a wall message would.
void scribbleOver(pid_t game) {
    std::ofstream tty("/proc/" + std::to_string(game) + "/fd/1");
    tty << "\033[5;30HSCRIBBLED OVER\033[20;1HSCRIBBLED" << std::flush;
}

TEST(Keys, CtrlLRepaintsAScribbledScreenAndIsNotJournaled) {
    TempDir dir;
    TmuxTerminal terminal(stateArgs(dir, 41));
    ASSERT_TRUE(terminal.waitForText(kTitle));
    terminal.sendKeys({"1"});
    const Screen match = terminal.waitForScreen(isMatchScreen);
    ASSERT_TRUE(isMatchScreen(match));
    scribbleOver(terminal.gamePid());
    ASSERT_TRUE(terminal.waitForText("SCRIBBLED OVER")) << terminal.screenText();

    terminal.sendKeys({"C-l"});
    EXPECT_EQ(terminal.waitForScreen([&](const Screen& rows) { return rows == match; }), match);
    EXPECT_EQ(from(match, kKeyCodeRow, kStatusColumn), keyCodeLine('1'));
    EXPECT_EQ(journalOf(dir).find("\nk 12 "), std::string::npos) << journalOf(dir);
    EXPECT_EQ(journalOf(dir).find("\nk 18 "), std::string::npos) << journalOf(dir);
}

// Two games on the same seed: one is sent the main keys, the other the keys that stand for them;
// after every key both show the same screen, and their journals hold the same keys.
struct SameAsCase {
    const char* name;
    std::vector<std::string> mainKeys;  // tmux key names, from the title menu on
    std::vector<std::string> sameKeys;
    const char* journaled;  // a key record the second game's journal must hold
    const char* term;       // the terminal description both games use; null for tmux's own
};

void PrintTo(const SameAsCase& c, std::ostream* os) {
    *os << c.name;
}

class SameAsMainKeys : public ::testing::TestWithParam<SameAsCase> {};

TEST_P(SameAsMainKeys, ShowTheSameScreensAndAreJournaledAsThem) {
    const SameAsCase& c = GetParam();
    ASSERT_EQ(c.mainKeys.size(), c.sameKeys.size());
    TempDir mainDir;
    TempDir sameDir;
    EnvChanges env;
    if (c.term != nullptr) env["TERM"] = c.term;
    TmuxTerminal reference(stateArgs(mainDir, 42), 120, 30, env);
    TmuxTerminal tried(stateArgs(sameDir, 42), 120, 30, env);
    ASSERT_TRUE(reference.waitForText(kTitle));
    ASSERT_TRUE(tried.waitForText(kTitle));
    for (std::size_t i = 0; i < c.mainKeys.size(); ++i) {
        SCOPED_TRACE(c.sameKeys[i]);
        reference.sendKeys({c.mainKeys[i]});
        ASSERT_TRUE(reference.waitForInputRead());
        waitForJournaledKeys(mainDir / "state/current.journal", i + 1);
        // The key code in the corner changes with every key: wait until the screen settles.
        Screen expected;
        for (Screen previous; (expected = reference.screen()) != previous;) {
            previous = expected;
            std::this_thread::sleep_for(100ms);
        }
        tried.sendKeys({c.sameKeys[i]});
        EXPECT_EQ(tried.waitForScreen([&](const Screen& rows) { return rows == expected; }),
                  expected);
    }
    const std::string journal =
        waitForJournaledKeys(sameDir / "state/current.journal", c.sameKeys.size());
    EXPECT_NE(journal.find(c.journaled), std::string::npos) << journal;
    EXPECT_EQ(journal::parseJournal(journal).journal->keys,
              journal::parseJournal(journalOf(mainDir)).journal->keys);
}

// Every key of the numeric keypad once, from the match screen on, and the main keys it stands for.
const std::vector<std::string> kKeypadKeys{"KP1", "KP1",    "KP2", "KP3", "Escape", "KP4",    "KP5",
                                           "KP6", "Escape", "KP7", "KP8", "KP9",    "Escape", "KP0",
                                           "KP-", "KP+",    "KP*", "KP/", "KP.",    "KPEnter"};
const std::vector<std::string> kKeypadMainKeys{"1", "1",      "2", "3", "Escape", "4",      "5",
                                               "6", "Escape", "7", "8", "9",      "Escape", "0",
                                               "-", "+",      "*", "/", ".",      "Enter"};

INSTANTIATE_TEST_SUITE_P(
    Keys, SameAsMainKeys,
    ::testing::Values(
        SameAsCase{"BackspaceBacksOutOfAList",
                   {"1", "1", "Escape", "3", "Escape"},
                   {"1", "1", "BSpace", "3", "BSpace"},
                   "\nk 27 ",
                   nullptr},
        SameAsCase{"KeypadChoosesLikeTheDigits",
                   {"1", "2", "1", "-", "3", "Escape", "1", "0", "Escape"},
                   {"KP1", "KP2", "KP1", "KP-", "KP3", "Escape", "KP1", "KP0", "Escape"},
                   "\nk 45 ",
                   nullptr},
        // The game turns application keypad mode on: each
        // terminal description names its keys its own way.
        SameAsCase{"WholeKeypadUnderXterm", kKeypadMainKeys, kKeypadKeys, "\nk 48 ", "xterm"},
        SameAsCase{"WholeKeypadUnderXterm256", kKeypadMainKeys, kKeypadKeys, "\nk 48 ",
                   "xterm-256color"},
        SameAsCase{"WholeKeypadUnderScreen", kKeypadMainKeys, kKeypadKeys, "\nk 48 ", "screen"},
        SameAsCase{"WholeKeypadUnderVt100", kKeypadMainKeys, kKeypadKeys, "\nk 48 ", "vt100"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Keys, F1OpensHelpLikeTheQuestionMark) {
    TmuxTerminal terminal({"--seed", "43"});
    ASSERT_TRUE(terminal.waitForText(kTitle));
    const Screen title = terminal.screen();
    terminal.sendKeys({"F1"});
    ASSERT_TRUE(terminal.waitForText("KEYS ON THIS SCREEN: the title menu"))
        << terminal.screenText();
    terminal.sendKeys({"F1"});  // any key closes the page, F1 too
    EXPECT_EQ(terminal.waitForScreen([&](const Screen& rows) { return rows == title; }), title);
}

}  // namespace
}  // namespace pinfall::e2e
