// The Player's steps.
#include "mat/step.h"

namespace pinfall {

void stepPlayer(Game&, StepDirection) {}

}  // namespace pinfall
