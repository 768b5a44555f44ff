// The whole state of a Game as text, for tests that prove a call changed nothing: every field of
// the Game, the mat, both wrestlers with their limbs, groups, rules and grip pairs, the message
// log, and the number of dice drawn.
#pragma once

#include <string>

#include "game/game.h"

namespace pinfall::test {

std::string snapshot(const Game& game);

}  // namespace pinfall::test
