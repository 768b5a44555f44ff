// drawOne: a scripted pick takes that element; real picks are uniform over the list.
#include <gtest/gtest.h>

#include <vector>

#include "model/dice.h"
#include "opponent/enemy_ai.h"

namespace pinfall {
namespace {

struct DrawOneTest : ::testing::Test {
    Dice dice;
    void SetUp() override { dice::clearScript(dice); }
    void TearDown() override { dice::clearScript(dice); }
};

TEST_F(DrawOneTest, TakesTheElementAtTheScriptedPick) {
    const std::vector<char> list{'a', 'b', 'c'};
    dice::scriptPicks(dice, {2, 0});
    EXPECT_EQ(drawOne(dice, list), 'c');
    EXPECT_EQ(drawOne(dice, list), 'a');
    EXPECT_EQ(dice::picksDrawn(dice), 2u);
    EXPECT_EQ(dice::rollsDrawn(dice), 0u);  // picks never touch rand
}

struct UniformCase {
    std::size_t size;
    double criticalValue;  // chi-square at size - 1 degrees of freedom, far in the tail
};

class DrawOneUniformTest : public DrawOneTest, public ::testing::WithParamInterface<UniformCase> {};

TEST_P(DrawOneUniformTest, EveryElementEquallyLikely) {
    dice::seedFixed(dice, 20240611);  // a fixed seed: the same picks on every run
    const UniformCase c = GetParam();
    std::vector<std::size_t> list(c.size);
    for (std::size_t i = 0; i < c.size; ++i) list[i] = i;
    const int picksPerElement = 4000;
    const int picks = picksPerElement * static_cast<int>(c.size);
    std::vector<int> counts(c.size, 0);
    for (int pick = 0; pick < picks; ++pick) counts[drawOne(dice, list)] += 1;

    if (c.size == 1) {
        EXPECT_EQ(counts[0], picks);
        return;
    }
    double chiSquare = 0.0;
    for (int count : counts) {
        const double deviation = count - picksPerElement;
        chiSquare += deviation * deviation / picksPerElement;
    }
    EXPECT_LT(chiSquare, c.criticalValue);
}

// Critical values at about one chance in a million: a fault, not chance, fails the test.
INSTANTIATE_TEST_SUITE_P(ListSizes, DrawOneUniformTest,
                         ::testing::Values(UniformCase{1, 0.0}, UniformCase{2, 24.0},
                                           UniformCase{9, 42.0}));

}  // namespace
}  // namespace pinfall
