// What a match pass adds to the message log (model/messages.h): every message the Player's keys
// and the Enemy's turns said during a match, as the pass's events tell them.
#pragma once

#include "model/messages.h"
#include "model/pass_event.h"

namespace pinfall {

// Logs the message of every Said event, in order: the Player's when its key ran an action or tried
// a step that said something and when the pass decided the match, the Enemy's when its turn said
// something. A text said twice in a row is logged twice. Then a turn end moves the log to the next
// turn and the start of a match to that match's first.
void logPassMessages(MessageLog& log, const PassEvents& events);

}  // namespace pinfall
