// The least and the most fatigue one action adds to one limb at a time, over every amount the
// actions use: what the help page tells the player fatigue grows by.
#pragma once

namespace pinfall {

struct FatigueRange {
    int least = 0;
    int most = 0;
};

// Over the fixed amounts of fatigue_gains.h, the fatigue each move of a gripping limb adds to the
// gripped limb, and the extra fatigue of every row's Player and Enemy ways where it is not 0.
FatigueRange fatigueGainRange();

}  // namespace pinfall
