// What the keys select during a match: the four selection states, the limb keys and the dispatch
// of the action keys.
#pragma once

#include <string>

#include "game/game.h"

namespace pinfall {

// The eleven actions of the action list, in menu order.
enum class PlayerAction {
    Grab,
    Push,
    Release,
    PushForward,
    WrenchBackwards,
    LiftUp,
    PressDown,
    Twist,
    Resist,
    RemoveAttachedLimb,
    HoldDownLimb,
};
inline constexpr int kPlayerActionCount = 11;

// The limb a limb key names ('1'..'9', '0', '-', '=' for ids 0..11), or -1.
int limbForKey(int key);

// The label of a limb in lists: "1:" .. "9:", "0:", "-:", "=:".
std::string limbLabel(int id);

// Handles one key of the match screen (every key but the arrows).
void handleSelectionKey(Game& game, int key);

// The one dispatch point of the Player's actions, run with the current target and own limb.
void runPlayerAction(Game& game, PlayerAction action);

}  // namespace pinfall
