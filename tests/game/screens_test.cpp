// The texts of the screens between matches.
#include "game/screens.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rules/progression.h"

namespace pinfall {
namespace {

// The screen is passed as an argument, so one freshly started game can give the text of each
// without being played there. Line breaks are part of the comparison, and some last lines have
// none.
TEST(ScreenText, EveryScreenBetweenMatches) {
    Game game;
    startUp(game);
    EXPECT_EQ(screenText(game, GameScreen::TitleMenu),
              (std::vector<std::string>{"SELECT WHAT TO DO\n", "1:Play\n", "2:Exit\n"}));
    EXPECT_EQ(screenText(game, GameScreen::MatchLost),
              (std::vector<std::string>{"YOU LOST\n", "Press 1 to return to menu"}));
    EXPECT_EQ(
        screenText(game, GameScreen::MatchWon),
        (std::vector<std::string>{"YOU WON, 10 POWER POINTS GAINED, SELECT WHAT TO DO NEXT\n",
                                  "1:Select limb to focus on to increase muscle growth overnight\n",
                                  "2:Go to bed immediately and not use your current points\n"}));
    EXPECT_EQ(screenText(game, GameScreen::Sleep),
              (std::vector<std::string>{"You slept through the night, back to the tournament\n",
                                        "Press 1 to wrestle your next match\n"}));
    EXPECT_EQ(
        screenText(game, GameScreen::TournamentWon),
        (std::vector<std::string>{"You won the tournament!\n", "Press 1 to continue wrestling\n",
                                  "Press 2 to return to menu\n"}));
    // Asking for the winning text above awarded nothing: it speaks of 10 points, yet the count
    // here is still 0.
    const auto upgrade = screenText(game, GameScreen::Upgrade);
    // Guards the indexing below, which would read past the end of a shorter list.
    ASSERT_EQ(upgrade.size(), 16u);
    EXPECT_EQ(upgrade[1], "Upgrade Points: 0\n");
    // The limb lines run from index 2 to 13, one for each selection key from '1' to '='. Checking
    // the first and last catches a shift in either direction.
    EXPECT_EQ(upgrade[2], "1:Core Power: 1\n");
    EXPECT_EQ(upgrade[13], "=:Left Foot Power: 1\n");
    EXPECT_EQ(upgrade[14], "Press Q to increase conditiong\n");
}

}  // namespace
}  // namespace pinfall
