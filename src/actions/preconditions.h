// What each of the Player's actions needs before its roll, read without changing anything: the
// actions refuse on it with their own messages, the odds give it as their reason. The action
// rules (rule_check.h) are not among these.
#pragma once

#include <optional>
#include <string>

#include "model/game_state.h"
#include "model/player_action.h"

namespace pinfall {

enum class Unmet {
    OutOfReach,       // Grab, Push, Release: the target is out of reach
    CannotGrip,       // Grab: the Core, the Back and the Hips never grip
    AlreadyGripping,  // Grab, Push: the own limb grips something
    NotGripping,      // Release, Hold Down Limb: the own limb grips nothing
    NotGripped,       // Resist, Remove Attached Limb: nothing grips the own limb
};

// The first condition of `action` that the Player's own limb and target do not meet, in the order
// the action checks them; none when the action may go on to its rules and its roll.
std::optional<Unmet> firstUnmet(const Game& game, PlayerAction action);

// The coach's words for it: "out of reach", "can't grab with the Core", "already gripping Back",
// "not gripping anything", "nothing grips this limb".
std::string unmetReason(const Wrestler& player, Unmet unmet);

}  // namespace pinfall
