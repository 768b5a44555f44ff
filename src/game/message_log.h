// The last messages of both wrestlers, kept for the player to look back on: every message the
// Player's keys and the Enemy's turns said during a match, as the pass reports them.
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <vector>

namespace pinfall {

struct Game;
struct PassReport;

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

// After the key of a match pass: the Player's message, when the key ran an action or tried a step
// that said something. A text said twice in a row is logged twice.
void logKeyMessage(MessageLog& log, const Game& game, const PassReport& report);

// At the end of a match pass: the Player's message when the pass decided the match, then the
// Enemy's when its turn said something.
void logTurnEndMessages(MessageLog& log, const Game& game, const PassReport& report);

}  // namespace pinfall
