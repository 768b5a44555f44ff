// The message log of both wrestlers.
#include "model/messages.h"

#include <algorithm>

namespace pinfall {

// Each message is stamped with the log's current match and turn, so those must be moved on before
// the message is logged.
void logMessage(MessageLog& log, MessageSide side, const std::string& text) {
    log.entries.push_back(LoggedMessage{side, text, log.match, log.turn});
    while (log.entries.size() > kMessageLogCapacity) log.entries.pop_front();
}

// Counts up from the log's initial 0, so the first call opens match 1.
void startLoggedMatch(MessageLog& log) {
    log.match += 1;
    log.turn = 1;
}

void startLoggedTurn(MessageLog& log) {
    log.turn += 1;
}

std::vector<LoggedMessage> newestMessages(const MessageLog& log, std::size_t count) {
    // Without this cap, a count above the log's size would step past rend().
    const std::size_t taken = std::min(count, log.entries.size());
    return std::vector<LoggedMessage>(log.entries.rbegin(), log.entries.rbegin() + taken);
}

}  // namespace pinfall
