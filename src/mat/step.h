// The Player's steps across the mat with the arrow keys.
#pragma once

#include "model/action_outcome.h"
#include "model/game_state.h"

namespace pinfall {

enum class StepDirection { Left, Right, Back, Forwards };

inline constexpr int kStepCost = 10;

// Succeeded when the step is made; Failed when a held Player stays stuck; Refused while lying on
// the mat or when a held Player gets loose only to meet the wall; None when the wall stops a
// Player no one holds (nothing is said, nothing is spent).
ActionOutcome stepPlayer(Game& game, StepDirection direction);

}  // namespace pinfall
