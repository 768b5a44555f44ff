// Posture words and posture propagation along a body group.
#pragma once

#include <string>

#include "model/wrestler.h"

namespace pinfall {

// "In Air " / "On Mat " (trailing blank) followed by "Back" / "Forwards"; other values add nothing.
std::string postureWords(int elevation, int facing);

// "Up", "Down" or "UNDEFINED".
std::string bendWord(int bend);

// 0 -> 1, 1 -> 0, anything else -> 2.
int flipPosture(int value);

// Copies the limb's posture to the members of its body group, one level deep.
void propagatePosture(Wrestler& wrestler, const Limb& limb);

}  // namespace pinfall
