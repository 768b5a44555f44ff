// What the keys select during a match: the four selection states, the limb keys and the dispatch
// of the action keys.
#pragma once

#include <optional>
#include <string>

#include "model/action_outcome.h"
#include "model/game_state.h"
#include "model/player_action.h"

namespace pinfall {

// The limb a limb key names ('1'..'9', '0', '-', '=' for ids 0..11), or -1.
int limbForKey(int key);

// The label of a limb in lists: "1:" .. "9:", "0:", "-:", "=:".
std::string limbLabel(int id);

// An action a key ran and how it ended.
struct ActionRun {
    PlayerAction action = PlayerAction::Grab;
    ActionOutcome outcome = ActionOutcome::None;
};

// Handles one key of the match screen (every key but the arrows); returns the action it ran, if
// any.
std::optional<ActionRun> handleSelectionKey(Game& game, int key);

}  // namespace pinfall
