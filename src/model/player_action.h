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

// The moves of a gripping limb, the first and the last in menu order: they also carry the limb it
// grips.
inline constexpr PlayerAction kFirstLimbMove = PlayerAction::PushForward;
inline constexpr PlayerAction kLastLimbMove = PlayerAction::Twist;

// An action's number in the menu, counted from 1.
inline constexpr int menuNumber(PlayerAction action) {
    return static_cast<int>(action) + 1;
}

}  // namespace pinfall
