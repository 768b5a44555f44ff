// A WebSocket of a player or a watcher: its messages, the terminal it starts, what it sends.
#include "server_loop.h"
#include "store/files.h"

namespace pinfall::server {

void Socket::open(Request request) {
    // A client that answers no ping for four idle periods is gone (pings go out at half of it).
    ws.set_option(websocket::stream_base::timeout{
        std::chrono::seconds(10), std::chrono::seconds(4 * server.options.idleSeconds), true});
    ws.read_message_max(kMaxFrame);
    // The handshake's answer names the server as every other answer does, not its library.
    ws.set_option(websocket::stream_base::decorator([](websocket::response_type& response) {
        response.set(http::field::server, "pinfall-server");
    }));
    beast::get_lowest_layer(ws).expires_never();
    server.sockets.insert(this);
    ws.async_accept(request, [self = shared_from_this()](beast::error_code error) {
        if (error) return self->finish();
        self->opened = true;
        if (self->server.stopping) return self->closeWith(kRestartNotice);
        if (self->watching) {
            logEvent("watcher joined " + self->player +
                     (self->run.empty() ? "" : "'s finished run") + " from " + self->address);
            if (!self->run.empty()) return self->readMessage();
            self->joined = true;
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
                self->server.logRepeated("refused an over-long frame", "from " + self->address);
            return self->finish();
        }
        std::string data = beast::buffers_to_string(self->buffer.data());
        self->buffer.consume(self->buffer.size());
        self->onMessage(data, self->ws.got_binary());
        if (self->terminal && self->terminal->keysBacklogged() && !self->terminal->hungUp) {
            self->terminal->whenKeysWritten = [self] { self->readMessage(); };
            return;
        }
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
    // Both names are checked; the journal is a plain file of the player's folder, reached through
    // no link (a game may leave anything there).
    std::string relative = run.empty() ? "current.journal" : "runs/" + run;
    if (!plainFileBeneath(server.playerDir(player), relative))
        return closeWith(run.empty() ? R"({"error":"no live run"})" : R"({"error":"no such run"})");
    // The viewer reads the watched player's folder and writes nowhere. It runs in that folder, so
    // that it names the journal without server paths.
    std::vector<std::string> arguments = {"--replay", relative};
    if (run.empty()) arguments.push_back("--follow");
    PtyProcess process =
        server.startChild("viewer of " + player, arguments, size, server.playerDir(player), false);
    if (process.pid < 0) return closeWith(R"({"error":"the viewer cannot start"})");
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

}  // namespace pinfall::server
