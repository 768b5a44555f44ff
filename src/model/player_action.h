// The eleven actions of the Player's action list.
#pragma once

namespace pinfall {

// In menu order.
enum class PlayerAction {
    Grab,
    Push,
    Release,
    PushForward,
    WrenchBackwards,
    LiftUp,
    PressDown,
    Twist,
    Resist,
    RemoveAttachedLimb,
    HoldDownLimb,
};
inline constexpr int kPlayerActionCount = 11;

}  // namespace pinfall
