// The fixed facts of the Player's eleven actions: menu name, action code, roll threshold and the
// side of it that wins, and the time each one costs.
#pragma once

#include <array>
#include <cstdint>

#include "actions/selection.h"
#include "model/limb.h"

namespace pinfall {

struct ActionFacts {
    const char* name;
    int code;
    bool rolls;      // false: no contest roll ever decides it
    int threshold;   // compared with the contest result
    bool winsAbove;  // true: success when the result is greater than the threshold
    int cost;        // added to currentTurn; when it is charged belongs to each action
};

// In PlayerAction order.
inline constexpr std::array<ActionFacts, kPlayerActionCount> kActionFacts{{
    {"Grab", ActionCode::Grab, true, 80, false, 2},
    {"Push", ActionCode::Push, true, 60, false, 6},
    {"Release", ActionCode::Release, false, 0, false, 1},
    {"Push Forward", ActionCode::PushForward, true, 50, false, 6},
    {"Wrench Backwards", ActionCode::WrenchBackwards, true, 50, false, 4},
    {"Lift Up", ActionCode::LiftUp, true, 45, false, 4},
    {"Press Down", ActionCode::PressDown, true, 40, false, 4},
    {"Twist", ActionCode::Twist, true, 30, false, 3},
    {"Resist", ActionCode::Resist, true, 55, true, 3},
    {"Remove Attached Limb", ActionCode::RemoveAttachedLimb, true, 55, true, 2},
    {"Hold Down Limb", ActionCode::HoldDownLimb, true, 50, true, 5},
}};

inline const ActionFacts& actionFacts(PlayerAction action) {
    return kActionFacts[static_cast<std::size_t>(action)];
}

inline bool rollWins(const ActionFacts& facts, std::int64_t result) {
    return facts.winsAbove ? result > facts.threshold : result <= facts.threshold;
}

}  // namespace pinfall
