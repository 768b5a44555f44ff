// The mat, the reach test, posture words and propagation.
#include <gtest/gtest.h>

#include "mat/mat.h"
#include "mat/posture.h"

namespace pinfall {
namespace {

// Checks the 20 by 20 mat and its wall ring, the reach test on cell numbers, the words and flips
// of postures, and how one limb's posture spreads to its group. The propagation tests take a
// Player rebuilt by the fixture, change one limb's fields by hand and then call propagatePosture,
// because the assignments alone leave the other limbs as they were. Values just outside a range or
// a group are tried as well.
TEST(Mat, WallRingAndCellNumbers) {
    Mat mat;
    setUpMat(mat);
    int walls = 0;
    for (int k = 0; k < kMatCells; ++k) {
        const MatCell& cell = mat.cells[static_cast<std::size_t>(k)];
        // Cells are numbered row by row: cell 250 is x 10, y 12, since 12 * 20 + 10 = 250.
        EXPECT_EQ(cell.y * 20 + cell.x, k);
        walls += cell.blocked;
        EXPECT_EQ(cell.glyph, cell.blocked ? '#' : ' ');
    }
    // Four sides of 20 make 80, less the 4 corners counted twice: 76.
    EXPECT_EQ(walls, 76);
    EXPECT_EQ(mat.cells[0].blocked, 1);
    EXPECT_EQ(mat.cells[21].blocked, 0);
    EXPECT_EQ(mat.cells[21].x, 1);
    EXPECT_EQ(mat.cells[399].blocked, 1);
    // Valid numbers run from 0 to 399, so -1 and 400 are the nearest ones outside and must count
    // as no floor.
    EXPECT_FALSE(isFloor(mat, -1));
    EXPECT_FALSE(isFloor(mat, 400));
    EXPECT_TRUE(isFloor(mat, 250));
}

TEST(Mat, InReachOverDifferences) {
    struct Case {
        int difference;
        bool reach;
    };
    // The nine reachable differences are the cell itself and its eight neighbours: 1 beside it, 19
    // to 21 in the next row. Only the cell is set, so the answers come from the cell numbers, not
    // from x and y.
    const Case cases[] = {{0, true},   {1, true},   {-1, true},  {19, true},  {-19, true},
                          {20, true},  {-20, true}, {21, true},  {-21, true}, {2, false},
                          {-2, false}, {18, false}, {22, false}, {40, false}, {-39, false}};
    for (const Case& c : cases) {
        Wrestler a;
        Wrestler b;
        a.cell = 250;
        b.cell = 250 + c.difference;
        EXPECT_EQ(inReach(a, b), c.reach) << c.difference;
        EXPECT_EQ(inReach(b, a), c.reach) << c.difference;
    }
}

TEST(Posture, Words) {
    const auto oddElevation = static_cast<Elevation>(2);
    const auto oddFacing = static_cast<Facing>(2);
    const auto oddBend = static_cast<Bend>(2);
    EXPECT_EQ(postureWords(Elevation::InAir, Facing::Back), "In Air Back");
    EXPECT_EQ(postureWords(Elevation::OnMat, Facing::Forwards), "On Mat Forwards");
    EXPECT_EQ(postureWords(oddElevation, Facing::Back), "Back");
    EXPECT_EQ(postureWords(Elevation::OnMat, oddFacing), "On Mat ");
    EXPECT_EQ(bendWord(Bend::Up), "Up");
    EXPECT_EQ(bendWord(Bend::Down), "Down");
    EXPECT_EQ(bendWord(oddBend), "UNDEFINED");
    EXPECT_EQ(flipPosture(Bend::Up), Bend::Down);
    EXPECT_EQ(flipPosture(Bend::Down), Bend::Up);
    EXPECT_EQ(flipPosture(oddBend), oddBend);
    // A bend that is neither Up nor Down isn't handed back as it came: -3 turns into 2.
    EXPECT_EQ(flipPosture(static_cast<Bend>(-3)), oddBend);
}

struct PropagationFixture : ::testing::Test {
    Wrestler player;
    Wrestler enemy;
    void SetUp() override { resetPlayer(player, enemy); }
};

TEST_F(PropagationFixture, CoreCarriesLegsBackHipsAndFeet) {
    Limb& core = player.limb(Core);
    core.elevation = Elevation::OnMat;
    core.bend = Bend::Down;
    propagatePosture(player, core);
    for (int id : {RightLeg, LeftLeg, Back, Hips, RightFoot, LeftFoot}) {
        EXPECT_EQ(player.limb(id).elevation, Elevation::OnMat) << id;
        EXPECT_EQ(player.limb(id).bend, Bend::Down) << id;
        // The feet are built facing Forwards, so this also shows that the facing is copied.
        EXPECT_EQ(player.limb(id).facing, Facing::Back) << id;
    }
    EXPECT_EQ(player.limb(Neck).elevation, Elevation::InAir);
}

TEST_F(PropagationFixture, OneLevelDeep) {
    // Right Foot -> Right Leg only, not on to the Core group.
    Limb& foot = player.limb(RightFoot);
    foot.elevation = Elevation::InAir;
    foot.facing = Facing::Back;
    foot.bend = Bend::Down;
    propagatePosture(player, foot);
    EXPECT_EQ(player.limb(RightLeg).bend, Bend::Down);
    EXPECT_EQ(player.limb(Core).bend, Bend::Up);
    EXPECT_EQ(player.limb(RightFoot).bend, Bend::Down);

    // Right Arm <-> Right Hand.
    Limb& arm = player.limb(RightArm);
    arm.facing = Facing::Forwards;
    propagatePosture(player, arm);
    EXPECT_EQ(player.limb(RightHand).facing, Facing::Forwards);
    player.limb(RightHand).facing = Facing::Back;
    propagatePosture(player, player.limb(RightHand));
    EXPECT_EQ(player.limb(RightArm).facing, Facing::Back);
    EXPECT_EQ(player.limb(Neck).facing, Facing::Back);
}

}  // namespace
}  // namespace pinfall
