// The command line of pinfall-server and its defaults.
#include "server_options.h"

#include <cstdlib>
#include <string>

#include "server_rules.h"

namespace pinfall::server {

namespace {

// An installed server keeps its data in one folder of the system (PINFALL_SERVER_DATA); one built
// to try out keeps it in the state folder of whoever starts it.
#ifdef PINFALL_SERVER_DATA
#define PINFALL_SERVER_DATA_DEFAULT PINFALL_SERVER_DATA
#else
// Shown in the usage text only, with the variable's name left unexpanded; defaultDataDir does the
// real lookup, so a change to one needs the same change in the other.
#define PINFALL_SERVER_DATA_DEFAULT "$XDG_STATE_HOME/pinfall-server"
#endif

// PINFALL_SERVER_DATA is joined to the neighbouring literals at compile time, so a build that
// defines it must give a quoted string.
constexpr const char* kUsage =
    "usage: pinfall-server [--listen HOST:PORT] [--data DIR] [--max-games N]\n"
    "                      [--max-watchers N] [--idle-seconds N] [--game PATH] [--web DIR]\n"
    "                      [--origin URL]... [--allow-root] [--game-user USER]\n"
    "  --listen HOST:PORT  address to serve on (default 127.0.0.1:8080)\n"
    "  --data DIR          accounts and the players' state directories\n"
    "                      (default " PINFALL_SERVER_DATA_DEFAULT
    ")\n"
    "  --max-games N       live games at once (default 200)\n"
    "  --max-watchers N    watchers at once (default 1000)\n"
    "  --idle-seconds N    close an HTTP connection idle this long, a WebSocket whose\n"
    "                      client answers no ping for four times this long (default 30)\n"
    "  --game PATH         the pinfall binary to run\n"
    "  --web DIR           the page's files\n"
    "  --origin URL        a public origin the server answers to, such as\n"
    "                      https://pinfall.example (again for each one): requests for\n"
    "                      another Host are refused with 421, pages of another Origin\n"
    "                      too; an https origin's answers carry Strict-Transport-Security\n"
    "                      (default: any Host, an Origin equal to the request's Host)\n"
    "  --allow-root        run even as root\n"
    "  --game-user USER    the user the games run as when the server is root\n"
    "                      (default nobody)\n";

// The length and digit checks come first so that std::stoul cannot throw or accept a sign or a
// space: "999999" is read, "1000000" and "-1" are not. Zero passes here, and the callers refuse
// it.
std::optional<std::size_t> count(const std::string& text) {
    if (text.empty() || text.size() > 6 ||
        text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    return std::stoul(text);
}

// Splits at the last colon, so "::1:8080" gives host "::1" and port 8080. The host is not checked
// here: Server::start turns it into an address, and a host name fails there. A refused text leaves
// `options` as it was.
bool readListen(const std::string& text, ServerOptions& options) {
    std::size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0) return false;
    auto port = count(text.substr(colon + 1));
    if (!port || *port == 0 || *port > 65535) return false;
    options.host = text.substr(0, colon);
    options.port = static_cast<unsigned short>(*port);
    return true;
}

std::string defaultDataDir() {
#ifdef PINFALL_SERVER_DATA
    return PINFALL_SERVER_DATA;
#else
    const char* state = std::getenv("XDG_STATE_HOME");
    // An unset, empty or relative value falls through to HOME.
    if (state && state[0] == '/') return std::string(state) + "/pinfall-server";
    const char* home = std::getenv("HOME");
    // Without an absolute HOME the data lands beneath the working directory, in
    // ./.local/state/pinfall-server.
    return std::string(home && home[0] == '/' ? home : ".") + "/.local/state/pinfall-server";
#endif
}

}  // namespace

// Arguments are applied over the defaults from left to right, so a repeated option's last value
// wins, while each --origin adds one. Without a result, `error` holds the usage text or a message
// with no newline, which main adds.
std::optional<ServerOptions> parseServerOptions(const std::vector<std::string>& args,
                                                std::string& error, bool& helpAsked) {
    ServerOptions options;
    options.dataDir = defaultDataDir();
#ifdef PINFALL_SERVER_GAME
    options.gamePath = PINFALL_SERVER_GAME;
#endif
#ifdef PINFALL_SERVER_WEB
    options.webDir = PINFALL_SERVER_WEB;
#endif
    helpAsked = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            helpAsked = true;
            error = kUsage;
            return std::nullopt;
        }
        if (arg == "--allow-root") {
            options.allowRoot = true;
            continue;
        }
        // Whatever gets this far needs a value, so a last argument stops here: "--data" needs a
        // value, "data" is unknown.
        if (i + 1 >= args.size()) {
            error = arg.rfind("--", 0) == 0 ? arg + " needs a value" : "unknown argument " + arg;
            return std::nullopt;
        }
        // Steps past the value, so that the next round does not read it as an option.
        const std::string& value = args[++i];
        bool ok = true;
        if (arg == "--listen") {
            ok = readListen(value, options);
        } else if (arg == "--data") {
            ok = !value.empty();
            options.dataDir = value;
        } else if (arg == "--game") {
            ok = !value.empty();
            options.gamePath = value;
        } else if (arg == "--web") {
            ok = !value.empty();
            options.webDir = value;
        } else if (arg == "--game-user") {
            ok = !value.empty();
            options.gameUser = value;
            // Lets gameUserFor tell a user asked for from the default one: without root it refuses
            // the first and ignores the second.
            options.gameUserGiven = true;
        } else if (arg == "--max-games" || arg == "--max-watchers") {
            auto n = count(value);
            // The range is 1 to 999999, its top set by count's six digits. The 0 stored for an
            // unreadable number goes no further, since `ok` is then false.
            ok = n && *n > 0;
            (arg == "--max-games" ? options.maxGames : options.maxWatchers) = n ? *n : 0;
        } else if (arg == "--origin") {
            auto origin = publicOrigin(value);
            ok = origin.has_value();
            if (ok) options.publicOrigins.push_back(*origin);
        } else if (arg == "--idle-seconds") {
            auto n = count(value);
            // At most 86400 seconds, which is one day.
            ok = n && *n > 0 && *n <= 86400;
            options.idleSeconds = n ? static_cast<long>(*n) : 0;
        } else {
            error = "unknown argument " + arg;
            return std::nullopt;
        }
        // The branches may already have stored a refused value; returning nothing here discards it
        // with the rest of `options`.
        if (!ok) {
            error = arg + " does not take '" + value + "'";
            return std::nullopt;
        }
    }
    return options;
}

}  // namespace pinfall::server
