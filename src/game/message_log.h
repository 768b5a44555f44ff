// What a match pass adds to the message log (model/messages.h): every message the Player's keys
// and the Enemy's turns said during a match, as the pass reports them.
#pragma once

#include "model/messages.h"

namespace pinfall {

struct Game;
struct PassReport;

// After the key of a match pass: the Player's message, when the key ran an action or tried a step
// that said something. A text said twice in a row is logged twice.
void logKeyMessage(MessageLog& log, const Game& game, const PassReport& report);

// At the end of a match pass: the Player's message when the pass decided the match, then the
// Enemy's when its turn said something.
void logTurnEndMessages(MessageLog& log, const Game& game, const PassReport& report);

}  // namespace pinfall
