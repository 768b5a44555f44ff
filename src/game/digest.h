// A short fingerprint of the whole game state, written into the journal at turn ends and changes
// of screen, and the same state as readable text for tests that compare two games field by field.
#pragma once

#include <cstdint>
#include <string>

#include "game/game.h"

namespace pinfall {

// 64-bit FNV-1a over every field of both wrestlers, the mat, the screen, selection and turn
// counters, the run-wide values, the message log and the number of dice drawn so far. Grips and
// aims are taken by limb id, so two separate games in the same state have the same digest.
std::uint64_t stateDigest(const Game& game);

// The same fields, one per line, named: equal texts mean equal states.
std::string stateText(const Game& game);

}  // namespace pinfall
