// The message log of both wrestlers.
#include "game/message_log.h"

#include <algorithm>

#include "actions/selection.h"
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

PassMessages notePassStart(const Game& game, int key) {
    const int action = limbForKey(key);
    PassMessages pass;
    pass.actionKey =
        game.selectionState == ChooseAction && action >= 0 && action < kPlayerActionCount;
    pass.playerCell = game.player.cell;
    pass.player = game.player.message;
    pass.enemy = game.enemy.message;
    return pass;
}

void logPlayerMessage(Game& game, PassMessages& pass) {
    const std::string& message = game.player.message;
    const bool stepped = game.player.cell != pass.playerCell;
    if (pass.actionKey || stepped || message != pass.player) {
        logMessage(game.messageLog, MessageSide::Player, message);
    }
    pass.player = message;
}

void logTurnEndMessages(Game& game, const PassMessages& pass) {
    if (game.player.message != pass.player) {
        logMessage(game.messageLog, MessageSide::Player, game.player.message);
    }
    if (game.enemy.message != pass.enemy) {
        logMessage(game.messageLog, MessageSide::Enemy, game.enemy.message);
    }
}

}  // namespace pinfall
