// What keeps one player's game from another's besides the file barrier: the user the games run as
// when the server was started as root, their folders handed to that user, and the line the server
// logs at start saying what this kernel lets it enforce and what it cannot.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game_process.h"

namespace pinfall::server {

// The user and group of the account `name`: nothing, with `error` saying why, when it is unknown
// or is root.
std::optional<UserIds> lookUpGameUser(const std::string& name, std::string& error);

// Makes `dir` and everything inside it the user's, without following links; only when the folder
// is not the user's yet (a folder of an earlier server run as another user). False with `error`.
bool handFolderTo(const std::string& dir, UserIds user, std::string& error);

// Whether `user` may pass through every folder above `path` and into it (a folder) or run it
// (`run`), as the file modes say: the check of a server started as root on where its games are.
bool userMayUse(const std::string& path, UserIds user, bool run);

// What the kernel offers and how the server runs, for the start's report.
struct IsolationFeatures {
    int landlock = 0;           // fileBarrierVersion()
    bool socketFilter = false;  // socketFilterAvailable()
    std::string gameUser;       // the games' own user when the server is root, else empty
};

// The lines the server logs at start: what keeps the games apart, and each gap this kernel
// leaves open with the reason.
std::vector<std::string> isolationReport(const IsolationFeatures& features);

}  // namespace pinfall::server
