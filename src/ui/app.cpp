// The program and its loop: one key per pass, handed to the game, then the present screen shown.
#include "ui/app.h"

#include <cerrno>
#include <iostream>

#include "game/game.h"
#include "game/keys.h"
#include "model/dice.h"
#include "ui/command_line.h"
#include "ui/key_filter.h"
#include "ui/signals.h"
#include "ui/terminal.h"

namespace pinfall::ui {
namespace {

static_assert(keys::Down == KEY_DOWN && keys::Up == KEY_UP);
static_assert(keys::Left == KEY_LEFT && keys::Right == KEY_RIGHT);
static_assert(keys::Escape == 27);

constexpr int kSignalStatusBase = 128;

// Reads keys until the player exits, a signal ends the game or the keyboard input ends.
int playLoop(Terminal& terminal, Game& game) {
    showFrame(terminal, game);
    while (!game.quitRequested) {
        if (caughtSignal() != 0) return kSignalStatusBase + caughtSignal();
        errno = 0;
        const int key = wgetch(stdscr);
        if (key == ERR) {
            if (caughtSignal() != 0) return kSignalStatusBase + caughtSignal();
            // A signal that does not end the game interrupted the read: read again.
            if (errno == EINTR) continue;
            // End of input or a read error: the terminal is gone, reading again would only fail.
            return kExitInputEnded;
        }
        routeKey(terminal, game, key);
        showFrame(terminal, game);
    }
    return 0;
}

int play(const CommandLine& commandLine) {
    const std::string problem = terminalProblem();
    if (!problem.empty()) {
        std::cerr << problem << '\n';
        return kExitNoTerminal;
    }
    if (commandLine.seed) {
        dice::seedFixed(*commandLine.seed);
    } else {
        dice::seedFromClock();
    }
    Game game;
    startUp(game);
    installSignalHandlers();
    Terminal terminal = openTerminal();
    const int status = playLoop(terminal, game);
    closeTerminal(terminal);
    return status;
}

}  // namespace

int runApp(int argc, char** argv) {
    const CommandLine commandLine =
        parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    switch (commandLine.action) {
        case CommandLine::Action::Help:
            std::cout << usageText();
            return 0;
        case CommandLine::Action::Version:
            std::cout << versionText();
            return 0;
        case CommandLine::Action::Fail:
            std::cerr << commandLine.error << '\n' << usageText();
            return kExitUsage;
        case CommandLine::Action::Play:
            break;
    }
    return play(commandLine);
}

}  // namespace pinfall::ui
