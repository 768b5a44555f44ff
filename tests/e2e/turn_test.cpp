// A Player's turn in the real game: actions cost time, a step ends the turn, the Enemy answers.
#include <gtest/gtest.h>

#include "support/e2e_screens.h"
#include "tmux_terminal.h"

namespace pinfall::e2e {
namespace {

constexpr std::size_t kActionColumn = 71;
// Rows of the action window while the action list is open.
constexpr std::size_t kMessageRow = 20;
constexpr std::size_t kCurrentTurnRow = 24;
constexpr std::size_t kEnemyMessageRow = 16;

std::string enemyMessage(const std::vector<std::string>& screen) {
    return from(screen, kEnemyMessageRow, kStatusColumn).substr(0, kActionColumn - kStatusColumn);
}

class TurnTest : public ::testing::TestWithParam<const char*> {};

TEST_P(TurnTest, GrabIsFreePushForwardCostsAStepEndsTheTurn) {
    TmuxTerminal terminal({"--seed", GetParam()});
    ASSERT_TRUE(terminal.waitForText("SELECT WHAT TO DO"));
    const auto start = pressAndWait(terminal, "1", 49);
    EXPECT_EQ(enemyMessage(start), "");
    pressAndWait(terminal, "3", 51);

    const auto grab = pressAndWait(terminal, "1", 49);
    const std::string grabMessage = from(grab, kMessageRow, kActionColumn);
    EXPECT_TRUE(grabMessage == "Can't do action Right Arm is Back" ||
                grabMessage == "Failed to grab Core")
        << terminal.screenText();
    EXPECT_EQ(from(grab, kCurrentTurnRow, kActionColumn), "Current Turn: 0");

    const auto pushForward = pressAndWait(terminal, "4", 52);
    EXPECT_EQ(from(pushForward, kMessageRow, kActionColumn), "You pushed your Right Hand forward");
    EXPECT_EQ(from(pushForward, kCurrentTurnRow, kActionColumn), "Current Turn: 6");

    // The step costs 10 and ends the turn; the screen after it already shows the Enemy's answer.
    const auto step = pressAndWait(terminal, "Down", 258);
    EXPECT_EQ(from(step, kMessageRow, kActionColumn), "You moved back") << terminal.screenText();
    EXPECT_EQ(step[13].substr(10, 1), "@");
    EXPECT_EQ(from(step, kCurrentTurnRow, kActionColumn), "Current Turn: 0");
    EXPECT_NE(enemyMessage(step), "") << terminal.screenText();
}

INSTANTIATE_TEST_SUITE_P(Seeds, TurnTest, ::testing::Values("1", "77", "4294967295"));

}  // namespace
}  // namespace pinfall::e2e
