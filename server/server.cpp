// pinfall-server's entry point and its event loop: one io_context serves HTTP (the page, the JSON
// interface) and WebSockets (playing and watching); each game and each viewer is a process in a
// pseudo-terminal whose bytes the loop carries. Password hashing alone runs on a small pool, away
// from the loop.
#include "server.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <iostream>

#include "file_barrier.h"
#include "game_isolation.h"
#include "server_loop.h"
#include "socket_filter.h"
#include "sqlite_accounts.h"

namespace pinfall::server {

// One line per event, with the UTC time; never a password or a token.
void logEvent(const std::string& line) {
    std::time_t now = std::time(nullptr);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", std::gmtime(&now));
    std::cerr << stamp << " " << line << std::endl;
}

// ---- the loop ----

namespace {

void closeOnExec(int fd) {
    fcntl(fd, F_SETFD, fcntl(fd, F_GETFD) | FD_CLOEXEC);
}

}  // namespace

bool Server::start() {
    beast::error_code error;
    tcp::endpoint endpoint{asio::ip::make_address(options.host, error), options.port};
    if (!error) acceptor.open(endpoint.protocol(), error);
    if (!error) closeOnExec(acceptor.native_handle());
    if (!error) acceptor.set_option(asio::socket_base::reuse_address(true), error);
    if (!error) acceptor.bind(endpoint, error);
    if (!error) acceptor.listen(asio::socket_base::max_listen_connections, error);
    if (error) {
        std::cerr << "pinfall-server: cannot listen on " << options.host << ":" << options.port
                  << ": " << error.message() << "\n";
        return false;
    }
    signals.add(SIGTERM);
    signals.add(SIGINT);
    signals.async_wait([this](beast::error_code error, int) {
        if (!error) shutDown();
    });
    children.add(SIGCHLD);
    waitChildren();
    spareDescriptor = open("/dev/null", O_RDONLY | O_CLOEXEC);
    // Named, so that what the lobby and the records cost can be read in /proc (make bench-server).
    asio::post(fileWork, [] { pthread_setname_np(pthread_self(), "pinfall-files"); });
    indexAllRuns();
    keepHouse();
    accept();
    logEvent("serving on http://" + options.host + ":" +
             std::to_string(acceptor.local_endpoint().port()));
    return true;
}

void Server::accept() {
    acceptor.async_accept([this](beast::error_code error, tcp::socket socket) {
        if (!error) {
            // The games close every descriptor they inherit, and none inherits this one in the
            // first place.
            closeOnExec(socket.native_handle());
            std::make_shared<HttpConnection>(*this, std::move(socket))->read();
            return accept();
        }
        if (stopping || error == asio::error::operation_aborted) return;
        if (error == asio::error::no_descriptors || error.value() == ENFILE) return refuseAtLimit();
        accept();
    });
}

void Server::refuseAtLimit() {
    static const std::string kBody = R"({"error":"the server is full, try again later"})";
    static const std::string kBusy =
        "HTTP/1.1 503 Service Unavailable\r\nContent-Type: application/json\r\nContent-Length: " +
        std::to_string(kBody.size()) + "\r\nConnection: close\r\n\r\n" + kBody;
    // The spare descriptor makes room for one connection at a time: each is answered and closed,
    // so that a client learns at once that the server is full instead of waiting in the backlog.
    if (spareDescriptor >= 0) close(spareDescriptor);
    beast::error_code ignored;
    acceptor.non_blocking(true, ignored);
    int refused = 0;
    for (int fd; refused < 64 && (fd = accept4(acceptor.native_handle(), nullptr, nullptr,
                                               SOCK_CLOEXEC | SOCK_NONBLOCK)) >= 0;
         ++refused) {
        char request[4096];
        (void)!recv(fd, request, sizeof request, MSG_DONTWAIT);  // read, so that close sends no RST
        (void)!send(fd, kBusy.data(), kBusy.size(), MSG_NOSIGNAL);
        shutdown(fd, SHUT_WR);
        close(fd);
    }
    spareDescriptor = open("/dev/null", O_RDONLY | O_CLOEXEC);
    logRepeated("refused a connection: no descriptor left",
                "(" + std::to_string(refused) + " at once)");
    // Then a pause instead of a loop of failing accepts.
    acceptPause.expires_after(std::chrono::milliseconds(100));
    acceptPause.async_wait([this](beast::error_code error) {
        if (!error && !stopping) accept();
    });
}

void Server::logRepeated(const std::string& kind, const std::string& detail) {
    if (repeated.take(kind, std::chrono::steady_clock::now())) logEvent(kind + " " + detail);
}

void Server::keepHouse() {
    for (const std::string& line : repeated.ended(std::chrono::steady_clock::now())) logEvent(line);
    for (const auto& [name, game] : games) indexRunsOf(name);
    housekeeping.expires_after(std::chrono::seconds(2));
    housekeeping.async_wait([this](beast::error_code error) {
        if (!error && !stopping) keepHouse();
    });
}

// ---- the players' files, away from the loop ----

void Server::lookAtGames() {
    auto now = std::chrono::steady_clock::now();
    for (auto& [name, game] : games) {
        if (game->looking || now - game->lastLook < std::chrono::seconds(1)) continue;
        game->looking = true;
        game->lastLook = now;
        asio::post(fileWork, [this, weak = std::weak_ptr<Game>(game), reader = game->reader] {
            LiveFigures figures = reader->look();
            asio::post(io, [weak, figures] {
                if (auto looked = weak.lock()) {
                    looked->figures = figures;
                    looked->looking = false;
                }
            });
        });
    }
}

void Server::indexRunsOf(const std::string& player) {
    asio::post(fileWork, [this, player] {
        if (indexer->indexPlayer(player) > 0) publishRecords();
    });
}

void Server::indexAllRuns() {
    asio::post(fileWork, [this] {
        // What the index already holds answers at once; the runs that ended meanwhile follow.
        publishRecords();
        std::size_t added = indexer->indexAll();
        if (added == 0) return;
        logEvent("indexed " + std::to_string(added) + " finished runs");
        publishRecords();
    });
}

void Server::publishRecords() {
    asio::post(io, [this, json = bestRunsJson(*runIndex)] { recordsJson = json; });
}

namespace {

// Says once what keeps the games apart, and what this kernel leaves open.
void logIsolation(const std::string& dataDir, const std::string& gameUser) {
    int version = fileBarrierVersion();
    for (const std::string& line : isolationReport({version, socketFilterAvailable(), gameUser}))
        logEvent(line);
    if (version == 0) return;
    std::error_code ignored;
    std::string data = fs::weakly_canonical(dataDir, ignored).string() + "/";
    for (const std::string& folder : systemReadOnlyFolders())
        if (data.rfind(folder + "/", 0) == 0)
            logEvent("every game may read " + dataDir + ", which lies beneath " + folder);
}

// A server started as root runs its games as `user`: they must reach their folders through the
// data directory and its players/ (by the user's group: 0710), but no file the server keeps there.
bool openDataToGames(const std::string& dataDir, UserIds user) {
    for (const std::string& dir : {dataDir, dataDir + "/players"})
        if (chown(dir.c_str(), static_cast<uid_t>(-1), user.gid) != 0 || chmod(dir.c_str(), 0710))
            return false;
    for (const char* file : {"accounts.db", "accounts.db-wal", "accounts.db-shm"})
        chmod((dataDir + "/" + file).c_str(), 0600);  // made by an older server, perhaps 0644
    return true;
}

// As root, the games' user (checked, and given a way to its folders); otherwise the server's own,
// and --game-user is refused since only root can change user.
bool gameUserFor(const ServerOptions& options, ProcessLimits& limits) {
    if (geteuid() != 0) {
        if (options.gameUserGiven)
            std::cerr << "pinfall-server: --game-user needs the server started as root\n";
        return !options.gameUserGiven;
    }
    std::string error;
    limits.runAs = lookUpGameUser(options.gameUser, error);
    if (!limits.runAs) {
        std::cerr << "pinfall-server: the games cannot run as " << options.gameUser << ": " << error
                  << "\n";
        return false;
    }
    if (!openDataToGames(options.dataDir, *limits.runAs)) {
        std::cerr << "pinfall-server: cannot open " << options.dataDir << " to " << options.gameUser
                  << ": " << std::strerror(errno) << "\n";
        return false;
    }
    if (!userMayUse(options.dataDir + "/players", *limits.runAs, false) ||
        !userMayUse(options.gamePath, *limits.runAs, true)) {
        std::cerr << "pinfall-server: " << options.gameUser << " cannot reach " << options.dataDir
                  << "/players or cannot run " << options.gamePath
                  << " (every folder above them must let it through)\n";
        return false;
    }
    return true;
}

}  // namespace

int runServer(const ServerOptions& options) {
    if (geteuid() == 0 && !options.allowRoot) {
        std::cerr << "pinfall-server: refusing to run as root (--allow-root runs it anyway)\n";
        return 2;
    }
    if (access(options.gamePath.c_str(), X_OK) != 0) {
        std::cerr << "pinfall-server: the game " << options.gamePath << " cannot be run\n";
        return 2;
    }
    umask(077);  // the accounts and every player's files are the server's and the games' alone
    std::error_code fsError;
    fs::create_directories(options.dataDir + "/players", fsError);
    chmod(options.dataDir.c_str(), 0700);
    ProcessLimits childLimits;
    childLimits.refuseSockets = socketFilterAvailable();
    if (!gameUserFor(options, childLimits)) return 2;
    std::string storeError;
    auto accounts = openSqliteAccountStore(options.dataDir + "/accounts.db", storeError);
    if (!accounts) {
        std::cerr << "pinfall-server: cannot open " << options.dataDir
                  << "/accounts.db: " << storeError << "\n";
        return 2;
    }
    signal(SIGPIPE, SIG_IGN);
    asio::io_context io;
    Server server(io, options, *accounts);
    server.runIndex = openSqliteRunIndex(options.dataDir + "/accounts.db", storeError);
    if (!server.runIndex) {
        std::cerr << "pinfall-server: cannot open the finished runs in " << options.dataDir
                  << "/accounts.db: " << storeError << "\n";
        return 2;
    }
    server.indexer = std::make_unique<RunIndexer>(*server.runIndex, options.dataDir);
    server.barrierAvailable = fileBarrierVersion() > 0;
    server.childLimits = childLimits;
    logIsolation(options.dataDir, childLimits.runAs ? options.gameUser : "");
    server.files = loadStaticFiles(options.webDir);
    if (!server.files.count("/index.html"))
        logEvent("the page is missing from " + options.webDir + ": only the interface is served");
    server.dummyHash = hashPassword("not a password of anyone");
    if (!server.start()) return 1;
    io.run();
    server.hashing.stop();
    server.hashing.join();
    server.fileWork.stop();
    server.fileWork.join();
    logEvent("stopped");
    return 0;
}

}  // namespace pinfall::server
