// The HTTP side: reading requests within bounds, the JSON interface (accounts, live games, best
// runs), the page's files and the checks of an upgrade to a WebSocket.
#include "server_loop.h"

namespace pinfall::server {

namespace {

Response reply(const Request& request, http::status status, const std::string& body,
               const std::string& type = "application/json") {
    Response response{status, request.version()};
    response.set(http::field::server, "pinfall-server");
    response.set(http::field::content_type, type);
    response.set(http::field::cache_control, "no-store");
    response.set("X-Content-Type-Options", "nosniff");
    response.set("Content-Security-Policy",
                 "default-src 'self'; style-src 'self' 'unsafe-inline'; frame-ancestors 'none'");
    response.set("Referrer-Policy", "no-referrer");
    response.set("Permissions-Policy", "camera=(), microphone=(), geolocation=(), payment=()");
    response.set("Cross-Origin-Opener-Policy", "same-origin");
    response.keep_alive(request.keep_alive());
    response.body() = body;
    response.prepare_payload();
    return response;
}

Response failure(const Request& request, http::status status, const std::string& message) {
    return reply(request, status, "{\"error\":" + jsonQuoted(message) + "}");
}

// Secure when the page is served over TLS: through a proxy that says so, or at an https origin
// (`secureHost`).
std::string cookieHeader(const Request& request, bool secureHost, const std::string& token,
                         long maxAge) {
    std::string header = std::string(kCookie) + "=" + token +
                         "; Path=/; HttpOnly; SameSite=Strict; Max-Age=" + std::to_string(maxAge);
    if (request["X-Forwarded-Proto"] == "https" || secureHost) header += "; Secure";
    return header;
}

// A page's file: revalidated on every visit by its tag (304 when unchanged), compressed when the
// browser takes gzip.
Response staticReply(const Request& request, const StaticFile& file) {
    bool gzip = !file.gzipped.empty() && acceptsGzip(request[http::field::accept_encoding]);
    const std::string& tag = gzip ? file.gzipTag : file.tag;
    bool unchanged = tagMatches(request[http::field::if_none_match], tag);
    Response response = reply(request, unchanged ? http::status::not_modified : http::status::ok,
                              unchanged ? ""
                              : gzip    ? file.gzipped
                                        : file.body,
                              file.type);
    response.set(http::field::cache_control, "no-cache");
    response.set(http::field::etag, tag);
    response.set(http::field::vary, "Accept-Encoding");
    if (gzip) response.set(http::field::content_encoding, "gzip");
    return response;
}

}  // namespace

void HttpConnection::read() {
    if (address.empty()) {
        beast::error_code ignored;
        address = stream.socket().remote_endpoint(ignored).address().to_string();
    }
    headRequest = secureHost = false;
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
            self->answer(
                error == http::error::header_limit || error == http::error::buffer_overflow
                    ? failure(request, http::status::request_header_fields_too_large,
                              "the request's header is too large")
                : error == http::error::body_limit
                    ? failure(request, http::status::payload_too_large, "the request is too large")
                    : failure(request, http::status::bad_request, "the request cannot be read"));
        });
}

void HttpConnection::answer(Response response) {
    if (secureHost) response.set(http::field::strict_transport_security, "max-age=31536000");
    if (headRequest && !response.body().empty()) {
        // The length a GET would have, and no body: on a kept-alive connection a body here would
        // be read as the start of the next answer. (An empty body, a 304's, has its length.)
        auto length = response.body().size();
        response.body().clear();
        response.content_length(length);
    }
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
    const auto& origins = server.options.publicOrigins;
    headRequest = request.method() == http::verb::head;
    secureHost = httpsHost(request[http::field::host], origins);
    // A name of another site pointed at this server reaches nothing but the health check.
    if (!hostAnswered(request[http::field::host], origins) && target != "/healthz") {
        server.logRepeated("refused a request for another host", "from " + address);
        request.keep_alive(false);
        return answer(failure(request, http::status::misdirected_request,
                              "this server does not answer for that host"));
    }
    if (websocket::is_upgrade(request)) return upgrade(std::move(request));
    bool post = request.method() == http::verb::post;
    if (post && !request[http::field::origin].empty() &&
        !originAllowed(request[http::field::origin], request[http::field::host], origins)) {
        server.logRepeated("refused a request of another origin", "from " + address);
        return answer(failure(request, http::status::forbidden, "another site's request"));
    }
    // JSON only: a form of another site cannot send it without the browser asking first.
    if (post && !jsonContentType(request[http::field::content_type]))
        return answer(failure(request, http::status::unsupported_media_type,
                              "send JSON (Content-Type: application/json)"));
    if (post && (target == "/api/signup" || target == "/api/signin"))
        return signIn(request, target == "/api/signup");
    if (post && target == "/api/signout") return signOut(request);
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
    if (auto file = server.files.find(staticPath(target)); file != server.files.end())
        return answer(staticReply(request, file->second));
    answer(failure(request, http::status::not_found, "no such page"));
}

// Ends the session and every socket it opened; the cookie is cleared once the end is stored.
void HttpConnection::signOut(const Request& request) {
    std::string token = cookieValue(request[http::field::cookie], kCookie);
    if (!validToken(token)) token.clear();
    if (!token.empty()) server.endSessionSockets(token);
    if (!token.empty() && !server.accounts.closeSession(token)) {
        logEvent("cannot store a sign-out from " + address + ": " + server.accounts.writeProblem());
        return answer(failure(request, http::status::service_unavailable,
                              "the sign-out cannot be stored now: try again later"));
    }
    Response response = reply(request, http::status::ok, "{\"ok\":true}");
    response.set(http::field::set_cookie, cookieHeader(request, secureHost, "", 0));
    answer(std::move(response));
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
    // Counted before any hash, and per name as the accounts find it, in any case.
    auto now = std::chrono::steady_clock::now();
    if (!server.byAddress.allow(address, now) || !server.byName.allow(foldedName(*name), now)) {
        server.logRepeated("refused a sign-in: too many attempts",
                           "of " + *name + " from " + address);
        return answer(
            failure(request, http::status::too_many_requests, "too many attempts: wait a minute"));
    }
    auto account = server.accounts.account(*name);
    if (signUp && account)
        return answer(failure(request, http::status::conflict, "that name is taken"));
    if (server.hashesWaiting >= kMostWaitingHashes) {
        server.logRepeated("refused a sign-in: too many waiting", "from " + address);
        return answer(failure(request, http::status::service_unavailable,
                              "too many sign-ins at once: try again in a moment"));
    }
    std::string stored = account ? account->passwordHash : server.dummyHash;
    // The hash runs on the pool; its answer comes back to the loop.
    ++server.hashesWaiting;
    asio::post(server.hashing, [self = shared_from_this(), request, name = *name,
                                password = *password, stored, signUp, known = account.has_value()] {
        std::string hash = signUp ? hashPassword(password) : "";
        bool matches = !signUp && known && passwordMatches(stored, password);
        if (!signUp && !known) passwordMatches(stored, password);  // the same time as a known name
        asio::post(self->server.io, [self, request, name, hash, matches, signUp] {
            --self->server.hashesWaiting;
            self->finishSignIn(request, name, hash, matches, signUp);
        });
    });
}

// Back on the loop after the hash: the account stored or the password matched, then a session.
void HttpConnection::finishSignIn(const Request& request, const std::string& name,
                                  const std::string& hash, bool matches, bool signUp) {
    auto& accounts = server.accounts;
    std::string player = name;
    if (signUp) {
        SignUp result = hash.empty() ? SignUp::failed : accounts.addAccount(name, hash);
        if (result == SignUp::nameTaken)
            return answer(failure(request, http::status::conflict, "that name is taken"));
        if (result == SignUp::failed) {
            logEvent("cannot store the account of " + name + ": " +
                     (hash.empty() ? "no memory for the hash" : accounts.writeProblem()));
            return answer(failure(request, http::status::service_unavailable,
                                  "the account cannot be stored now: try again later"));
        }
        logEvent("signed up " + name + " from " + address);
    } else if (!matches) {
        logEvent("refused a sign-in of " + name + " from " + address);
        return answer(failure(request, http::status::unauthorized, "wrong name or password"));
    } else {
        player = accounts.account(name)->name;
        logEvent("signed in " + player + " from " + address);
    }
    std::string token = accounts.openSession(player, std::time(nullptr), kSessionSeconds);
    if (token.empty()) {
        // No Set-Cookie: a session the browser already has stays.
        logEvent("cannot store a session of " + player + ": " + accounts.writeProblem());
        return answer(failure(request, http::status::service_unavailable,
                              "the session cannot be stored now: try again later"));
    }
    Response response = reply(request, http::status::ok, "{\"name\":" + jsonQuoted(player) + "}");
    response.set(http::field::set_cookie,
                 cookieHeader(request, secureHost, token, kSessionSeconds));
    answer(std::move(response));
}

// The live games with their figures as of the last look (which this request may start anew).
Response HttpConnection::games(const Request& request) {
    server.lookAtGames();
    std::string body = "[";
    std::time_t now = std::time(nullptr);
    for (const auto& [name, game] : server.games) {
        if (game->terminal->hungUp) continue;
        const LiveFigures& figures = game->figures;
        if (body.size() > 1) body += ",";
        body += "{\"name\":" + jsonQuoted(name) + ",\"started\":" + jsonQuoted(figures.started) +
                ",\"opponent\":" + jsonQuoted(figures.opponent) +
                ",\"tournamentsWon\":" + std::to_string(figures.tournamentsWon) +
                ",\"tournamentWins\":" + std::to_string(figures.tournamentWins) +
                ",\"enemyLevel\":" + std::to_string(figures.enemyLevel) +
                ",\"watchers\":" + std::to_string(game->watchers) +
                ",\"idleSeconds\":" + std::to_string(now - game->lastKey) + "}";
    }
    return reply(request, http::status::ok, body + "]");
}

// The best runs of every player, as the index of finished runs last had them.
Response HttpConnection::records(const Request& request) {
    return reply(request, http::status::ok, server.recordsJson);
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
    if (!originAllowed(request[http::field::origin], request[http::field::host],
                       server.options.publicOrigins)) {
        why = "another origin";
    } else if (target == "/ws/play" || target == "/ws/play?opponent=strong" ||
               target == "/ws/play?opponent=classic") {
        player = server.sessionPlayer(request);
        if (!player) status = http::status::unauthorized, why = "not signed in";
    } else if (watching && validName(watched) && (run.empty() || validRunName(run))) {
        // A name in any case, as at sign-in: the player's folder and game go by the name as
        // signed up.
        auto account = server.accounts.account(watched);
        player = account ? account->name : watched;
        if (server.watcherCount >= server.options.maxWatchers)
            status = http::status::service_unavailable, why = "too many watchers";
    } else {
        status = http::status::not_found, why = "no such socket";
    }
    if (!why.empty()) {
        server.logRepeated("refused a connection: " + why, "from " + address);
        request.keep_alive(false);
        return answer(failure(request, status, why));
    }
    auto socket = std::make_shared<Socket>(server, stream.release_socket());
    socket->address = address;
    socket->player = *player;
    socket->watching = watching;
    socket->run = run;
    // The opponent of a new run, when the page chose one; the game keeps a continued run's own.
    if (auto at = target.find("?opponent="); !watching && at != std::string::npos)
        socket->opponent = target.substr(at + 10);
    // Counted now, before the handshake, so that a burst of upgrades cannot pass the most.
    if (watching) {
        ++server.watcherCount;
        socket->counted = true;
    }
    if (!watching) socket->session = cookieValue(request[http::field::cookie], kCookie);
    socket->open(std::move(request));
}

}  // namespace pinfall::server
