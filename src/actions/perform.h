// The one way an action is done, by either wrestler: the row of the action table (action_table.h)
// drives its checks, its roll, its time, its effect, its message and its event.
#pragma once

#include <string>

#include "actions/action_row.h"
#include "actions/deed.h"
#include "actions/preconditions.h"
#include "model/action_outcome.h"
#include "model/game_state.h"
#include "model/player_action.h"

namespace pinfall {

// Does `action` for `side` with `limbs`, drawing from the bout's dice, and tells the pass how it
// ended; in passing, in the way's `inPassing` manner.
ActionOutcome perform(const Bout& bout, Side side, PlayerAction action, const Limbs& limbs,
                      Done done = Done::Usually);

// The one dispatch point of the Player's actions, run with the current target and own limb.
ActionOutcome runPlayerAction(Game& game, PlayerAction action);

// The opponent's limb the roll of `row` is made against, by the row's choice; none when it has
// none or the own limb is not placed for it.
const Limb* opposingLimb(const ActionFacts& row, const Wrestler& self, const Limb& own,
                         const Limb* other);

// The line a refusal for want of `unmet` says, the Player's and the Enemy's; an empty line for a
// condition refused in silence.
Line refusalLine(const ActionFacts& row, Unmet unmet);

// The row's message `line` for `side`, with its places filled in; empty when the side says
// nothing.
std::string lineText(const Line& line, const Deed& deed);

// The row's message `line` for `side` as a pattern: the side's words taken, the row's verb and
// whose limbs filled in, and the places that name limbs, bends and the opponent left as {own},
// {other}, {grip}, {against}, {bend} and {on}. Empty when the side says nothing.
std::string linePattern(const Line& line, const ActionFacts& row, Side side);

}  // namespace pinfall
