// The message log of both wrestlers.
#include "game/message_log.h"

#include <algorithm>

#include "game/game.h"

namespace pinfall {

void logMessage(MessageLog& log, MessageSide side, const std::string& text) {
    log.entries.push_back(LoggedMessage{side, text});
    while (log.entries.size() > kMessageLogCapacity) log.entries.pop_front();
}

std::vector<LoggedMessage> newestMessages(const MessageLog& log, std::size_t count) {
    const std::size_t taken = std::min(count, log.entries.size());
    return std::vector<LoggedMessage>(log.entries.rbegin(), log.entries.rbegin() + taken);
}

void logKeyMessage(MessageLog& log, const Game& game, const PassReport& report) {
    if (report.outcome != ActionOutcome::None) {
        logMessage(log, MessageSide::Player, game.player.message);
    }
}

void logTurnEndMessages(MessageLog& log, const Game& game, const PassReport& report) {
    if (report.matchWon || report.matchLost) {
        logMessage(log, MessageSide::Player, game.player.message);
    }
    if (report.enemySpoke) logMessage(log, MessageSide::Enemy, game.enemy.message);
}

}  // namespace pinfall
