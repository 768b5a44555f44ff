// The changes of the Enemy's mode.
#pragma once

#include "model/wrestler.h"

namespace pinfall {

// What moves the Enemy from one mode to another.
enum class ModeEvent { Tired, BackTurnedUp, Grabbed, Twisted, GripsNothing };

// Applies the one mode change that the event makes from the Enemy's current mode, if any.
void changeMode(Wrestler& enemy, ModeEvent event);

}  // namespace pinfall
