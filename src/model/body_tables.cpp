// The two fixed tables every wrestler reads: body groups and action rules, constexpr data.
#include "model/wrestler.h"

namespace pinfall {
namespace {

// Short names for the table below; N stands for None on whichever axis it appears.
constexpr ElevationCondition Mat = ElevationCondition::OnMat;
constexpr ElevationCondition Air = ElevationCondition::InAir;
constexpr FacingCondition Bk = FacingCondition::Back;
constexpr BendCondition Up = BendCondition::Up;
constexpr BendCondition Dn = BendCondition::Down;
struct NoCondition {
    constexpr operator ElevationCondition() const { return ElevationCondition::None; }
    constexpr operator FacingCondition() const { return FacingCondition::None; }
    constexpr operator BendCondition() const { return BendCondition::None; }
};
constexpr NoCondition N;

struct RuleRow {
    int limb;
    ActionCode action;
    ShortList<int, kMostRuleConditions> limbIds;
    ShortList<ElevationCondition, kMostRuleConditions> blockElevation;
    ShortList<FacingCondition, kMostRuleConditions> blockFacing;
    ShortList<BendCondition, kMostRuleConditions> blockBend;
};

// Per acting limb, in list order: the action refused while a listed own limb has the posture.
// clang-format off
constexpr RuleRow kRuleRows[] = {
    {Core, ActionCode::Push, {RightFoot, LeftFoot}, {Air, Air}, {N, N}, {N, N}},
    {Core, ActionCode::WrenchBackwards, {Core, Back, Hips}, {N, N, N}, {Bk, Bk, Bk}, {N, N, N}},
    {Core, ActionCode::LiftUp, {Core, Hips, RightFoot, LeftFoot}, {Air, N, Air, Air}, {N, N, N, N},
     {N, Up, N, N}},
    {Core, ActionCode::PressDown, {Core, Hips}, {Mat, Mat}, {N, Bk}, {Dn, N}},
    {RightLeg, ActionCode::Grab, {Core, Hips}, {N, N}, {Bk, Bk}, {N, N}},
    {LeftLeg, ActionCode::Grab, {Core, Hips}, {N, N}, {Bk, Bk}, {N, N}},
    {Back, ActionCode::LiftUp, {Hips}, {Air}, {N}, {N}},
    {Back, ActionCode::PressDown, {Hips}, {Air}, {N}, {N}},
    {LeftArm, ActionCode::Grab, {LeftLeg, Neck}, {N, N}, {Bk, Bk}, {N, N}},
    {RightArm, ActionCode::Grab, {RightLeg, Neck}, {N, N}, {Bk, Bk}, {N, N}},
    {Neck, ActionCode::Grab, {Neck, Hips}, {N, N}, {Bk, Bk}, {N, N}},
    {Hips, ActionCode::LiftUp, {RightFoot, LeftFoot}, {Air, Air}, {N, N}, {N, N}},
    {Hips, ActionCode::PressDown, {RightLeg, LeftLeg}, {Mat, Mat}, {N, N}, {N, N}},
    {RightHand, ActionCode::Grab, {RightArm}, {N}, {Bk}, {N}},
    {LeftHand, ActionCode::Grab, {LeftArm}, {N}, {Bk}, {N}},
    {RightFoot, ActionCode::Grab, {RightLeg}, {N}, {Bk}, {N}},
    {LeftFoot, ActionCode::Grab, {LeftLeg}, {N}, {Bk}, {N}},
};

constexpr std::array<BodyGroup, kLimbCount> kBodyGroups{{
    {{Core, RightLeg, LeftLeg, Back, Hips, RightFoot, LeftFoot}},  // Core
    {{RightLeg, RightFoot}},                                        // Right Leg
    {{LeftLeg, LeftFoot}},                                          // Left Leg
    {{Core, Back, Hips}},                                           // Back
    {{LeftArm, LeftHand}},                                          // Left Arm
    {{RightHand}},                                                  // Right Arm
    {{Core, Back, Neck}},                                           // Neck
    {{Core, RightLeg, LeftLeg, Back, Hips, RightFoot, LeftFoot}},  // Hips
    {{RightArm, RightHand}},                                        // Right Hand
    {{LeftArm, LeftHand}},                                          // Left Hand
    {{RightLeg}},                                                   // Right Foot
    {{LeftLeg}},                                                    // Left Foot
}};
// clang-format on

// The rules of each limb, in the order of the rows above.
constexpr auto kRulesByLimb = [] {
    std::array<ShortList<ActionRule, kMostRulesPerLimb>, kLimbCount> byLimb{};
    for (const RuleRow& row : kRuleRows) {
        byLimb[static_cast<std::size_t>(row.limb)].push_back(ActionRule{
            row.action, row.blockElevation, row.blockFacing, row.blockBend, row.limbIds});
    }
    return byLimb;
}();

}  // namespace

void buildBodyGroups(Wrestler& wrestler) {
    wrestler.groups = kBodyGroups;
}

void buildActionRules(Wrestler& wrestler) {
    for (std::size_t id = 0; id < kRulesByLimb.size(); ++id) {
        wrestler.actionRules[id] =
            std::span<const ActionRule>(kRulesByLimb[id].begin(), kRulesByLimb[id].end());
    }
}

}  // namespace pinfall
