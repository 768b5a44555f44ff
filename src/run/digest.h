// A short fingerprint of the whole game state, written into the journal at turn ends and changes
// of screen, and the same state as readable text for tests that compare two games field by field.
#pragma once

#include <cstdint>
#include <string>

#include "model/game_state.h"
#include "run/journal.h"

namespace pinfall {

// A 64-bit hash (FNV-1a a value at a time) over the state that decides the game: every number of
// both wrestlers and their limbs, their positions, the screen, selection and turn counters, the
// run-wide values and the number of dice drawn so far. Grips and aims are taken by limb id, so two
// separate games in the same state have the same digest. The tables built once and never changed
// (the mat's cells, the body groups and action rules) and the opponent, which the journal's header
// names, are left out, and so are the texts (names,
// messages, the message log). The digest of journal format 1 takes the texts too.
std::uint64_t stateDigest(const Game& game, int journalFormat = journal::kFormat);

// The same fields and those tables, one per line, named: equal texts mean equal states.
std::string stateText(const Game& game);

}  // namespace pinfall
