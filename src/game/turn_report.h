// What a turn end changed, told as short plain lines, read from the events of the turn end.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "model/pass_event.h"

namespace pinfall {

// The changes the events of one turn end made, in this order: the pins counted, the match decided,
// the wrestlers' steps, grips made and lost, holds and braces begun and ended, and every limb
// whose posture changed; the Enemy's side first. A limb changed and changed back tells nothing;
// empty when nothing changed.
//
// The events start once the key that ends the Player's turn has been handled, ahead of the rules
// that follow every key, so grips dropped out of reach at that turn end are told too. When the
// match was decided, only the pins and the outcome are told: the wrestlers are refreshed or
// rebuilt then, and the screen after the match follows.
std::vector<std::string> describeTurnEnd(std::span<const PassEvent> events);

// The wrestlers' changes alone, in the same order (steps, grips, holds, braces, postures): what
// the Enemy's turn after a deciding pin did, from the events after the win or loss was applied.
std::vector<std::string> describeChanges(std::span<const PassEvent> events);

}  // namespace pinfall
