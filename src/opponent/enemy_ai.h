// The working data of one Enemy turn, the fixed tables and thresholds it decides by, and what every
// part of the turn shares: taking stock, telling the pass of a wait and drawing one of a list.
#pragma once

#include <array>
#include <vector>

#include "model/dice.h"
#include "model/grid.h"
#include "model/wrestler.h"

namespace pinfall {

// The order in which the Enemy considers limbs: for lifting its own limbs off the mat and for
// choosing which Player limb to grab. The grab seeks each limb at the elevation beside it; the
// left and right limbs of a pair are not sought at the same elevation.
inline constexpr std::array<int, kLimbCount> aiLimbOrder{Neck,     Core,     Hips,      Back,
                                                         RightLeg, LeftLeg,  RightFoot, LeftFoot,
                                                         LeftArm,  RightArm, RightHand, LeftHand};
inline constexpr std::array<Elevation, kLimbCount> aiTargetElevation{
    Elevation::OnMat, Elevation::InAir, Elevation::InAir, Elevation::InAir,
    Elevation::InAir, Elevation::OnMat, Elevation::OnMat, Elevation::InAir,
    Elevation::InAir, Elevation::InAir, Elevation::InAir, Elevation::InAir};

// The Enemy's choices: a percentage roll passes when it is greater than its threshold. The rolls of
// its actions are in the action table (actions/action_table.h).
namespace ai {
inline constexpr int kTiredRoll = 70;
inline constexpr int kTiredFatigueSum = 200;
inline constexpr int kBackUpRoll = 50;
inline constexpr int kHoldDownRoll = 55;
inline constexpr int kRandomHoldDownRoll = 35;
inline constexpr int kLiftRoll = 40;
inline constexpr int kAttackGrabRoll = 70;
inline constexpr int kAttackPushRoll = 30;
inline constexpr int kControlActRoll = 30;
inline constexpr int kRestQuietRoll = 60;
inline constexpr int kPushLimbDraw = 11;  // rand % 11: never a Left Foot
}  // namespace ai

// The working data of one Enemy turn, built when it starts and dropped when it ends.
struct EnemyTurn {
    Wrestler& enemy;
    Wrestler& player;
    const Mat& mat;
    Dice& dice;
    std::vector<Limb*> grippingByPriority;  // highest priority first, ties in limb order
    std::vector<Limb*> limbsByPower;        // weakest first, ties in limb order
    FatigueCount enemyFatigueSum = 0;
    int modeRoll = 0;
};

// Steps 1 to 3 of a turn: the two sorted lists, the Player's grips on the Enemy, the fatigue sum,
// and the one-turn flags that the Enemy's turn puts back when it starts.
EnemyTurn takeStock(Wrestler& enemy, Wrestler& player, const Mat& mat, Dice& dice);

// Tells the pass that the Enemy did nothing this time, and why.
void noteEnemyWait(const Wrestler& enemy, const char* reason);

// One element of a non-empty list, every element equally likely.
template <typename T>
const T& drawOne(Dice& dice, const std::vector<T>& list) {
    return list[dice::pickIndex(dice, list.size())];
}

}  // namespace pinfall
