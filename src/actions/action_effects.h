// The effects the action table names, one per kind of action, each the same whichever wrestler
// does it.
#pragma once

#include "actions/deed.h"

namespace pinfall {

// The own limb grips the limb aimed at and tires by 1.
void gripTarget(Deed& deed);

// The own limb pushes the limb aimed at (effects.h pushLimb).
void pushTarget(Deed& deed);

// The own limb lets go of what it grips.
void letGo(Deed& deed);

// The row's move of the own limb, carrying along the limb it grips, if any (effects.h).
void moveLimb(Deed& deed);

// The own limb braces.
void brace(Deed& deed);

// The opposing limb lets go of the own limb.
void removeGrip(Deed& deed);

// The own limb holds down the limb it grips.
void holdGripped(Deed& deed);

}  // namespace pinfall
