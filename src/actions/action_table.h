// The fixed facts of the Player's eleven actions: menu name, action code, roll threshold and the
// side of it that wins, and the time each one costs and when.
#pragma once

#include <array>
#include <cstdint>

#include "actions/selection.h"
#include "model/limb.h"

namespace pinfall {

// When an action's cost is added to currentTurn.
enum class Charged {
    OnSuccess,    // only when it succeeds
    OnceAllowed,  // once the action rules allow it, also when the roll then fails
    Always,       // first of all, also when it is refused
};

struct ActionFacts {
    const char* name;
    int code;
    bool rolls;      // false: no contest roll ever decides it
    int threshold;   // compared with the contest result
    bool winsAbove;  // true: success when the result is greater than the threshold
    int cost;        // added to currentTurn
    Charged charged;
    int extraCost;  // added on top when it succeeds in moving a gripped limb
};

// In PlayerAction order.
inline constexpr std::array<ActionFacts, kPlayerActionCount> kActionFacts{{
    {"Grab", ActionCode::Grab, true, 80, false, 2, Charged::OnSuccess, 0},
    {"Push", ActionCode::Push, true, 60, false, 6, Charged::OnSuccess, 0},
    {"Release", ActionCode::Release, false, 0, false, 1, Charged::OnSuccess, 0},
    {"Push Forward", ActionCode::PushForward, true, 50, false, 6, Charged::OnceAllowed, 0},
    {"Wrench Backwards", ActionCode::WrenchBackwards, true, 50, false, 4, Charged::OnceAllowed, 0},
    {"Lift Up", ActionCode::LiftUp, true, 45, false, 4, Charged::OnceAllowed, 3},
    {"Press Down", ActionCode::PressDown, true, 40, false, 4, Charged::OnceAllowed, 0},
    {"Twist", ActionCode::Twist, true, 30, false, 3, Charged::Always, 0},
    {"Resist", ActionCode::Resist, true, 55, true, 3, Charged::Always, 0},
    {"Remove Attached Limb", ActionCode::RemoveAttachedLimb, true, 55, true, 2, Charged::Always, 0},
    {"Hold Down Limb", ActionCode::HoldDownLimb, true, 50, true, 5, Charged::Always, 0},
}};

inline const ActionFacts& actionFacts(PlayerAction action) {
    return kActionFacts[static_cast<std::size_t>(action)];
}

inline bool rollWins(const ActionFacts& facts, std::int64_t result) {
    return facts.winsAbove ? result > facts.threshold : result <= facts.threshold;
}

}  // namespace pinfall
