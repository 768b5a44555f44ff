// The Player's steps across the mat with the arrow keys.
#pragma once

#include "game/game.h"

namespace pinfall {

enum class StepDirection { Left, Right, Back, Forwards };

inline constexpr int kStepCost = 10;

void stepPlayer(Game& game, StepDirection direction);

}  // namespace pinfall
