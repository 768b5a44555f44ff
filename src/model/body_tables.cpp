// The two fixed tables every wrestler carries: body groups and action rules.
#include <initializer_list>

#include "model/wrestler.h"

namespace pinfall {
namespace {

constexpr int N = kNoCondition;

struct RuleRow {
    int limb;
    int action;
    std::initializer_list<int> limbIds;
    std::initializer_list<int> blockElevation;
    std::initializer_list<int> blockFacing;
    std::initializer_list<int> blockBend;
};

// Per acting limb, in list order: the action refused while a listed own limb has the posture.
// clang-format off
const RuleRow kRuleRows[] = {
    {Core, ActionCode::Push, {RightFoot, LeftFoot}, {1, 1}, {N, N}, {N, N}},
    {Core, ActionCode::WrenchBackwards, {Core, Back, Hips}, {N, N, N}, {1, 1, 1}, {N, N, N}},
    {Core, ActionCode::LiftUp, {Core, Hips, RightFoot, LeftFoot}, {1, N, 1, 1}, {N, N, N, N},
     {N, 0, N, N}},
    {Core, ActionCode::PressDown, {Core, Hips}, {0, 0}, {N, 1}, {1, N}},
    {RightLeg, ActionCode::Grab, {Core, Hips}, {N, N}, {1, 1}, {N, N}},
    {LeftLeg, ActionCode::Grab, {Core, Hips}, {N, N}, {1, 1}, {N, N}},
    {Back, ActionCode::LiftUp, {Hips}, {1}, {N}, {N}},
    {Back, ActionCode::PressDown, {Hips}, {1}, {N}, {N}},
    {LeftArm, ActionCode::Grab, {LeftLeg, Neck}, {N, N}, {1, 1}, {N, N}},
    {RightArm, ActionCode::Grab, {RightLeg, Neck}, {N, N}, {1, 1}, {N, N}},
    {Neck, ActionCode::Grab, {Neck, Hips}, {N, N}, {1, 1}, {N, N}},
    {Hips, ActionCode::LiftUp, {RightFoot, LeftFoot}, {1, 1}, {N, N}, {N, N}},
    {Hips, ActionCode::PressDown, {RightLeg, LeftLeg}, {0, 0}, {N, N}, {N, N}},
    {RightHand, ActionCode::Grab, {RightArm}, {N}, {1}, {N}},
    {LeftHand, ActionCode::Grab, {LeftArm}, {N}, {1}, {N}},
    {RightFoot, ActionCode::Grab, {RightLeg}, {N}, {1}, {N}},
    {LeftFoot, ActionCode::Grab, {LeftLeg}, {N}, {1}, {N}},
};

const std::initializer_list<int> kGroupMembers[kLimbCount] = {
    {Core, RightLeg, LeftLeg, Back, Hips, RightFoot, LeftFoot},  // Core
    {RightLeg, RightFoot},                                        // Right Leg
    {LeftLeg, LeftFoot},                                          // Left Leg
    {Core, Back, Hips},                                           // Back
    {LeftArm, LeftHand},                                          // Left Arm
    {RightHand},                                                  // Right Arm
    {Core, Back, Neck},                                           // Neck
    {Core, RightLeg, LeftLeg, Back, Hips, RightFoot, LeftFoot},  // Hips
    {RightArm, RightHand},                                        // Right Hand
    {LeftArm, LeftHand},                                          // Left Hand
    {RightLeg},                                                   // Right Foot
    {LeftLeg},                                                    // Left Foot
};
// clang-format on

}  // namespace

void buildBodyGroups(Wrestler& wrestler) {
    for (int id = 0; id < kLimbCount; ++id) {
        auto& members = wrestler.groups[static_cast<std::size_t>(id)].members;
        members.assign(kGroupMembers[id].begin(), kGroupMembers[id].end());
    }
}

void buildActionRules(Wrestler& wrestler) {
    for (auto& rules : wrestler.actionRules) rules.clear();
    for (const RuleRow& row : kRuleRows) {
        wrestler.actionRules[static_cast<std::size_t>(row.limb)].push_back(ActionRule{
            row.action, row.blockElevation, row.blockFacing, row.blockBend, row.limbIds});
    }
}

}  // namespace pinfall
