// pinfall-server: play and watch pinfall in a browser.
#include <iostream>

#include "server.h"
#include "server_options.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    bool helpAsked = false;
    auto options = pinfall::server::parseServerOptions(args, error, helpAsked);
    // Help and a mistake both come back without options: help goes to standard output with status
    // 0, a mistake to standard error with a prefix and status 2.
    if (!options) {
        (helpAsked ? std::cout : std::cerr)
            << (helpAsked ? "" : "pinfall-server: ") << error << (helpAsked ? "" : "\n");
        return helpAsked ? 0 : 2;
    }
    return pinfall::server::runServer(*options);
}
