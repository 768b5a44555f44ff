// Read-only look at the action rules: which own limb, if any, blocks an action done with a limb,
// and the words that name the blocking posture.
#pragma once

#include <optional>
#include <string>

#include "model/wrestler.h"

namespace pinfall {

enum class PostureAxis { Elevation, Facing, Bend };

// One blocking condition met: the own limb and the axis whose current value is forbidden.
struct RuleConflict {
    int limbId = 0;
    PostureAxis axis = PostureAxis::Elevation;
};

// The first rule of the acting limb's list for `action`, or none.
const ActionRule* findActionRule(const Wrestler& wrestler, const Limb& acting, ActionCode action);

// The first axis of `limb` that condition `index` of `rule` forbids, testing elevation, facing and
// bend in that order.
std::optional<PostureAxis> blockedAxis(const Limb& limb, const ActionRule& rule, std::size_t index);

// The first blocking condition of `rule`, in its order; changes nothing.
std::optional<RuleConflict> firstConflictIn(const Wrestler& wrestler, const ActionRule& rule);

// The first blocking condition of `action` for the acting limb, in rule order; changes nothing.
std::optional<RuleConflict> firstRuleConflict(const Wrestler& wrestler, const Limb& acting,
                                              ActionCode action);

// "Right Arm is Back", "Core is On Mat", "Hips is facing Up": the limb and its forbidden posture.
std::string conflictText(const Wrestler& wrestler, const RuleConflict& conflict);

// The number of `limb`'s posture on one axis.
int postureValue(const Limb& limb, PostureAxis axis);

}  // namespace pinfall
