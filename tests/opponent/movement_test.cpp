// The Enemy's movement: the approach step over relative positions and walls, and the step off a
// shared cell.
#include "opponent/movement.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "mat/mat.h"

namespace pinfall {
namespace {

// Column first, then row, with y growing downward: the "Down" step below goes from {10, 11} to
// {10, 12}. It stays an aggregate so that the case tables can write positions as plain braces.
struct Position {
    int x;
    int y;
};

void place(Wrestler& wrestler, Position at) {
    placeAt(wrestler, at.x, at.y);
}

struct ApproachCase {
    const char* name;
    Position enemy;
    Position player;
    Position expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ApproachCase; without it a failing case would be printed as raw bytes.
void PrintTo(const ApproachCase& c, std::ostream* out) {
    *out << c.name;
}

class ApproachTest : public ::testing::TestWithParam<ApproachCase> {
  protected:
    Mat mat;
    Wrestler enemy;
    Wrestler player;
    void SetUp() override { setUpMat(mat); }
};

// The axes are checked separately, so a wall on one does not cancel the step on the other: from
// {18, 5} towards {18, 12} x stays at 18 while y still moves to 6.
TEST_P(ApproachTest, StepsAlongXThenY) {
    const ApproachCase c = GetParam();
    place(enemy, c.enemy);
    place(player, c.player);
    approachPlayer(enemy, player, mat);
    EXPECT_EQ(enemy.x, c.expected.x);
    EXPECT_EQ(enemy.y, c.expected.y);
    // The cell index is row-major and must follow the coordinates; a step to {11, 6} has to leave
    // 6 * kMatSize + 11 here.
    EXPECT_EQ(enemy.cell, enemy.y * kMatSize + enemy.x);
}

// The name of each case becomes part of its test's name, so names must be unique and free of
// spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(RelativePositions, ApproachTest,
                         ::testing::Values(
                             // Equal coordinates step to x + 1 and y - 1.
                             ApproachCase{"SameColumnBelow", {10, 5}, {10, 12}, {11, 6}},
                             ApproachCase{"SameColumnAbove", {10, 12}, {10, 5}, {11, 11}},
                             ApproachCase{"SameRowLeft", {10, 10}, {4, 10}, {9, 9}},
                             ApproachCase{"SameRowRight", {4, 10}, {10, 10}, {5, 9}},
                             ApproachCase{"DiagonalUpLeft", {10, 10}, {6, 6}, {9, 9}},
                             ApproachCase{"DiagonalDownRight", {6, 6}, {10, 10}, {7, 7}},
                             ApproachCase{"DiagonalDownLeft", {10, 6}, {6, 10}, {9, 7}},
                             ApproachCase{"RightWallStopsX", {18, 5}, {18, 12}, {18, 6}},
                             ApproachCase{"TopWallStopsY", {5, 1}, {12, 1}, {6, 1}},
                             ApproachCase{"LeftEdgeStepsAlongTheWall", {1, 10}, {1, 3}, {2, 9}},
                             ApproachCase{"BottomEdgeStepsAlongTheWall", {5, 18}, {2, 18}, {4, 17}},
                             ApproachCase{"CornerStopsBoth", {18, 1}, {18, 1}, {18, 1}}),
                         [](const auto& info) { return std::string(info.param.name); });

struct StepOffCase {
    const char* name;
    Position start;
    std::vector<Position> walls;  // extra blocked cells
    Position expected;
};

void PrintTo(const StepOffCase& c, std::ostream* out) {
    *out << c.name;
}

class StepOffTest : public ::testing::TestWithParam<StepOffCase> {
  protected:
    Mat mat;
    Wrestler enemy;
    // Each case gets a new fixture and mat, so cells blocked by one case do not reach the next.
    void SetUp() override { setUpMat(mat); }
};

// The step takes no Player, so only blocked cells decide the direction.
TEST_P(StepOffTest, TakesTheFirstFreeOfDownUpRightLeft) {
    const StepOffCase c = GetParam();
    for (Position wall : c.walls) {
        // Blocked after setUpMat, adding to the mat's own walls, and before the step that reads
        // them.
        mat.cells[static_cast<std::size_t>(wall.y * kMatSize + wall.x)].blocked = 1;
    }
    place(enemy, c.start);
    stepOffPlayer(enemy, mat);
    EXPECT_EQ(enemy.x, c.expected.x);
    EXPECT_EQ(enemy.y, c.expected.y);
    EXPECT_EQ(enemy.cell, enemy.y * kMatSize + enemy.x);
}

// Each case closes the directions tried before the expected one: "Left" blocks {10, 12}, {10, 10}
// and {11, 11}, leaving {9, 11}. "UpAtTheBottomWall" needs no extra cells, since row 19 is already
// closed.
INSTANTIATE_TEST_SUITE_P(
    BlockedNeighbours, StepOffTest,
    ::testing::Values(StepOffCase{"Down", {10, 11}, {}, {10, 12}},
                      StepOffCase{"UpAtTheBottomWall", {10, 18}, {}, {10, 17}},
                      StepOffCase{"Right", {10, 11}, {{10, 12}, {10, 10}}, {11, 11}},
                      StepOffCase{"Left", {10, 11}, {{10, 12}, {10, 10}, {11, 11}}, {9, 11}},
                      StepOffCase{
                          "Stays", {10, 11}, {{10, 12}, {10, 10}, {11, 11}, {9, 11}}, {10, 11}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pinfall
