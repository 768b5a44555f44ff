// The last messages of both wrestlers, kept for the player to look back on: after every key of a
// match the Player's message is noted when it was written anew, and after the Enemy's turn the
// Enemy's.
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <vector>

namespace pinfall {

struct Game;

enum class MessageSide { Player, Enemy };

struct LoggedMessage {
    MessageSide side = MessageSide::Player;
    std::string text;
};

// The log keeps no more than this many messages; the oldest go first.
inline constexpr std::size_t kMessageLogCapacity = 20;

struct MessageLog {
    std::deque<LoggedMessage> entries;  // oldest first
};

void logMessage(MessageLog& log, MessageSide side, const std::string& text);

// Up to `count` messages, newest first.
std::vector<LoggedMessage> newestMessages(const MessageLog& log, std::size_t count);

// What a match pass is measured against: the two messages and the Player's cell before the key,
// and whether the key runs an action from the action list.
struct PassMessages {
    bool actionKey = false;
    int playerCell = 0;
    std::string player;
    std::string enemy;
};

PassMessages notePassStart(const Game& game, int key);

// After the key's own work: logs the Player's message when an action ran, a step was made or the
// text changed. Then remembers that text, so a later change in the pass shows as new.
void logPlayerMessage(Game& game, PassMessages& pass);

// After the turn clock: logs the Player's message when the end of a match rewrote it, then the
// Enemy's when its turn changed it.
void logTurnEndMessages(Game& game, const PassMessages& pass);

}  // namespace pinfall
