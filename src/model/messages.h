// The last messages of both wrestlers, kept for the player to look back on.
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <vector>

namespace pinfall {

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

}  // namespace pinfall
