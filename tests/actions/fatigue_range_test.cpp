// The range of fatigue one action adds to a limb, and the manual page telling that same range.
#include "actions/fatigue_range.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>

namespace pinfall {
namespace {

const char* const kManualPage = PINFALL_SOURCE_DIR "/docs/pinfall.6";

TEST(FatigueRange, SpansTheLeastAndTheMostAmountOfAnyAction) {
    const FatigueRange range = fatigueGainRange();
    EXPECT_EQ(range.least, 1);
    EXPECT_EQ(range.most, 5);
}

// The manual page is written by hand: this keeps its "grows by N to M" from drifting off the game.
TEST(FatigueRange, ManualPageTellsTheGameRange) {
    std::ifstream in(kManualPage);
    ASSERT_TRUE(in) << kManualPage;
    std::stringstream page;
    page << in.rdbuf();
    const std::string text = page.str();
    std::smatch told;
    ASSERT_TRUE(std::regex_search(text, told, std::regex(R"(grows by (\d+) to (\d+))")))
        << kManualPage << " no longer says what fatigue grows by";
    const FatigueRange range = fatigueGainRange();
    EXPECT_EQ(std::stoi(told[1]), range.least);
    EXPECT_EQ(std::stoi(told[2]), range.most);
}

}  // namespace
}  // namespace pinfall
