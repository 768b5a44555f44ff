// The range of the fatigue amounts, gathered from where each one is kept.
#include "actions/fatigue_range.h"

#include <algorithm>
#include <limits>

#include "actions/action_table.h"
#include "actions/effects.h"
#include "actions/fatigue_gains.h"
#include "model/pass_event.h"

namespace pinfall {
namespace {

constexpr int kFixedGains[] = {kGripFatigue, kBracedRollFatigue, kPushedFatigue, kHeldDownFatigue,
                               kHoldingFatigue};

// Takes a non-zero amount into the range; 0 stands for no fatigue added.
void widen(FatigueRange& range, int amount) {
    if (amount == 0) return;
    range.least = std::min(range.least, amount);
    range.most = std::max(range.most, amount);
}

}  // namespace

FatigueRange fatigueGainRange() {
    FatigueRange range{std::numeric_limits<int>::max(), 0};
    for (int amount : kFixedGains) widen(range, amount);
    for (const ActionFacts& row : kActionFacts) {
        widen(range, grippedFatigue(row.action));
        for (Side side : {Side::Player, Side::Enemy}) widen(range, row.way(side).extraFatigue);
    }
    return range;
}

}  // namespace pinfall
