// The dice draw exactly what they always drew: the same rolls and picks for a seed on every build,
// checked against draws recorded from the C library's rand and the standard library's distribution.
#include "model/dice.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace pinfall {
namespace {

const char* const kReferenceFile = PINFALL_TEST_DATA "/dice_reference.txt";

// FNV-1a over the eight bytes of each value, low byte first.
struct Fnv1a {
    std::uint64_t value = 14695981039346656037ull;
    void add(std::uint64_t drawn) {
        for (int byte = 0; byte < 8; ++byte) {
            value ^= (drawn >> (8 * byte)) & 0xffu;
            value *= 1099511628211ull;
        }
    }
};

struct ReferenceRow {
    std::uint32_t seed = 0;
    std::uint64_t rolls = 0;
    std::uint64_t picks = 0;
};

std::vector<ReferenceRow> readReference() {
    std::ifstream in(kReferenceFile);
    std::vector<ReferenceRow> rows;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        ReferenceRow row;
        fields >> row.seed >> std::hex >> row.rolls >> row.picks;
        rows.push_back(row);
    }
    return rows;
}

TEST(DiceReference, EverySeedDrawsTheRecordedRollsAndPicks) {
    const std::vector<ReferenceRow> rows = readReference();
    ASSERT_EQ(rows.size(), 48u) << kReferenceFile;
    for (const ReferenceRow& row : rows) {
        Dice dice;
        dice::seedFixed(dice, row.seed);
        Fnv1a rolls;
        for (int draw = 0; draw < 3000; ++draw)
            rolls.add(static_cast<std::uint64_t>(dice::below(dice, 100)));
        Fnv1a picks;
        for (int round = 0; round < 50; ++round) {
            for (std::size_t count = 1; count <= 40; ++count)
                picks.add(dice::pickIndex(dice, count));
        }
        EXPECT_EQ(rolls.value, row.rolls) << "rolls of seed " << row.seed;
        EXPECT_EQ(picks.value, row.picks) << "picks of seed " << row.seed;
    }
}

// A few draws spelled out, so that a fault shows its first wrong value.
TEST(DiceReference, FirstDrawsOfSeedsOneAndFortyTwo) {
    Dice dice;
    dice::seedFixed(dice, 1);
    for (int expected : {1804289383, 846930886, 1681692777, 1714636915, 1957747793}) {
        EXPECT_EQ(dice::below(dice, INT_MAX), expected);
    }
    dice::seedFixed(dice, 42);
    for (int expected : {66, 40, 81, 41, 12, 58, 21, 40, 35, 43, 74, 43}) {
        EXPECT_EQ(dice::below(dice, 100), expected);
    }
    for (std::size_t expected : {35u, 8u, 30u, 5u, 15u, 20u, 24u, 35u, 14u, 12u, 0u, 22u}) {
        EXPECT_EQ(dice::pickIndex(dice, 40), expected);
    }
}

// Dice scripted by a test belong to that test's game: another game's dice roll on unscripted, and
// a value outside the range asked for stops the program with a line that names it.
TEST(DiceScript, StaysWithItsDiceAndAbortsOutsideTheRange) {
    Dice scripted;
    Dice other;
    dice::seedFixed(scripted, 42);
    dice::seedFixed(other, 42);
    dice::scriptRolls(scripted, {99, 10});
    dice::scriptPicks(scripted, {3});
    EXPECT_EQ(dice::below(other, 100), 66);
    EXPECT_EQ(dice::pickIndex(other, 40), 35u);
    EXPECT_EQ(dice::below(scripted, 100), 99);
    EXPECT_EQ(dice::pickIndex(scripted, 4), 3u);
    EXPECT_DEATH(dice::below(scripted, 10), "scripted roll 10 is outside 0..9");
    dice::scriptPicks(scripted, {4});
    EXPECT_DEATH(dice::pickIndex(scripted, 4), "scripted pick 4 is outside 0..3");
}

}  // namespace
}  // namespace pinfall
