// The network side of pinfall-server: one io_context serves HTTP (the page, the JSON interface)
// and WebSockets (playing and watching); each game and each viewer is a process in a
// pseudo-terminal whose bytes the loop carries. Password hashing alone runs on a small pool, away
// from the loop. All of Boost.Beast lives in this file, to keep its compile time to one unit.
#include "server.h"

// Header values as std::string_view, as the rest of the server reads them.
#define BOOST_BEAST_USE_STD_STRING_VIEW 1
// clang-format off
#include <utility>  // before Boost: 1.74's asio uses std::exchange without including it
// clang-format on

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <boost/asio.hpp>
#include <boost/asio/posix/stream_descriptor.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
#include <chrono>
#include <ctime>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <sstream>

#include "accounts.h"
#include "file_barrier.h"
#include "game_process.h"
#include "live_figures.h"
#include "server_rules.h"
#include "sqlite_accounts.h"

namespace pinfall::server {

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
namespace fs = std::filesystem;
using tcp = asio::ip::tcp;
using Request = http::request<http::string_body>;
using Response = http::response<http::string_body>;

constexpr const char* kCookie = "pinfall_session";
constexpr long kSessionSeconds = 30L * 24 * 3600;

// One line per event, with the UTC time; never a password or a token.
void logEvent(const std::string& line) {
    std::time_t now = std::time(nullptr);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", std::gmtime(&now));
    std::cerr << stamp << " " << line << std::endl;
}

class Server;
class Socket;

// A process in a pseudo-terminal (the game or a viewer) and the socket it talks to now.
struct Terminal : std::enable_shared_from_this<Terminal> {
    Terminal(asio::io_context& io, PtyProcess process)
        : process(process), pty(io, process.master) {}
    PtyProcess process;
    asio::posix::stream_descriptor pty;
    std::weak_ptr<Socket> socket;
    std::array<char, 16384> buffer{};
    std::string pendingKeys;
    bool writing = false;
    bool hungUp = false;

    void readOutput();
    void writeKeys(const std::string& keys);
    void hangUp() {
        if (hungUp) return;
        hungUp = true;
        kill(process.pid, SIGHUP);
        beast::error_code ignored;
        pty.close(ignored);
    }
};

// A player's live game: its terminal, who watches, and what the lobby shows.
struct Game {
    std::string player;
    std::shared_ptr<Terminal> terminal;
    std::time_t started = 0;
    std::time_t lastKey = 0;
    int watchers = 0;
    LiveFiguresCache figures{""};
    std::weak_ptr<Socket> successor;  // a tab waiting for the hung-up game to be gone
};

class Server {
  public:
    Server(asio::io_context& io, const ServerOptions& options, AccountStore& accounts)
        : io(io), options(options), accounts(accounts), acceptor(io), signals(io), children(io) {}

    bool start();
    void accept();
    std::string playerDir(const std::string& name) const {
        return options.dataDir + "/players/" + name;  // name is valid: checked by every caller
    }
    void startGame(const std::shared_ptr<Socket>& socket);
    void attachPlayer(const std::shared_ptr<Socket>& socket);
    void socketClosed(Socket& socket);
    void watcherCountChanged(const std::string& player);
    std::optional<std::string> sessionPlayer(const Request& request);
    void reapChildren();
    void waitChildren() {
        children.async_wait([this](beast::error_code error, int) {
            if (error) return;
            reapChildren();
            waitChildren();
        });
    }
    void shutDown();
    void waitForChildren();
    // The file barrier for a child that may read and write `own` and read `readable`: -1 where
    // the kernel has none, and -2 (with a line in the log) when it cannot be made.
    int barrierFor(const std::string& what, std::vector<std::string> own,
                   std::vector<std::string> readable);

    asio::io_context& io;
    const ServerOptions& options;
    AccountStore& accounts;
    tcp::acceptor acceptor;
    asio::signal_set signals;
    asio::signal_set children;
    asio::thread_pool hashing{2};
    std::map<std::string, std::shared_ptr<Game>> games;
    std::map<pid_t, std::string> processes;  // every child, as the log names it
    std::set<Socket*> sockets;
    std::size_t watcherCount = 0;
    RateLimiter byName{5, std::chrono::seconds(12)};
    RateLimiter byAddress{20, std::chrono::seconds(3)};
    std::map<std::string, std::string> files;  // the page's files by path
    std::string dummyHash;                     // verified for unknown names, to take equal time
    bool stopping = false;
    bool barrierAvailable = false;
};

// A WebSocket: a player's or a watcher's.
class Socket : public std::enable_shared_from_this<Socket> {
  public:
    Socket(Server& server, tcp::socket&& stream) : server(server), ws(std::move(stream)) {}
    void open(Request request);
    void send(std::string data, bool binary, std::function<void()> done = {});
    void sendText(const std::string& json) { send(json, false); }
    void closeWith(const std::string& json);
    void terminalEnded();

    Server& server;
    websocket::stream<beast::tcp_stream> ws;
    std::string player;  // the signed-in player (play) or the one watched (watch)
    bool watching = false;
    std::string run;       // a finished run's journal in the player's runs/ (watch), or empty
    bool counted = false;  // among the watchers
    std::shared_ptr<Terminal> terminal;
    std::optional<TerminalSize> size;
    std::string address;

  private:
    struct Outgoing {
        std::string data;
        bool binary;
        std::function<void()> done;
    };
    void readMessage();
    void onMessage(const std::string& data, bool binary);
    void startTerminal();
    void writeNext();
    void finish();
    beast::flat_buffer buffer;
    std::deque<Outgoing> outgoing;
    bool writing = false;
    bool closing = false;
    bool finished = false;
};

void Terminal::readOutput() {
    pty.async_read_some(asio::buffer(buffer), [self = shared_from_this()](beast::error_code error,
                                                                          std::size_t size) {
        auto socket = self->socket.lock();
        if (error) {
            self->hungUp = true;
            if (socket && socket->terminal == self) socket->terminalEnded();
            return;
        }
        if (!socket) return self->readOutput();
        // The next read waits for this chunk to be sent: a slow browser slows its own game's
        // output instead of filling the server's memory.
        socket->send(std::string(self->buffer.data(), size), true, [self] { self->readOutput(); });
    });
}

void Terminal::writeKeys(const std::string& keys) {
    if (hungUp) return;
    if (pendingKeys.size() + keys.size() > 64 * 1024) return;  // a game that stopped reading
    pendingKeys += keys;
    if (writing) return;
    writing = true;
    auto chunk = std::make_shared<std::string>(std::move(pendingKeys));
    pendingKeys.clear();
    asio::async_write(pty, asio::buffer(*chunk),
                      [self = shared_from_this(), chunk](beast::error_code error, std::size_t) {
                          self->writing = false;
                          if (!error && !self->pendingKeys.empty()) {
                              std::string rest = std::move(self->pendingKeys);
                              self->pendingKeys.clear();
                              self->writeKeys(rest);
                          }
                      });
}

void Socket::open(Request request) {
    // A client that answers no ping for four idle periods is gone (pings go out at half of it).
    ws.set_option(websocket::stream_base::timeout{
        std::chrono::seconds(10), std::chrono::seconds(4 * server.options.idleSeconds), true});
    ws.read_message_max(kMaxFrame);
    beast::get_lowest_layer(ws).expires_never();
    server.sockets.insert(this);
    ws.async_accept(request, [self = shared_from_this()](beast::error_code error) {
        if (error) return self->finish();
        if (self->watching) {
            ++self->server.watcherCount;
            self->counted = true;
            logEvent("watcher joined " + self->player +
                     (self->run.empty() ? "" : "'s finished run") + " from " + self->address);
            if (!self->run.empty()) return self->readMessage();
            if (auto game = self->server.games.find(self->player); game != self->server.games.end())
                ++game->second->watchers;
            self->server.watcherCountChanged(self->player);
        } else {
            self->server.attachPlayer(self);
        }
        self->readMessage();
    });
}

void Socket::readMessage() {
    ws.async_read(buffer, [self = shared_from_this()](beast::error_code error, std::size_t) {
        if (error) {
            if (error == websocket::error::message_too_big)
                logEvent("refused an over-long frame from " + self->address);
            return self->finish();
        }
        std::string data = beast::buffers_to_string(self->buffer.data());
        self->buffer.consume(self->buffer.size());
        self->onMessage(data, self->ws.got_binary());
        self->readMessage();
    });
}

void Socket::onMessage(const std::string& data, bool binary) {
    if (binary) {
        if (!terminal) startTerminal();
        if (!terminal) return;
        terminal->writeKeys(data);
        if (auto game = server.games.find(player); !watching && game != server.games.end())
            game->second->lastKey = std::time(nullptr);
        return;
    }
    auto resize = resizeMessage(data);
    if (!resize) return;  // an unknown control message changes nothing
    size = resize;
    if (!terminal) return startTerminal();
    resizePty(terminal->process.master, *size);
}

// The game or the viewer starts at the first message, so that it draws at the browser's size.
void Socket::startTerminal() {
    if (closing) return;
    if (!watching) return server.startGame(shared_from_this());
    // A live run is followed; a finished one opens in the viewer, which the watcher's keys drive.
    std::string journal = server.playerDir(player) +
                          (run.empty() ? "/current.journal" : "/runs/" + run);  // both checked
    if (!fs::is_regular_file(journal))
        return closeWith(run.empty() ? R"({"error":"no live run"})" : R"({"error":"no such run"})");
    std::vector<std::string> command = {server.options.gamePath, "--replay", journal};
    if (run.empty()) command.push_back("--follow");
    // The viewer reads the watched player's folder and writes nowhere.
    int barrier = server.barrierFor("viewer of " + player, {}, {server.playerDir(player)});
    std::string error = "no file barrier";
    PtyProcess process = barrier == -2 ? PtyProcess{}
                                       : startInPty(command, size.value_or(TerminalSize{120, 30}),
                                                    ProcessLimits{}, barrier, error);
    if (barrier >= 0) close(barrier);
    if (process.pid < 0) {
        logEvent("viewer of " + player + " failed to start: " + error);
        return closeWith(R"({"error":"the viewer cannot start"})");
    }
    server.processes[process.pid] = "viewer of " + player;
    terminal = std::make_shared<Terminal>(server.io, process);
    terminal->socket = shared_from_this();
    terminal->readOutput();
}

void Socket::terminalEnded() {
    closeWith(watching ? R"({"notice":"the run ended"})" : R"({"notice":"the game ended"})");
}

void Socket::send(std::string data, bool binary, std::function<void()> done) {
    if (finished) return;
    outgoing.push_back({std::move(data), binary, std::move(done)});
    if (!writing) writeNext();
}

void Socket::writeNext() {
    if (outgoing.empty()) {
        writing = false;
        if (closing)
            ws.async_close(websocket::close_code::normal,
                           [self = shared_from_this()](beast::error_code) { self->finish(); });
        return;
    }
    writing = true;
    ws.binary(outgoing.front().binary);
    ws.async_write(asio::buffer(outgoing.front().data),
                   [self = shared_from_this()](beast::error_code error, std::size_t) {
                       if (error) return self->finish();
                       auto done = std::move(self->outgoing.front().done);
                       self->outgoing.pop_front();
                       if (done) done();
                       self->writeNext();
                   });
}

void Socket::closeWith(const std::string& json) {
    if (closing) return;
    sendText(json);
    closing = true;
}

void Socket::finish() {
    if (finished) return;
    finished = true;
    server.socketClosed(*this);
    beast::error_code ignored;
    beast::get_lowest_layer(ws).socket().close(ignored);
}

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
    fs::create_directories(dir);
    chmod(dir.c_str(), 0700);
    // The game reads and writes its own folder only.
    int barrier = barrierFor("game of " + socket->player, {dir}, {});
    std::string error = "no file barrier";
    PtyProcess process = barrier == -2 ? PtyProcess{}
                                       : startInPty({options.gamePath, "--state-dir", dir},
                                                    socket->size.value_or(TerminalSize{120, 30}),
                                                    ProcessLimits{}, barrier, error);
    if (barrier >= 0) close(barrier);
    if (process.pid < 0) {
        logEvent("game of " + socket->player + " failed to start: " + error);
        return socket->closeWith(R"({"error":"the game cannot start"})");
    }
    auto game = std::make_shared<Game>();
    game->player = socket->player;
    game->started = game->lastKey = std::time(nullptr);
    game->figures = LiveFiguresCache(dir);
    game->terminal = std::make_shared<Terminal>(io, process);
    game->terminal->socket = socket;
    socket->terminal = game->terminal;
    for (Socket* other : sockets)
        if (other->counted && other->run.empty() && other->player == socket->player)
            ++game->watchers;
    games[socket->player] = game;
    processes[process.pid] = "game of " + socket->player;
    logEvent("game started for " + socket->player + " (pid " + std::to_string(process.pid) + ")");
    game->terminal->readOutput();
    socket->sendText("{\"watchers\":" + std::to_string(game->watchers) + "}");
}

void Server::socketClosed(Socket& socket) {
    sockets.erase(&socket);
    if (socket.watching) {
        if (socket.terminal) socket.terminal->hangUp();
        if (!socket.counted) return;
        --watcherCount;
        if (!socket.run.empty()) return;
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
            games.erase(it);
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

// SIGTERM: every game hung up (each journal stays resumable), every socket closed, then exit.
void Server::shutDown() {
    stopping = true;
    logEvent("stopping: hanging up " + std::to_string(games.size()) + " games");
    beast::error_code ignored;
    acceptor.close(ignored);
    for (auto& [name, game] : games) game->terminal->hangUp();
    for (Socket* socket : std::set<Socket*>(sockets)) {
        if (socket->terminal) socket->terminal->hangUp();
        beast::get_lowest_layer(socket->ws).socket().close(ignored);
    }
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

// ---- HTTP ----

Response reply(const Request& request, http::status status, const std::string& body,
               const std::string& type = "application/json") {
    Response response{status, request.version()};
    response.set(http::field::server, "pinfall-server");
    response.set(http::field::content_type, type);
    response.set(http::field::cache_control, "no-store");
    response.set("X-Content-Type-Options", "nosniff");
    response.set("Content-Security-Policy",
                 "default-src 'self'; style-src 'self' 'unsafe-inline'; frame-ancestors 'none'");
    response.keep_alive(request.keep_alive());
    response.body() = body;
    response.prepare_payload();
    return response;
}

Response failure(const Request& request, http::status status, const std::string& message) {
    return reply(request, status, "{\"error\":" + jsonQuoted(message) + "}");
}

std::string cookieHeader(const Request& request, const std::string& token, long maxAge) {
    std::string header = std::string(kCookie) + "=" + token +
                         "; Path=/; HttpOnly; SameSite=Strict; Max-Age=" + std::to_string(maxAge);
    if (request["X-Forwarded-Proto"] == "https") header += "; Secure";
    return header;
}

class HttpConnection : public std::enable_shared_from_this<HttpConnection> {
  public:
    HttpConnection(Server& server, tcp::socket&& socket)
        : server(server), stream(std::move(socket)) {}
    void read();

  private:
    void onRequest();
    void upgrade(Request request);
    void signIn(const Request& request, bool signUp);
    void answer(Response response);
    Response games(const Request& request);
    Response records(const Request& request);
    Server& server;
    beast::tcp_stream stream;
    beast::flat_buffer buffer;
    std::optional<http::request_parser<http::string_body>> parser;
    std::string address;
};

void HttpConnection::read() {
    if (address.empty()) {
        beast::error_code ignored;
        address = stream.socket().remote_endpoint(ignored).address().to_string();
    }
    parser.emplace();
    parser->body_limit(kMaxRequestBody);
    parser->header_limit(kMaxRequestHeader);
    stream.expires_after(std::chrono::seconds(server.options.idleSeconds));
    http::async_read(
        stream, buffer, *parser, [self = shared_from_this()](beast::error_code error, std::size_t) {
            if (!error) return self->onRequest();
            if (error == http::error::end_of_stream || error == beast::error::timeout ||
                error == asio::error::operation_aborted || error == asio::error::connection_reset)
                return;
            // A malformed or over-large request: one answer, then the socket goes.
            Request request;
            request.keep_alive(false);
            bool large = error == http::error::body_limit || error == http::error::header_limit ||
                         error == http::error::buffer_overflow;
            self->answer(
                large
                    ? failure(request, http::status::payload_too_large, "the request is too large")
                    : failure(request, http::status::bad_request, "the request cannot be read"));
        });
}

void HttpConnection::answer(Response response) {
    auto shared = std::make_shared<Response>(std::move(response));
    http::async_write(stream, *shared,
                      [self = shared_from_this(), shared](beast::error_code error, std::size_t) {
                          if (error || !shared->keep_alive()) {
                              beast::error_code ignored;
                              self->stream.socket().shutdown(tcp::socket::shutdown_send, ignored);
                              return;
                          }
                          self->read();
                      });
}

void HttpConnection::onRequest() {
    Request request = parser->release();
    std::string target(request.target());
    if (websocket::is_upgrade(request)) return upgrade(std::move(request));
    bool post = request.method() == http::verb::post;
    if (post && !request[http::field::origin].empty() &&
        !sameOrigin(request[http::field::origin], request[http::field::host])) {
        logEvent("refused a request of another origin from " + address);
        return answer(failure(request, http::status::forbidden, "another site's request"));
    }
    if (post && (target == "/api/signup" || target == "/api/signin"))
        return signIn(request, target == "/api/signup");
    if (post && target == "/api/signout") {
        std::string token = cookieValue(request[http::field::cookie], kCookie);
        if (validToken(token)) server.accounts.closeSession(token);
        Response response = reply(request, http::status::ok, "{\"ok\":true}");
        response.set(http::field::set_cookie, cookieHeader(request, "", 0));
        return answer(std::move(response));
    }
    if (request.method() != http::verb::get && request.method() != http::verb::head)
        return answer(failure(request, http::status::method_not_allowed, "not here"));
    if (target == "/healthz") return answer(reply(request, http::status::ok, "ok\n", "text/plain"));
    if (target == "/api/games") return answer(games(request));
    if (target == "/api/records") return answer(records(request));
    if (target == "/api/me") {
        auto player = server.sessionPlayer(request);
        if (!player) return answer(failure(request, http::status::unauthorized, "not signed in"));
        return answer(reply(request, http::status::ok, "{\"name\":" + jsonQuoted(*player) + "}"));
    }
    if (target == "/") target = "/index.html";
    if (auto file = server.files.find(target); file != server.files.end()) {
        static const std::map<std::string, std::string> kTypes = {
            {".html", "text/html; charset=utf-8"},
            {".js", "text/javascript; charset=utf-8"},
            {".css", "text/css; charset=utf-8"}};
        std::string type = kTypes.at(fs::path(target).extension().string());
        return answer(reply(request, http::status::ok, file->second, type));
    }
    answer(failure(request, http::status::not_found, "no such page"));
}

void HttpConnection::signIn(const Request& request, bool signUp) {
    auto name = jsonString(request.body(), "name");
    auto password = jsonString(request.body(), "password");
    if (!name || !password || !validName(*name))
        return answer(failure(request, http::status::bad_request,
                              "a name is 1 to 20 letters, digits, - and _"));
    if (signUp && !validPassword(*password))
        return answer(
            failure(request, http::status::bad_request, "a password is 8 to 128 characters"));
    auto now = std::chrono::steady_clock::now();
    if (!server.byAddress.allow(address, now) || !server.byName.allow(*name, now)) {
        logEvent("refused a sign-in of " + *name + " from " + address + ": too many attempts");
        return answer(
            failure(request, http::status::too_many_requests, "too many attempts: wait a minute"));
    }
    auto account = server.accounts.account(*name);
    if (signUp && account)
        return answer(failure(request, http::status::conflict, "that name is taken"));
    std::string stored = account ? account->passwordHash : server.dummyHash;
    // The hash runs on the pool; its answer comes back to the loop.
    asio::post(server.hashing, [self = shared_from_this(), request, name = *name,
                                password = *password, stored, signUp, known = account.has_value()] {
        std::string hash = signUp ? hashPassword(password) : "";
        bool matches = !signUp && known && passwordMatches(stored, password);
        if (!signUp && !known) passwordMatches(stored, password);  // the same time as a known name
        asio::post(self->server.io, [self, request, name, hash, matches, signUp] {
            auto& accounts = self->server.accounts;
            std::string player = name;
            if (signUp) {
                SignUp result = hash.empty() ? SignUp::failed : accounts.addAccount(name, hash);
                if (result == SignUp::nameTaken)
                    return self->answer(
                        failure(request, http::status::conflict, "that name is taken"));
                if (result == SignUp::failed)
                    return self->answer(failure(request, http::status::internal_server_error,
                                                "the account cannot be stored"));
                logEvent("signed up " + name + " from " + self->address);
            } else if (!matches) {
                logEvent("refused a sign-in of " + name + " from " + self->address);
                return self->answer(
                    failure(request, http::status::unauthorized, "wrong name or password"));
            } else {
                player = accounts.account(name)->name;
                logEvent("signed in " + player + " from " + self->address);
            }
            std::string token = accounts.openSession(player, std::time(nullptr), kSessionSeconds);
            Response response =
                reply(request, http::status::ok, "{\"name\":" + jsonQuoted(player) + "}");
            response.set(http::field::set_cookie, cookieHeader(request, token, kSessionSeconds));
            self->answer(std::move(response));
        });
    });
}

Response HttpConnection::games(const Request& request) {
    std::string body = "[";
    std::time_t now = std::time(nullptr);
    auto steadyNow = LiveFiguresCache::Clock::now();
    for (const auto& [name, game] : server.games) {
        if (game->terminal->hungUp) continue;
        const LiveFigures& figures = game->figures.at(steadyNow);
        if (body.size() > 1) body += ",";
        body += "{\"name\":" + jsonQuoted(name) + ",\"started\":" + jsonQuoted(figures.started) +
                ",\"tournamentWins\":" + std::to_string(figures.tournamentWins) +
                ",\"enemyLevel\":" + std::to_string(figures.enemyLevel) +
                ",\"watchers\":" + std::to_string(game->watchers) +
                ",\"idleSeconds\":" + std::to_string(now - game->lastKey) + "}";
    }
    return reply(request, http::status::ok, body + "]");
}

// The best runs of every player, from the one-line summaries beside the finished journals.
Response HttpConnection::records(const Request& request) {
    struct Record {
        std::string name;
        std::string run;  // the journal's file name in runs/
        std::map<std::string, std::string> fields;
        long number(const std::string& key) const {
            auto it = fields.find(key);
            return it == fields.end() ? 0 : std::strtol(it->second.c_str(), nullptr, 10);
        }
    };
    std::vector<Record> records;
    std::error_code ignored;
    for (const auto& player :
         fs::directory_iterator(server.options.dataDir + "/players", ignored)) {
        std::string name = player.path().filename().string();
        if (!validName(name)) continue;
        for (const auto& file : fs::directory_iterator(player.path() / "runs", ignored)) {
            if (file.path().extension() != ".summary") continue;
            std::ifstream in(file.path());
            std::string line, word;
            std::getline(in, line);
            std::istringstream words(line);
            Record record{name, file.path().stem().string(), {}};
            while (words >> word)
                if (auto eq = word.find('='); eq != std::string::npos)
                    record.fields[word.substr(0, eq)] = word.substr(eq + 1);
            records.push_back(std::move(record));
        }
    }
    std::sort(records.begin(), records.end(), [](const Record& a, const Record& b) {
        return std::tuple(a.number("tournaments"), a.number("won"), a.number("streak")) >
               std::tuple(b.number("tournaments"), b.number("won"), b.number("streak"));
    });
    if (records.size() > 50) records.resize(50);
    std::string body = "[";
    for (const Record& record : records) {
        if (body.size() > 1) body += ",";
        body += "{\"name\":" + jsonQuoted(record.name) + ",\"run\":" + jsonQuoted(record.run);
        for (const char* key : {"start", "ending"})
            body += ",\"" + std::string(key) +
                    "\":" + jsonQuoted(record.fields.count(key) ? record.fields.at(key) : "");
        for (const char* key : {"won", "lost", "tournaments", "streak", "keys"})
            body += ",\"" + std::string(key) + "\":" + std::to_string(record.number(key));
        body += "}";
    }
    return reply(request, http::status::ok, body + "]");
}

// Every upgrade shows the page's own Origin; playing needs a session, watching a valid name.
void HttpConnection::upgrade(Request request) {
    std::string target(request.target());
    std::string why;
    http::status status = http::status::forbidden;
    std::optional<std::string> player;
    bool watching = target.rfind("/ws/watch/", 0) == 0;
    // /ws/watch/NAME follows NAME's live run, /ws/watch/NAME/RUN shows a finished one.
    std::string watched = watching ? target.substr(10) : "", run;
    if (auto slash = watched.find('/'); slash != std::string::npos) {
        run = watched.substr(slash + 1);
        watched.resize(slash);
    }
    if (!sameOrigin(request[http::field::origin], request[http::field::host])) {
        why = "another origin";
    } else if (target == "/ws/play") {
        player = server.sessionPlayer(request);
        if (!player) status = http::status::unauthorized, why = "not signed in";
    } else if (watching && validName(watched) && (run.empty() || validRunName(run))) {
        player = watched;
        if (server.watcherCount >= server.options.maxWatchers)
            status = http::status::service_unavailable, why = "too many watchers";
    } else {
        status = http::status::not_found, why = "no such socket";
    }
    if (!why.empty()) {
        logEvent("refused a connection from " + address + ": " + why);
        request.keep_alive(false);
        return answer(failure(request, status, why));
    }
    auto socket = std::make_shared<Socket>(server, stream.release_socket());
    socket->address = address;
    socket->player = *player;
    socket->watching = watching;
    socket->run = run;
    socket->open(std::move(request));
}

// ---- the loop ----

bool Server::start() {
    beast::error_code error;
    tcp::endpoint endpoint{asio::ip::make_address(options.host, error), options.port};
    if (!error) acceptor.open(endpoint.protocol(), error);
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
    accept();
    logEvent("serving on http://" + options.host + ":" +
             std::to_string(acceptor.local_endpoint().port()));
    return true;
}

void Server::accept() {
    acceptor.async_accept([this](beast::error_code error, tcp::socket socket) {
        if (error) {
            if (!stopping && error != asio::error::operation_aborted) accept();
            return;
        }
        std::make_shared<HttpConnection>(*this, std::move(socket))->read();
        accept();
    });
}

// Says once whether the games are kept to their own folders, and when they cannot be.
void logFileBarrier(const std::string& dataDir) {
    int version = fileBarrierVersion();
    if (version == 0) {
        logEvent("games are NOT kept to their own folders: this kernel has no Landlock");
        return;
    }
    logEvent("games are kept to their own folders (Landlock " + std::to_string(version) + ")");
    std::error_code ignored;
    std::string data = fs::weakly_canonical(dataDir, ignored).string() + "/";
    for (const std::string& folder : systemReadOnlyFolders())
        if (data.rfind(folder + "/", 0) == 0)
            logEvent("every game may read " + dataDir + ", which lies beneath " + folder);
}

// The page's files, read once: the page itself and the terminal widget's files.
std::map<std::string, std::string> loadPage(const std::string& dir) {
    std::map<std::string, std::string> files;
    for (const char* name : {"index.html", "app.js", "xterm.js", "xterm.css", "addon-fit.js"}) {
        std::ifstream in(dir + "/" + name, std::ios::binary);
        if (!in) continue;
        std::ostringstream text;
        text << in.rdbuf();
        files["/" + std::string(name)] = text.str();
    }
    return files;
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
    std::error_code fsError;
    fs::create_directories(options.dataDir + "/players", fsError);
    chmod(options.dataDir.c_str(), 0700);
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
    server.barrierAvailable = fileBarrierVersion() > 0;
    logFileBarrier(options.dataDir);
    server.files = loadPage(options.webDir);
    if (!server.files.count("/index.html"))
        logEvent("the page is missing from " + options.webDir + ": only the interface is served");
    server.dummyHash = hashPassword("not a password of anyone");
    if (!server.start()) return 1;
    io.run();
    server.hashing.stop();
    server.hashing.join();
    logEvent("stopped");
    return 0;
}

}  // namespace pinfall::server
