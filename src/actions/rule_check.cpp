// Read-only look at the action rules and the words of a refusal.
#include "actions/rule_check.h"

#include "mat/posture.h"
#include "model/message_texts.h"
#include "model/text_places.h"

namespace pinfall {
namespace {

// Compares the present posture of a wrestler's limbs with the blocks of an action rule and words
// the first clash. firstRuleConflict finds the rule and hands it to firstConflictIn, which asks
// blockedAxis about one limb after another. A RuleConflict keeps the limb and the axis but not the
// value, so conflictText reads the posture again and must run before that limb moves.
const char* valueWord(PostureAxis axis, int value) {
    // Rows follow the order of PostureAxis and columns the posture number: Facing with 1 is row 1,
    // column 1, kBackWord. Reordering the enum means reordering the rows.
    static constexpr const char* kWords[3][2] = {
        {kOnMatWord, kInAirWord},
        {kForwardWord, kBackWord},
        {kUpWord, kDownWord},
    };
    if (value != 0 && value != 1) return kUndefinedWord;
    return kWords[static_cast<int>(axis)][value];
}

}  // namespace

const ActionRule* findActionRule(const Wrestler& wrestler, const Limb& acting, ActionCode action) {
    // A second rule for the same action in this limb's list has no effect.
    for (const ActionRule& rule : wrestler.actionRules[static_cast<std::size_t>(acting.id)]) {
        if (rule.action == action) return &rule;
    }
    return nullptr;
}

std::optional<PostureAxis> blockedAxis(const Limb& limb, const ActionRule& rule,
                                       std::size_t index) {
    if (meets(limb.elevation, rule.blockElevation[index])) return PostureAxis::Elevation;
    if (meets(limb.facing, rule.blockFacing[index])) return PostureAxis::Facing;
    if (meets(limb.bend, rule.blockBend[index])) return PostureAxis::Bend;
    return std::nullopt;
}

std::optional<RuleConflict> firstRuleConflict(const Wrestler& wrestler, const Limb& acting,
                                              ActionCode action) {
    const ActionRule* rule = findActionRule(wrestler, acting, action);
    // An action without a rule is not blocked.
    if (rule == nullptr) return std::nullopt;
    return firstConflictIn(wrestler, *rule);
}

std::optional<RuleConflict> firstConflictIn(const Wrestler& wrestler, const ActionRule& rule) {
    // The index i picks a limb id and that limb's entry in the three block lists, so these must
    // stay in step.
    for (std::size_t i = 0; i < rule.limbIds.size(); ++i) {
        const int id = rule.limbIds[i];
        if (auto axis = blockedAxis(wrestler.limb(id), rule, i)) return RuleConflict{id, *axis};
    }
    return std::nullopt;
}

std::string conflictText(const Wrestler& wrestler, const RuleConflict& conflict) {
    const Limb& limb = wrestler.limb(conflict.limbId);
    const char* text = conflict.axis == PostureAxis::Bend ? kMessageTexts.conflictBend
                                                          : kMessageTexts.conflictPosture;
    return fillPlaces(text,
                      {{"limb", limb.name},
                       {"value", valueWord(conflict.axis, postureValue(limb, conflict.axis))}});
}

int postureValue(const Limb& limb, PostureAxis axis) {
    switch (axis) {
        case PostureAxis::Elevation:
            return postureNumber(limb.elevation);
        case PostureAxis::Facing:
            return postureNumber(limb.facing);
        case PostureAxis::Bend:
            // Bend is read after the switch, so every path returns a number.
            break;
    }
    return postureNumber(limb.bend);
}

}  // namespace pinfall
