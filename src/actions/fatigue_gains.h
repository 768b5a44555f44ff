// The fixed amounts of fatigue an action adds to a limb, whichever wrestler does it. The moves of a
// gripping limb tire the gripped limb by each move's own amount (effects.cpp), and a row's way may
// add more to the own limb on success (extraFatigue in the action table).
#pragma once

namespace pinfall {

// A grab tires the gripping limb.
inline constexpr int kGripFatigue = 1;
// A contest roll against a braced limb tires the rolling limb, win or lose.
inline constexpr int kBracedRollFatigue = 1;
// A push tires the pushed limb.
inline constexpr int kPushedFatigue = 3;
// A hold down tires the limb held down and, less, the holding limb.
inline constexpr int kHeldDownFatigue = 3;
inline constexpr int kHoldingFatigue = 2;

}  // namespace pinfall
