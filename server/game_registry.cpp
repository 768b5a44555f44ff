// The server's registry of live games, watchers and child processes: starting a game, a tab
// taking it over, hanging up, the children that end, and the end of everything at SIGTERM.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "file_barrier.h"
#include "game_isolation.h"
#include "server_loop.h"

namespace pinfall::server {

void Server::attachPlayer(const std::shared_ptr<Socket>& socket) {
    auto it = games.find(socket->player);
    if (it == games.end() || it->second->terminal->hungUp) return;
    // A second tab takes the game over: the first is told and closed, the game repainted.
    auto game = it->second;
    auto previous = game->terminal->socket.lock();
    game->terminal->socket = socket;
    socket->terminal = game->terminal;
    if (previous && previous != socket) {
        previous->terminal.reset();
        previous->closeWith(R"({"notice":"taken over by another tab"})");
    }
    logEvent("game of " + socket->player + " taken over by a new tab from " + socket->address);
    game->terminal->writeKeys("\x0c");
    socket->sendText("{\"watchers\":" + std::to_string(game->watchers) + "}");
}

void Server::startGame(const std::shared_ptr<Socket>& socket) {
    if (auto it = games.find(socket->player); it != games.end()) {
        // The hung-up game still holds its journal: start when it is gone.
        it->second->successor = socket;
        return;
    }
    if (games.size() >= options.maxGames) {
        logEvent("refused a game for " + socket->player + ": " + std::to_string(options.maxGames) +
                 " games are live");
        return socket->closeWith(R"({"error":"the server is full, try again later"})");
    }
    std::string dir = playerDir(socket->player);
    std::error_code folderError;  // no inode or space left, a read-only disk: refuse this game
    fs::create_directories(dir, folderError);
    if (folderError) {
        logEvent("game of " + socket->player +
                 " failed to start: its folder cannot be made: " + folderError.message());
        return socket->closeWith(
            R"({"error":"the game cannot start: the server cannot store it now"})");
    }
    chmod(dir.c_str(), 0700);
    // The game reads and writes its own folder only. It runs in that folder and knows it as ".",
    // so that the files it names to the player never show where the server keeps them.
    std::vector<std::string> arguments{"--state-dir", "."};
    if (!socket->opponent.empty())
        arguments.insert(arguments.end(), {"--opponent", socket->opponent});
    PtyProcess process =
        startChild("game of " + socket->player, arguments, socket->size, dir, true);
    if (process.pid < 0) return socket->closeWith(R"({"error":"the game cannot start"})");
    auto game = std::make_shared<Game>();
    game->player = socket->player;
    game->started = game->lastKey = std::time(nullptr);
    game->reader = std::make_shared<LiveFiguresReader>(dir);
    game->terminal = std::make_shared<Terminal>(io, process);
    game->terminal->socket = socket;
    socket->terminal = game->terminal;
    for (Socket* other : sockets)
        if (other->joined && other->player == socket->player) ++game->watchers;
    games[socket->player] = game;
    logEvent("game started for " + socket->player + " (pid " + std::to_string(process.pid) + ")");
    game->terminal->readOutput();
    socket->sendText("{\"watchers\":" + std::to_string(game->watchers) + "}");
}

void Server::socketClosed(Socket& socket) {
    sockets.erase(&socket);
    if (stopping && sockets.empty()) asio::post(io, [this] { finishShutDown(); });
    if (socket.watching) {
        if (socket.terminal) socket.terminal->hangUp();
        if (socket.counted) --watcherCount;
        if (!socket.joined) return;
        if (auto it = games.find(socket.player); it != games.end() && it->second->watchers > 0)
            --it->second->watchers;
        watcherCountChanged(socket.player);
        return;
    }
    // Closing the tab hangs the game up, unless another tab has taken it over.
    if (socket.terminal && socket.terminal->socket.lock().get() == &socket)
        socket.terminal->hangUp();
    if (socket.terminal) logEvent("game of " + socket.player + " hung up");
}

PtyProcess Server::startChild(const std::string& what, std::vector<std::string> arguments,
                              std::optional<TerminalSize> size, const std::string& dir,
                              bool writes) {
    std::string error;
    if (childLimits.runAs && !handFolderTo(dir, *childLimits.runAs, error)) {
        logEvent(what + " failed to start: " + error);
        return PtyProcess{};
    }
    int barrier = writes ? barrierFor(what, {dir}, {}) : barrierFor(what, {}, {dir});
    error = "no file barrier";
    // The binary by its absolute path: the child starts in `dir`.
    arguments.insert(arguments.begin(), fs::absolute(options.gamePath).string());
    PtyProcess process = barrier == -2 ? PtyProcess{}
                                       : startInPty(arguments, size.value_or(TerminalSize{120, 30}),
                                                    childLimits, barrier, error, dir);
    if (barrier >= 0) close(barrier);
    if (process.pid < 0)
        logEvent(what + " failed to start: " + error);
    else
        processes[process.pid] = what;
    return process;
}

int Server::barrierFor(const std::string& what, std::vector<std::string> own,
                       std::vector<std::string> readable) {
    if (!barrierAvailable) return -1;
    readable.push_back(options.gamePath);
    std::string error;
    int barrier = makeFileBarrier({std::move(own), std::move(readable)}, error);
    if (barrier < 0) logEvent(what + " cannot be kept to its folder: " + error);
    return barrier < 0 ? -2 : barrier;
}

void Server::watcherCountChanged(const std::string& player) {
    auto it = games.find(player);
    if (it == games.end()) return;
    if (auto socket = it->second->terminal->socket.lock())
        socket->sendText("{\"watchers\":" + std::to_string(it->second->watchers) + "}");
}

void Server::reapChildren() {
    int status = 0;
    pid_t pid;
    while ((pid = waitpid(-1, &status, WNOHANG)) > 0) {
        std::string what = processes.count(pid) ? processes[pid] : "process";
        processes.erase(pid);
        logEvent(what + " ended (" +
                 (WIFSIGNALED(status) ? "signal " + std::to_string(WTERMSIG(status))
                                      : "status " + std::to_string(WEXITSTATUS(status))) +
                 ")");
        for (auto it = games.begin(); it != games.end(); ++it) {
            if (it->second->terminal->process.pid != pid) continue;
            auto successor = it->second->successor.lock();
            it->second->terminal->hangUp();
            if (auto socket = it->second->terminal->socket.lock();
                socket && socket->terminal == it->second->terminal)
                socket->terminalEnded();
            std::string player = it->first;
            games.erase(it);
            indexRunsOf(player);
            if (successor && !stopping) startGame(successor);
            break;
        }
    }
}

std::optional<std::string> Server::sessionPlayer(const Request& request) {
    std::string token = cookieValue(request[http::field::cookie], kCookie);
    if (!validToken(token)) return std::nullopt;
    return accounts.sessionPlayer(token, std::time(nullptr));
}

void Server::endSessionSockets(const std::string& token) {
    for (Socket* socket : std::set<Socket*>(sockets))
        if (socket->opened && !socket->watching && socket->session == token) {
            logEvent("game of " + socket->player + " closed: signed out");
            socket->closeWith(R"({"notice":"signed out"})");
        }
}

// SIGTERM: every game hung up (each journal stays resumable), every socket told and closed with a
// close frame, then exit. A client that does not take its close frame within a second is cut off.
void Server::shutDown() {
    stopping = true;
    logEvent("stopping: hanging up " + std::to_string(games.size()) + " games");
    beast::error_code ignored;
    acceptor.close(ignored);
    for (Socket* socket : std::set<Socket*>(sockets))
        if (socket->opened) socket->closeWith(kRestartNotice);
    for (auto& [name, game] : games) game->terminal->hangUp();
    for (Socket* socket : std::set<Socket*>(sockets))
        if (socket->terminal) socket->terminal->hangUp();
    shutDownTimer.expires_after(std::chrono::seconds(1));
    shutDownTimer.async_wait([this](beast::error_code) { finishShutDown(); });
    if (sockets.empty()) finishShutDown();
}

void Server::finishShutDown() {
    if (io.stopped()) return;
    beast::error_code ignored;
    for (Socket* socket : std::set<Socket*>(sockets))
        beast::get_lowest_layer(socket->ws).socket().close(ignored);
    waitForChildren();
    io.stop();
}

// Waits up to five seconds for the hung-up processes to end, then kills what is left.
void Server::waitForChildren() {
    for (int tries = 0; tries < 100 && !processes.empty(); ++tries) {
        int status = 0;
        pid_t pid;
        while ((pid = waitpid(-1, &status, WNOHANG)) > 0) processes.erase(pid);
        if (!processes.empty()) usleep(50 * 1000);
    }
    for (auto& [pid, what] : processes) {
        logEvent(what + " did not end after the hang-up: killed");
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    processes.clear();
}

}  // namespace pinfall::server
