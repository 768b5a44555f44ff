// pinfall-server's entry point: HTTP and WebSocket on one event loop, the games and the viewers in
// pseudo-terminals of their own.
#pragma once

#include "server_options.h"

namespace pinfall::server {

// Serves until SIGTERM or SIGINT; returns the exit status.
int runServer(const ServerOptions& options);

}  // namespace pinfall::server
