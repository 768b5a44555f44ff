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
    // The match of the run (1 for the first) and its turn (1 for the first) the message was said
    // in, so that a message said again is told apart; shown to the player, never part of a rule.
    int match = 0;
    int turn = 0;
};

// The log keeps no more than this many messages; the oldest go first.
inline constexpr std::size_t kMessageLogCapacity = 20;

struct MessageLog {
    std::deque<LoggedMessage> entries;  // oldest first
    int match = 0;                      // the match and turn the next message is said in
    int turn = 0;
};

// Adds a message said in the log's present match and turn.
void logMessage(MessageLog& log, MessageSide side, const std::string& text);

// A match begins: the messages that follow belong to its first turn.
void startLoggedMatch(MessageLog& log);

// A turn end: the messages that follow belong to the next turn.
void startLoggedTurn(MessageLog& log);

// Up to `count` messages, newest first.
std::vector<LoggedMessage> newestMessages(const MessageLog& log, std::size_t count);

}  // namespace pinfall
