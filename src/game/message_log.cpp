// The messages a match pass adds to the log.
#include "game/message_log.h"

#include "game/game.h"

namespace pinfall {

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
