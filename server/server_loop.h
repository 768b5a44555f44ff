// The running server's pieces, shared by the files of its event loop: a process in a
// pseudo-terminal and the socket it talks to (Terminal), a player's live game (Game), the server
// with its registry of games, processes and sockets (Server), a WebSocket (Socket) and an HTTP
// connection (HttpConnection). Included only by the loop's own files; Boost.Beast stays in them.
#pragma once

// Header values as std::string_view, as the rest of the server reads them.
#define BOOST_BEAST_USE_STD_STRING_VIEW 1
// clang-format off
#include <utility>  // before Boost: 1.74's asio uses std::exchange without including it
// clang-format on

#include <signal.h>

#include <boost/asio.hpp>
#include <boost/asio/posix/stream_descriptor.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
#include <chrono>
#include <ctime>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>

#include "accounts.h"
#include "best_runs.h"
#include "game_process.h"
#include "live_figures.h"
#include "server_options.h"
#include "server_rules.h"
#include "static_files.h"

namespace pinfall::server {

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
// Sent to every socket at SIGTERM; the page connects again, and the game offers to continue.
constexpr const char* kRestartNotice =
    R"({"notice":"the server is restarting; your run is saved","reconnect":true})";

// One line per event on standard error, with the UTC time; never a password or a token.
void logEvent(const std::string& line);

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
    // The socket's next read, held while the keys waiting for the game pass kKeyBacklog: a client
    // that sends keys faster than its game reads them is slowed down by TCP, not by the server
    // reading and dropping them.
    std::function<void()> whenKeysWritten;
    static constexpr std::size_t kKeyBacklog = 16 * 1024;

    void readOutput();
    void writeKeys(const std::string& keys);
    bool keysBacklogged() const { return pendingKeys.size() >= kKeyBacklog; }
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
    // The lobby's figures as of the last look; looks are taken on the file worker, at most one a
    // second and one at a time, and only while the lobby asks.
    std::shared_ptr<LiveFiguresReader> reader;
    LiveFigures figures;
    bool looking = false;
    std::chrono::steady_clock::time_point lastLook{};
    std::weak_ptr<Socket> successor;  // a tab waiting for the hung-up game to be gone
};

class Server {
  public:
    Server(asio::io_context& io, const ServerOptions& options, AccountStore& accounts)
        : io(io),
          options(options),
          accounts(accounts),
          acceptor(io),
          signals(io),
          children(io),
          acceptPause(io),
          housekeeping(io) {}

    bool start();
    void accept();
    // Out of descriptors: the waiting connections are refused with the spare one, then a pause.
    void refuseAtLimit();
    // A log line that may come by the thousand: the first of its kind in a while, then a count.
    void logRepeated(const std::string& kind, const std::string& detail);
    // Every two seconds: the counts of repeated log lines, the runs of live games that ended.
    void keepHouse();
    // The lobby's figures of each live game, looked at again on the file worker when stale.
    void lookAtGames();
    // The player's finished runs into the index, on the file worker; the records follow.
    void indexRunsOf(const std::string& player);
    void indexAllRuns();
    void publishRecords();  // on `fileWork`: the records read from the index go to the loop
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
    void finishShutDown();
    void waitForChildren();
    // Closes every socket the session opened: the player signed out.
    void endSessionSockets(const std::string& token);
    // Starts the game's binary with `arguments` (a game or a viewer, logged as `what`) in a
    // pseudo-terminal of the browser's `size`, in the player's folder `dir`, which it may write
    // (`writes`) or only read: the folder handed to the games' user when they run as one (a folder
    // from before), the child kept to it and listed among the children. pid -1, with a line in
    // the log, when it cannot start.
    PtyProcess startChild(const std::string& what, std::vector<std::string> arguments,
                          std::optional<TerminalSize> size, const std::string& dir, bool writes);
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
    std::size_t hashesWaiting = 0;  // sign-ins on the pool or queued for it
    // Used on `fileWork` only (which is ended before them).
    std::unique_ptr<FinishedRunIndex> runIndex;
    std::unique_ptr<RunIndexer> indexer;
    // Reads the players' files away from the loop: the lobby's looks and the finished runs.
    asio::thread_pool fileWork{1};
    std::string recordsJson = "[]";  // the records as of the last change to the index
    std::map<std::string, std::shared_ptr<Game>> games;
    std::map<pid_t, std::string> processes;  // every child, as the log names it
    std::set<Socket*> sockets;
    std::size_t watcherCount = 0;  // counted when an upgrade is let in, not once it is done
    RateLimiter byName{5, std::chrono::seconds(12)};
    RateLimiter byAddress{20, std::chrono::seconds(3)};
    std::map<std::string, StaticFile> files;  // the page's files by path
    std::string dummyHash;                    // verified for unknown names, to take equal time
    bool stopping = false;
    bool barrierAvailable = false;
    int spareDescriptor = -1;  // given up to refuse a connection when none is left
    asio::steady_timer acceptPause;
    asio::steady_timer housekeeping;
    RepeatedLines repeated{std::chrono::seconds(10)};
    ProcessLimits childLimits;  // of every game and viewer, with the user they run as
    asio::steady_timer shutDownTimer{io};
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
    std::string player;   // the signed-in player (play) or the one watched (watch)
    std::string session;  // the session's token (play)
    bool watching = false;
    std::string run;       // a finished run's journal in the player's runs/ (watch), or empty
    std::string opponent;  // "strong" or "classic" for a new run (play); empty: the game's default
    bool counted = false;  // among the server's watchers, from the upgrade on
    bool joined = false;   // among the live game's watchers, from the handshake on
    bool opened = false;   // past the handshake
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

// An HTTP connection: requests one at a time, until it is upgraded to a WebSocket or closes.
class HttpConnection : public std::enable_shared_from_this<HttpConnection> {
  public:
    HttpConnection(Server& server, tcp::socket&& socket)
        : server(server), stream(std::move(socket)) {}
    void read();

  private:
    void onRequest();
    void upgrade(Request request);
    void signIn(const Request& request, bool signUp);
    void signOut(const Request& request);
    void finishSignIn(const Request& request, const std::string& name, const std::string& hash,
                      bool matches, bool signUp);
    void answer(Response response);
    Response games(const Request& request);
    Response records(const Request& request);
    Server& server;
    beast::tcp_stream stream;
    beast::flat_buffer buffer;
    std::optional<http::request_parser<http::string_body>> parser;
    std::string address;
    bool headRequest = false;  // the answer is sent without its body
    bool secureHost = false;   // the request came to an https public origin
};

}  // namespace pinfall::server
