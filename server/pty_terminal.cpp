// A game's or a viewer's terminal: its output carried to the socket, the keys written to it.
#include "server_loop.h"

namespace pinfall::server {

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
                          // The socket reads again (also when the game is gone, to see its end).
                          if (self->whenKeysWritten && (error || !self->keysBacklogged()))
                              std::exchange(self->whenKeysWritten, nullptr)();
                      });
}

}  // namespace pinfall::server
