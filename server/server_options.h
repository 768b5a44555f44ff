// pinfall-server's command line: where it listens, where its data and the game are, its limits.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace pinfall::server {

struct ServerOptions {
    std::string host = "127.0.0.1";
    unsigned short port = 8080;
    std::string dataDir;   // accounts.db and players/NAME/ (each NAME a game's state directory)
    std::string gamePath;  // the pinfall binary
    std::string webDir;    // the page's files
    std::size_t maxGames = 200;
    std::size_t maxWatchers = 1000;
    // An HTTP connection idle this long is closed, a WebSocket silent for four times this long.
    long idleSeconds = 30;
    bool allowRoot = false;
    // The user every game and viewer runs as when the server is started as root.
    std::string gameUser = "nobody";
    bool gameUserGiven = false;  // --game-user was on the command line
    // The origins the server is reached at ("https://pinfall.example"), lower-cased; none: any.
    std::vector<std::string> publicOrigins;
};

// Reads the command line; nothing and an error line in `error` when it is not understood, nothing
// and an empty error after --help (the usage is in `error` then, to print on standard output).
std::optional<ServerOptions> parseServerOptions(const std::vector<std::string>& args,
                                                std::string& error, bool& helpAsked);

}  // namespace pinfall::server
