// What an action needs before its roll, read without changing anything: an action refuses on it
// with its message, the odds give it as their reason. The action rules (rule_check.h) are not
// among these.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "model/pass_event.h"
#include "model/wrestler.h"

namespace pinfall {

enum class Unmet {
    OutOfReach,       // the wrestlers stand too far apart
    CannotGrip,       // the Core, the Back and the Hips never grip
    AlreadyGripping,  // the own limb grips something
    NotGripping,      // the own limb grips nothing
    NotGripped,       // nothing grips the own limb
    HeldDown,         // the opponent holds the own limb down
};

// The conditions of one wrestler's way of doing an action, tested in this order.
struct Conditions {
    std::array<Unmet, 3> list{};
    int count = 0;
};

// The first of `conditions` that the wrestler and its own limb (none: the action names no limb
// yet, which only a reach test may look at) do not meet; none when the action may go on.
std::optional<Unmet> firstUnmet(const Conditions& conditions, const Wrestler& self,
                                const Limb* own);

// The words for it in the Player's coach and in both wrestlers' events: "out of reach", "can't
// grab with the Core", "already gripping Back" (the Enemy: "gripping"), "not gripping anything",
// "nothing grips this limb", "held down".
std::string unmetReason(Side side, const Limb* own, Unmet unmet);

}  // namespace pinfall
